#pragma once
// Shared set-up of the attack-pattern tests: pattern files held in memory
// as the main pack, the arenas, boxes answered YES and recorded, and the
// generator's steps counted.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ai/CPatternFileReader.h"
#include "core/CMemory.h"
#include "core/GamePackFiles.h"
#include "core/Random.h"
#include "platform/dialog/MessageBox.h"
#include "tools/lib/pack/CMemoryFileManager.h"

namespace pattern {

struct SBox {
    std::string text;
    int line;
    std::string source;
    bool operator==(const SBox&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const SBox& b)
{
    return os << '"' << b.text << "\" @" << b.line << ' ' << b.source;
}

// The generator's next state, as the game's Random steps it.
inline uint32_t NextSeed(uint32_t s) { return s * 214013u + 2531011u; }
inline int RollAfter(uint32_t s) { return static_cast<int>((NextSeed(s) >> 16) & 0x7FFF) % 100; }

// How many generator steps lead from one state to another (-1: over 20).
inline int StepsBetween(uint32_t from, uint32_t to)
{
    for (int n = 0; n <= 20; ++n, from = NextSeed(from))
        if (from == to)
            return n;
    return -1;
}

class PatternTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!g_BlockMemory.IsCreated())
            g_Memory.Init();
        g_BlockMemory.Reset();
        CPatternFileReader::ForgetReports();
        plat::MessageBoxService::SetHeadlessAnswer(plat::IDYES);
        plat::MessageBoxService::ClearRecord();
        g_pPackFile = &files;
        g_nRandSeed = 12345;
    }
    void TearDown() override
    {
        g_pPackFile = nullptr;
        plat::MessageBoxService::SetHeadlessAnswer(0);
    }
    void Put(const std::string& path, const std::string& text) { files.AddFile(path, text); }

    // The assertion boxes shown so far: message, line and source.
    static std::vector<SBox> Boxes()
    {
        std::vector<SBox> out;
        for (const auto& r : plat::MessageBoxService::Record()) {
            const std::string& t = r.text;
            auto a = t.find("문장 : ");
            auto b = t.find(" \n라인 : ");
            auto c = t.find("\n파일 : ");
            auto d = t.find("\n\n", c == std::string::npos ? 0 : c + 1);
            if (a == std::string::npos || b == std::string::npos || c == std::string::npos || d == std::string::npos) {
                out.push_back({t, -1, r.caption});
                continue;
            }
            std::size_t textAt = a + std::string("문장 : ").size();
            std::size_t lineAt = b + std::string(" \n라인 : ").size();
            std::size_t fileAt = c + std::string("\n파일 : ").size();
            out.push_back(
                {t.substr(textAt, b - textAt), std::stoi(t.substr(lineAt, c - lineAt)), t.substr(fileAt, d - fileAt)});
        }
        return out;
    }

    CMemoryFileManager files;
};

}  // namespace pattern
