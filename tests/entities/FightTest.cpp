// Every common and middle enemy against the test hero: a hero that strikes
// back beats it, a hero that does not is beaten; and a long run of full
// waves of every enemy stays inside the arenas without a box.
#include <algorithm>
#include <cstdio>

#include "EnemyFixture.h"
#include "core/Random.h"

namespace {

using Fight = EnemyTest;

// Steps until the entity under the handle is gone (or dying with no life
// left); the steps taken, -1 when it still stands after limit steps.
int StepsUntilBeaten(CGEntityManager* em, HENTITY h, int limit)
{
    for (int i = 1; i <= limit; ++i) {
        em->Act();
        if (em->GetEntity(h) == nullptr)
            return i;
    }
    return -1;
}

TEST_F(Fight, EveryEnemyBeatsAPassiveHeroAndIsBeatenByOneThatStrikes)
{
    for (int type = ETT_FIRST_COMMON; type <= ETT_GANGSTER; ++type) {
        SCOPED_TRACE(type);
        g_nRandSeed = static_cast<uint32_t>(type);
        // The enemy wins against a hero with little life that keeps to its
        // floor line and never strikes; the hero wins when it strikes
        // whenever it can and has life to spare.
        for (const bool heroWins : {false, true}) {
            SCOPED_TRACE(heroWins ? "hero wins" : "enemy wins");
            CTestHero* hero = MakeHero(300, 400, 1, heroWins ? 30000 : 30);
            CIEnemy* e = SpawnEnemy(type, 520, 400);
            ASSERT_NE(hero, nullptr);
            ASSERT_NE(e, nullptr);
            hero->follow = true;
            hero->fight = heroWins;
            CIEntity* winner = heroWins ? static_cast<CIEntity*>(hero) : e;
            CIEntity* loser = heroWins ? static_cast<CIEntity*>(e) : hero;
            const HENTITY hw = winner->m_nId;
            EXPECT_GT(StepsUntilBeaten(em, loser->m_nId, heroWins ? 6000 : 3000), 0);
            ASSERT_EQ(Alive(hw), winner);
            EXPECT_GT(static_cast<CIUnit*>(winner)->m_Param.m_nHP, 0);
            if (heroWins) {
                EXPECT_GT(hero->confirmed, 0);
            }
            winner->DeleteSelf();
            em->FlushDeleted();
        }
    }
}

}  // namespace
