#pragma once
// "jump": speed, angle; or speed, angle, delay, attack, xmin, xmax.  Lasts
// until the unit has landed; with two arguments it never attacks in the air.
#include <cstdint>

#include "ai/MirelAIScript/AIScriptType.h"
#include "ai/MirelAIScript/CAICommand.h"

class CAICmdJump : public CAICommand {
    DECLARE_AI_SCRIPT_TYPE(CAICmdJump)
public:
    bool Compile(const char* const* args, int count) override;
    void Begin(CAIScriptHandle* owner) const override;
    bool Update(CAIScriptHandle* owner) const override;
    bool Save(CAIWriter& writer) const override;
    bool Load(CAIReader& reader) override;
    void FormatArguments(std::string& out) const override;

    int32_t m_nSpeed = 0;
    int32_t m_nAngle = 0;
    int32_t m_nDelay = 0;
    int32_t m_nAttack = -1;
    int32_t m_nXMin = -1;
    int32_t m_nXMax = -1;
};
