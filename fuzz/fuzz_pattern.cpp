// Any bytes as a common and as a middle attack-pattern file: the readers
// answer every box with YES, must neither crash nor read past the text nor
// keep arena memory, and the objects filled from them must then decide
// without fault for players near, far and in every state.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ai/CMUnitPatternAX.h"
#include "ai/CPatternFileReader.h"
#include "ai/CUnitPatternAX.h"
#include "core/CMemory.h"
#include "core/GamePackFiles.h"
#include "core/Random.h"
#include "platform/dialog/MessageBox.h"
#include "tools/lib/pack/CMemoryFileManager.h"
#include "tools/lib/scripts/CPatternFileMaker.h"

namespace {

CMemoryFileManager& Files()
{
    static CMemoryFileManager* files = [] {
        g_Memory.Init();
        plat::MessageBoxService::SetHeadlessAnswer(plat::IDYES);
        return new CMemoryFileManager;
    }();
    return *files;
}

// The messages a decision can give: stand, the walks and the four attacks
// (direction 9, which no enemy hands in, walks as 16).
bool IsDecision(int d) { return d == 2 || (d >= 7 && d <= 20) || d == 25 || d == 26 || d == 27 || d == 29; }

void Decide(CUnitPatternAX& p, CMUnitPatternAX* m, const uint8_t* data, size_t size)
{
    static const int states[] = {2, 21, 22, 23, 29, 31, 32, 47};
    for (int i = 0; i < 24; ++i) {
        uint8_t b = size > 0 ? data[static_cast<size_t>(i) % size] : 0;
        float x = 300.0f, y = 400.0f;
        float px = x + static_cast<float>((b * 7 + i * 37) % 900) - 450.0f;
        float py = y + static_cast<float>((b + i * 13) % 200) - 100.0f;
        int state = states[(b + i) % 8];
        p.UpdateTarget(x, y, px, py, state, -px, py, states[i % 8], (i & 4) != 0);
        p.m_nLastMsg = 2 + b % 30;
        int dx = static_cast<int>(px > x ? px - x : x - px), dy = static_cast<int>(py > y ? py - y : y - py);
        int direction = b % 10;
        int d = 0;
        if (m != nullptr)
            d = (i & 1) ? m->DecidePatternTracked(x, y, direction) : m->DecidePattern(x, y, direction, dx, dy);
        else
            d = (i & 1) ? p.DecidePatternTracked(x, y, direction) : p.DecidePattern(x, y, direction, dx, dy);
        if (!IsDecision(d))
            std::abort();
    }
}

}  // namespace

void TavuFuzzSeeds(std::vector<std::string>& seeds)
{
    for (const CPatternFileMaker::SName& n : CPatternFileMaker::Names())
        if (n.pattern[0] == 'K' || n.middle)
            seeds.push_back(CPatternFileMaker::Text(n, 1));
    seeds.push_back("R1X 1 R1Y\r\n/* open\r\nR1_FRONT x y\r\n*/ 5 6 7\r\n\r\n");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CMemoryFileManager& files = Files();
    std::string text(reinterpret_cast<const char*>(data), size);
    files.AddFile("AX_DATA\\COMMONMOB\\Fuzz_N.txt", text);
    files.AddFile("AX_DATA\\MIDDLEMOB\\Fuzz_N.txt", text);
    g_pPackFile = &files;
    // The readers give their blocks back, so the arena stands where every
    // input found it (clearing all of it for each input was a third of the
    // time).
    const uint32_t top = g_BlockMemory.Position();
    g_nRandSeed = static_cast<uint32_t>(size);
    // Every input is read as the first enemy of a run would read it.
    CPatternFileReader::ForgetReports();

    CUnitPatternAX common;
    common.Load("Fuzz", 1);
    CMUnitPatternAX middle;
    middle.Load("Fuzz", 3 + static_cast<int>(size % 2), 1);
    if (g_BlockMemory.Position() != top || files.GetOpenFileCount() != 0)
        std::abort();
    Decide(common, nullptr, data, size);
    Decide(middle, &middle, data, size);
    if (g_BlockMemory.Position() != top)
        std::abort();
    plat::MessageBoxService::ClearRecord();
    g_pPackFile = nullptr;
    return 0;
}
