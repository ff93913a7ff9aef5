#pragma once
// A compiled AI script: patterns by number.  Shared by every unit that runs
// it; the executor never changes it.
//
// Compiled-code file (little-endian): u32 signature length (8), "TavuCode",
// u32 pattern count (top bit set reads as none), then per pattern in
// ascending number: u16 key, u16 pattern number, the pattern's block.
#include <cstdint>
#include <map>
#include <memory>

#include "ai/MirelAIScript/CAIPattern.h"

class CAIReader;
class CAIWriter;

class CAICode {
public:
    static constexpr char kSignature[9] = "TavuCode";

    const CAIPattern* FindPattern(uint16_t number) const;
    // Enters a pattern under its key; false (and the pattern discarded) when
    // the key is present.
    bool AddPattern(uint16_t key, std::unique_ptr<CAIPattern> pattern);
    void Clear() { m_Patterns.clear(); }
    int Count() const { return static_cast<int>(m_Patterns.size()); }
    const std::map<uint16_t, std::unique_ptr<CAIPattern>>& Patterns() const { return m_Patterns; }

    bool Save(CAIWriter& writer) const;
    // Any failure clears the code and answers false.
    bool Load(CAIReader& reader);

private:
    std::map<uint16_t, std::unique_ptr<CAIPattern>> m_Patterns;
};
