/*
 * Parses, runs, stores and prints an ordered list of owned commands. Parse, Save and Load each
 * hold a CAINestingGuard for their whole run and fail when it is not Ok(). Nested blocks reach
 * these methods again through ParseCommand, SaveCommand and LoadCommand, so the guard covers every
 * level.
 */
#include "ai/MirelAIScript/CAICommandBlock.h"

#include "ai/MirelAIScript/AIScriptParser.h"
#include "ai/MirelAIScript/CAICoreTrace.h"
#include "ai/MirelAIScript/CAINestingGuard.h"
#include "ai/MirelAIScript/CAIReader.h"
#include "ai/MirelAIScript/CAIScriptHandle.h"
#include "ai/MirelAIScript/CAIWriter.h"

IMPLEMENT_AI_COMMAND(CAICommandBlock)

bool CAICommandBlock::Parse(std::string_view text)
{
    CAINestingGuard level;
    // Text shorter than three characters cannot hold a bracketed group with content, such as
    // "(x)".
    if (!level.Ok() || text.size() < 3)
        return false;
    while (!text.empty()) {
        if (text.front() != '(')
            return false;
        // n is the group's length including both brackets. For "(end:)(reset:)" it is 6, the
        // inside passed on is "end:", and the next turn starts at "(reset:)".
        int n = FindClosingBracket(text);
        if (n < 0)
            return false;
        CAICommand* command = ParseCommand(text.substr(1, static_cast<size_t>(n) - 2));
        if (command == nullptr)
            return false;
        // Commands parsed before a later failure stay in the list.
        commandlist.emplace_back(command);
        text.remove_prefix(static_cast<size_t>(n));
    }
    return !commandlist.empty();
}

bool CAICommandBlock::Update(CAIScriptHandle* owner) const
{
    if (CAICoreTrace* trace = owner ? owner->GetTrace() : nullptr)
        trace->EnterBlock(this);
    return true;
}

bool CAICommandBlock::Save(CAIWriter& writer) const
{
    CAINestingGuard level;
    // The count is written as 16 bits, so longer lists cannot be stored.
    if (!level.Ok() || commandlist.size() > 0xFFFF)
        return false;
    if (!writer.WriteU16(static_cast<uint16_t>(commandlist.size())))
        return false;
    for (const auto& command : commandlist)
        if (!SaveCommand(*command, writer))
            return false;
    return true;
}

bool CAICommandBlock::Load(CAIReader& reader)
{
    CAINestingGuard level;
    commandlist.clear();
    uint16_t count;
    if (!level.Ok() || !reader.ReadU16(count))
        return false;
    for (int i = 0; i < count; ++i) {
        CAICommand* command = LoadCommand(reader);
        if (command == nullptr)
            return false;
        commandlist.emplace_back(command);
    }
    return true;
}

void CAICommandBlock::Format(std::string& out) const
{
    // As a group's inside, a nested block is its own groups.
    FormatGroups(out);
}

void CAICommandBlock::FormatGroups(std::string& out) const
{
    for (const auto& command : commandlist) {
        out += '(';
        command->Format(out);
        out += ')';
    }
}
