#pragma once
// "setdest": the goal point.  "a" x, y (relative to the play area), "m" dx,
// dy (ahead of the unit), "t" dx, dy (beside the target); "tx" d, "ty" d,
// "td" d (from the target), "ax" x (relative to the play area, own floor
// line) (instant).  c and d are stored as 0; nothing reads them.
#include <cstdint>

#include "ai/MirelAIScript/AIScriptType.h"
#include "ai/MirelAIScript/CAICommand.h"

class CAICmdSetDest : public CAICommand {
    DECLARE_AI_SCRIPT_TYPE(CAICmdSetDest)
public:
    bool Compile(const char* const* args, int count) override;
    bool Update(CAIScriptHandle* owner) const override;
    bool Save(CAIWriter& writer) const override;
    bool Load(CAIReader& reader) override;
    void FormatArguments(std::string& out) const override;

    int32_t m_nKind = 0;
    int32_t m_nA = 0;
    int32_t m_nB = 0;
    int32_t m_nC = 0;
    int32_t m_nD = 0;
};
