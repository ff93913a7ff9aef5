/*
 * Prints conditions as bracketed source and creates, loads and saves them through the script-type
 * registry. A stored condition is its category, its type id and then its own data, read back by
 * the matching Create and Load.
 */
#include "ai/MirelAIScript/CAICondition.h"

#include <memory>

#include "ai/MirelAIScript/CAINestingGuard.h"
#include "ai/MirelAIScript/CAIReader.h"
#include "ai/MirelAIScript/CAIScriptTypeTable.h"
#include "ai/MirelAIScript/CAIWriter.h"
#include "ai/MirelAIScript/SAIConditionKeyword.h"

void CAICondition::Format(std::string& out) const
{
    uint16_t id = GetTypeRecord()->id;
    out += '(';
    // An id with no keyword prints as '?' and its number, such as "(?42:" for id 42.
    if (const char* keyword = FindConditionKeyword(id))
        out += keyword;
    else
        out += '?' + std::to_string(id);
    out += ':';
    FormatArguments(out);
    out += ')';
}

CAICondition* CAICondition::Create(uint16_t id)
{
    const SAITypeRecord* record = FindScriptType(AI_CATEGORY_CONDITION, id);
    if (record == nullptr || record->factory == nullptr || record->category != AI_CATEGORY_CONDITION)
        return nullptr;
    // Records of category 1 are made only by IMPLEMENT_AI_CONDITION.
    return static_cast<CAICondition*>(record->factory());
}

CAICondition* CAICondition::LoadCondition(CAIReader& reader)
{
    // Each call holds a nesting guard, so every nested not or logic operand loaded through here
    // adds one level, and loading fails once the guard is not Ok().
    CAINestingGuard level;
    if (!level.Ok())
        return nullptr;
    uint16_t category, id;
    if (!reader.ReadU16(category) || !reader.ReadU16(id) || category != AI_CATEGORY_CONDITION)
        return nullptr;
    std::unique_ptr<CAICondition> condition(Create(id));
    if (!condition || !condition->Load(reader))
        return nullptr;
    return condition.release();
}

bool CAICondition::SaveCondition(const CAICondition& condition, CAIWriter& writer)
{
    CAINestingGuard level;
    if (!level.Ok())
        return false;
    const SAITypeRecord* record = condition.GetTypeRecord();
    return writer.WriteU16(record->category) && writer.WriteU16(record->id) && condition.Save(writer);
}
