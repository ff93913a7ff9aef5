/*
 * Keeps the compiled patterns in a map ordered by 16-bit number and reads or writes them as one
 * file. The file holds an 8-byte signature with its length, a pattern count, then each key
 * followed by the pattern's own data.
 */
#include "ai/MirelAIScript/CAICode.h"

#include <cstring>

#include "ai/MirelAIScript/CAIReader.h"
#include "ai/MirelAIScript/CAIWriter.h"

const CAIPattern* CAICode::FindPattern(uint16_t number) const
{
    auto it = m_Patterns.find(number);
    return it != m_Patterns.end() ? it->second.get() : nullptr;
}

bool CAICode::AddPattern(uint16_t key, std::unique_ptr<CAIPattern> pattern)
{
    return m_Patterns.emplace(key, std::move(pattern)).second;
}

bool CAICode::Save(CAIWriter& writer) const
{
    if (!writer.WriteU32(8) || !writer.Write(kSignature, 8) ||
        !writer.WriteU32(static_cast<uint32_t>(m_Patterns.size())))
        return false;
    // The map iterates in ascending key order, so the file lists patterns by number.
    for (const auto& [key, pattern] : m_Patterns)
        if (!writer.WriteU16(key) || !pattern->Save(writer))
            return false;
    return true;
}

bool CAICode::Load(CAIReader& reader)
{
    Clear();
    uint32_t length;
    char signature[8];
    if (!reader.ReadU32(length) || length != 8 || !reader.Read(signature, 8) ||
        std::memcmp(signature, kSignature, 8) != 0)
        return false;
    uint32_t count;
    if (!reader.ReadU32(count))
        return false;
    // A count with the top bit set loads as zero patterns, and the call still succeeds.
    if (count & 0x80000000u)
        count = 0;
    for (uint32_t i = 0; i < count; ++i) {
        uint16_t key;
        auto pattern = std::make_unique<CAIPattern>();
        if (!reader.ReadU16(key) || !pattern->Load(reader)) {
            Clear();
            return false;
        }
        AddPattern(key, std::move(pattern));  // a repeated key keeps the first
    }
    return true;
}
