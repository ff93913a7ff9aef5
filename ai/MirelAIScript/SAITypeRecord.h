#pragma once
// The run-time type record of one AI-script command or condition class.
#include <cstdint>

class CAIRuntimeObject;

enum : uint16_t {
    AI_CATEGORY_COMMAND = 0,
    AI_CATEGORY_CONDITION = 1,
    AI_CATEGORY_ROOT = 0xFFFF,
    AI_TYPE_NONE = 0xFFFF,
};

struct SAITypeRecord {
    uint16_t category;
    uint16_t id;
    const SAITypeRecord* parent;
    CAIRuntimeObject* (*factory)();
};

// The three fixed records: the root, the command base and the condition base.
extern constinit const SAITypeRecord g_AIRootRecord;
extern constinit const SAITypeRecord g_AICommandBaseRecord;
extern constinit const SAITypeRecord g_AIConditionBaseRecord;
