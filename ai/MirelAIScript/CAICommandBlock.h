#pragma once
// A block: an ordered list of owned commands, run one after the other.  As a
// command of its own (a nested group of bracketed commands) it enters its
// list.
#include <memory>
#include <string_view>
#include <vector>

#include "ai/MirelAIScript/AIScriptType.h"
#include "ai/MirelAIScript/CAICommand.h"

class CAICommandBlock : public CAICommand {
    DECLARE_AI_SCRIPT_TYPE(CAICommandBlock)
public:
    // Parses groups written back to back, "(...)(...)", appending a command
    // for each; true when the whole text parsed into at least one command.
    bool Parse(std::string_view text);

    bool Update(CAIScriptHandle* owner) const override;
    // Own data: a 16-bit command count, then each command as stored.
    bool Save(CAIWriter& writer) const override;
    bool Load(CAIReader& reader) override;
    // A nested block written inside its group's brackets: its groups.
    void Format(std::string& out) const override;
    // The groups of the list, "(cmd)(cmd)".
    void FormatGroups(std::string& out) const;

    bool Empty() const { return commandlist.empty(); }
    int Count() const { return static_cast<int>(commandlist.size()); }
    const CAICommand* At(int i) const { return commandlist[static_cast<size_t>(i)].get(); }

    std::vector<std::unique_ptr<CAICommand>> commandlist;
};
