/*
 * Gives commands their default Begin/Update/End and writes them back as source text. It also
 * creates, loads and saves them through the script-type registry, where a stored command is its
 * category, its type id and then its own data.
 */
#include "ai/MirelAIScript/CAICommand.h"

#include <memory>

#include "ai/MirelAIScript/CAIReader.h"
#include "ai/MirelAIScript/CAIScriptTypeTable.h"
#include "ai/MirelAIScript/CAIWriter.h"
#include "ai/MirelAIScript/SAICommandKeyword.h"

void CAICommand::Begin(CAIScriptHandle*) const {}
bool CAICommand::Update(CAIScriptHandle*) const { return true; }
void CAICommand::End(CAIScriptHandle*) const {}

void CAICommand::Format(std::string& out) const
{
    uint16_t id = GetTypeRecord()->id;
    // A type id without a keyword is written as '?' and its number; for example, id 5000 gives
    // "?5000:" before the arguments.
    if (const char* keyword = FindCommandKeyword(id))
        out += keyword;
    else
        out += '?' + std::to_string(id);
    out += ':';
    FormatArguments(out);
}

CAICommand* CAICommand::Create(uint16_t id)
{
    const SAITypeRecord* record = FindScriptType(AI_CATEGORY_COMMAND, id);
    if (record == nullptr || record->factory == nullptr || record->category != AI_CATEGORY_COMMAND)
        return nullptr;
    // Records of category 0 are made only by IMPLEMENT_AI_COMMAND, whose
    // class is checked to derive from CAICommand.
    return static_cast<CAICommand*>(record->factory());
}

CAICommand* CAICommand::LoadCommand(CAIReader& reader)
{
    uint16_t category, id;
    if (!reader.ReadU16(category) || !reader.ReadU16(id) || category != AI_CATEGORY_COMMAND)
        return nullptr;
    // The unique_ptr deletes a command whose own Load fails, so nothing is returned half-read.
    std::unique_ptr<CAICommand> command(Create(id));
    if (!command || !command->Load(reader))
        return nullptr;
    return command.release();
}

bool CAICommand::SaveCommand(const CAICommand& command, CAIWriter& writer)
{
    const SAITypeRecord* record = command.GetTypeRecord();
    return writer.WriteU16(record->category) && writer.WriteU16(record->id) && command.Save(writer);
}
