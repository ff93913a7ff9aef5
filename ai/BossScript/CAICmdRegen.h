#pragma once
// "regen": minion waves: maximum, interval, per wave, then 1 to 6 enemy
// kinds (instant).  More kinds than the unit has room for are refused when
// compiled, and a stored kind count outside 1..6 when loaded.
#include <cstdint>

#include "ai/BossScript/IAIScriptUnit.h"
#include "ai/MirelAIScript/AIScriptType.h"
#include "ai/MirelAIScript/CAICommand.h"

class CAICmdRegen : public CAICommand {
    DECLARE_AI_SCRIPT_TYPE(CAICmdRegen)
public:
    bool Compile(const char* const* args, int count) override;
    bool Update(CAIScriptHandle* owner) const override;
    // Own data: maximum, interval, per wave, kind count, then that many kinds.
    bool Save(CAIWriter& writer) const override;
    bool Load(CAIReader& reader) override;
    void FormatArguments(std::string& out) const override;

    int32_t m_nMaximum = 0;
    int32_t m_nInterval = 0;
    int32_t m_nPerWave = 0;
    int32_t m_nKindCount = 0;
    int32_t m_nKinds[IAIScriptUnit::kMaxSummonKinds] = {};
};
