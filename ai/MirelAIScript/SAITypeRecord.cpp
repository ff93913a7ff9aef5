/*
 * Defines the three fixed type records: the root has no parent, and the command and condition
 * bases both point to it. None of them has a factory.
 */
#include "ai/MirelAIScript/SAITypeRecord.h"

constinit const SAITypeRecord g_AIRootRecord{AI_CATEGORY_ROOT, AI_TYPE_NONE, nullptr, nullptr};
constinit const SAITypeRecord g_AICommandBaseRecord{AI_CATEGORY_COMMAND, AI_TYPE_NONE, &g_AIRootRecord, nullptr};
constinit const SAITypeRecord g_AIConditionBaseRecord{AI_CATEGORY_CONDITION, AI_TYPE_NONE, &g_AIRootRecord, nullptr};
