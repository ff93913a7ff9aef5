// Any bytes as the ranking file "ranking.Dat": the reader and the ranking
// scene that draws its records must neither crash nor read outside their
// tables, and the table written back keeps every field but the slots.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/CMemory.h"
#include "core/GamePackFiles.h"
#include "display/SSurfaceDesc.h"
#include "fuzz/driver/SceneFuzzSetup.h"
#include "game/CGGameManager.h"
#include "game/CGMissionCfg.h"
#include "game/CPRanking.h"
#include "game/CRankingFile.h"
#include "platform/dialog/MessageBox.h"
#include "platform/host/HostFile.h"
#include "platform/host/HostPath.h"
#include "sprites/CGSprManager.h"
#include "tools/lib/pack/CBytesFileManager.h"
#include "tools/lib/sprites/CRankingSprites.h"

namespace {

SSceneFuzzState& State() { return SceneFuzzState("fuzz_ranking", "Spr\\EIF\\Ranking.spr", &CRankingSprites::Ranking); }

}  // namespace

void TavuFuzzSeeds(std::vector<std::string>& seeds)
{
    SRankRecord r[CRankingFile::RECORDS] = {};
    for (int i = 0; i < CRankingFile::RECORDS; ++i)
        r[i] = SRankRecord{static_cast<uint16_t>(i),
                           {uint16_t(i), uint16_t(30 + i), uint16_t(40 + i)},
                           1000 * (6 - i),
                           static_cast<uint16_t>(i * 4),
                           static_cast<uint16_t>(i & 1)};
    const CRankingFile::Bytes b = CRankingFile::Encode(r);
    seeds.emplace_back(b.begin(), b.end());
    seeds.emplace_back(b.begin(), b.begin() + 40);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SSceneFuzzState& s = State();
    const std::string file = CRankingFile::ProgramFolderPath();
    WriteFuzzFile(file, data, size);

    g_BlockMemory.Reset();
    g_pMissionCfg->m_bOnePlayer = size & 1;
    g_pMissionCfg->m_Player[0].m_nScore = size > 0 ? static_cast<int32_t>(data[0]) * 1000 : 0;
    CPRanking* scene = new CPRanking;
    if (scene == nullptr)
        std::abort();
    scene->Init();
    g_pCanvas = s.canvas.data();
    g_nCanvasPitch = 1280;
    for (int state : {CPRanking::ST_SHOW, CPRanking::ST_ENTRY, CPRanking::ST_FINAL}) {
        scene->m_nState = state;
        scene->Draw(0);
    }
    g_pCanvas = nullptr;
    // Through the name entry's timeout to the save, for one input in eight
    // (the save waits for the disk).
    static unsigned s_runs = 0;
    const bool save = s_runs++ % 8 == 0;
    if (save) {
        scene->m_nState = CPRanking::ST_ENTRY;
        scene->m_nCounter = CPRanking::ENTRY_STEPS;
        scene->Act();
    }
    delete scene;
    // As a scene change does: the scene's set and arena go.
    g_pSprManager->ReleaseSceneSets();
    g_SceneMemory.Clear();

    // The six stored records come back in the table with every field but
    // the slot (new results may have pushed some out).
    SRankRecord in[CRankingFile::RECORDS], out[CRankingFile::RECORDS];
    CRankingFile::Decode(data, size, in);
    if (!CRankingFile::Load(file, out))
        std::abort();
    if (!save) {
        std::remove(file.c_str());
        return 0;
    }
    for (const SRankRecord& o : out) {
        if (o.m_nSlot >= CPRanking::SLOT_PLAYER0)
            continue;
        SRankRecord a = in[o.m_nSlot], b = o;
        a.m_nSlot = b.m_nSlot = 0;
        if (std::memcmp(&a, &b, sizeof a) != 0)
            std::abort();
    }
    std::remove(file.c_str());
    return 0;
}
