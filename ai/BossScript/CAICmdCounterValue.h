#pragma once
// Base of "setcount" and "addcount": counter k (0..99) and a value.  A
// counter number outside 0..99 is refused when compiled and when loaded.
#include <cstdint>

#include "ai/MirelAIScript/CAICommand.h"

class CAICmdCounterValue : public CAICommand {
public:
    bool Compile(const char* const* args, int count) override;
    bool Save(CAIWriter& writer) const override;
    bool Load(CAIReader& reader) override;
    void FormatArguments(std::string& out) const override;

    int32_t m_nCounter = 0;
    int32_t m_nValue = 0;
};
