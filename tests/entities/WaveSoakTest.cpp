// A long run of full waves of every common and middle enemy against two
// heroes: no box, and the arenas stay inside their sizes.  The arenas'
// high-water marks are printed.  The heroes ignore the blows (as with
// TAVU_INVINCIBLE): all nineteen enemies close in on them at once, and
// heroes who took every blow would never be free to strike back.
#include <algorithm>
#include <cstdio>

#include "EnemyFixture.h"
#include "core/Random.h"

namespace {

using WaveSoak = EnemyTest;

struct SHighWater {
    const char* name;
    BaseMemory* arena;
    uint32_t peak = 0;
};

TEST_F(WaveSoak, FullWavesRunTenThousandStepsInsideTheArenas)
{
    stage->onePlayer = false;
    stage->invincible = true;
    g_nRandSeed = 2026;
    CTestHero* heroes[2] = {MakeHero(200, 400, 1, 1000000), MakeHero(250, 440, 1, 1000000)};
    for (CTestHero* h : heroes) {
        ASSERT_NE(h, nullptr);
        h->fight = true;
    }
    SHighWater marks[] = {
        {"scene", &g_SceneMemory}, {"node", &g_NodeMemory}, {"block", &g_BlockMemory}, {"object", &g_ObjectMemory}};
    int waves = 0, beaten = 0;
    for (int step = 0; step < 10000; ++step) {
        if (stage->m_EnemyList.Head() == nullptr) {
            ++waves;
            for (int type = ETT_FIRST_COMMON; type <= ETT_GANGSTER; ++type)
                ASSERT_NE(SpawnEnemy(type, 400.0f + 30.0f * static_cast<float>(type % 8),
                                     340.0f + 8.0f * static_cast<float>(type % 10), type % 5 == 0 ? 1 : 0),
                          nullptr);
        }
        const int before = static_cast<int>(stage->m_EnemyList.Count());
        em->Act();
        beaten += before - static_cast<int>(stage->m_EnemyList.Count());
        for (SHighWater& m : marks)
            m.peak = std::max(m.peak, m.arena->MMYInfo.m_dwCurrentUsed);
        // The heroes stay in the fight.
        for (CTestHero* h : heroes)
            h->m_Param.m_nHP = 1000000;
    }
    EXPECT_GE(waves, 2);
    EXPECT_GT(beaten, ETT_GANGSTER - ETT_FIRST_COMMON);
    for (const SHighWater& m : marks) {
        const uint32_t size = m.arena->MMYInfo.m_dwTotalSize;
        std::printf("arena %-6s high-water %8u of %8u bytes\n", m.name, m.peak, size);
        EXPECT_LT(m.peak, size) << m.name;
    }
    std::printf("%d waves, %d enemies beaten in 10000 steps\n", waves, beaten);
}

}  // namespace
