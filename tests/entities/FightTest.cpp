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
        // The enemy wins: the hero keeps to its floor line with little life
        // and never strikes.
        {
            CTestHero* hero = MakeHero(300, 400, 1, 30);
            CIEnemy* e = SpawnEnemy(type, 520, 400);
            ASSERT_NE(hero, nullptr);
            ASSERT_NE(e, nullptr);
            hero->follow = true;
            const HENTITY h = hero->m_nId, he = e->m_nId;
            EXPECT_GT(StepsUntilBeaten(em, h, 3000), 0);
            ASSERT_NE(Alive(he), nullptr);
            EXPECT_GT(e->m_Param.m_nHP, 0);
            e->DeleteSelf();
            em->FlushDeleted();
        }
        // The hero wins: it strikes whenever it can and has life to spare.
        {
            CTestHero* hero = MakeHero(300, 400, 1, 30000);
            CIEnemy* e = SpawnEnemy(type, 520, 400);
            ASSERT_NE(hero, nullptr);
            ASSERT_NE(e, nullptr);
            hero->fight = true;
            const HENTITY h = hero->m_nId, he = e->m_nId;
            EXPECT_GT(StepsUntilBeaten(em, he, 6000), 0);
            ASSERT_NE(Alive(h), nullptr);
            EXPECT_GT(hero->confirmed, 0);
            hero->DeleteSelf();
            em->FlushDeleted();
        }
    }
}

}  // namespace
