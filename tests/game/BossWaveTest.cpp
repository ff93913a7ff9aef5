// The boss fights of the generated data set: every boss stage's boss wave
// opened directly in the mission scene (the streets before it cleared at
// once, the heroes brought to where it opens).  A hero who goes for the
// boss and strikes beats it within minutes; one who does not fight is
// beaten.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>

#include "GeneratedStage.h"
#include "core/Random.h"
#include "entities/enemies/CIEBoss.h"
#include "entities/heroes/CIPlayer.h"
#include "game/CGEvent.h"
#include "game/CPMission.h"

namespace {

// 25 logic steps a second.
constexpr int SECOND = 25;
constexpr int MINUTE = 60 * SECOND;

struct SBossCase {
    int stage;
    int hero;  // the first hero's type (the last stage's boss is his rival)
    const char* bosses;
};

const SBossCase kBossCases[] = {
    {1, 1, "Pelvadrun"},        {3, 1, "Ordavenk"},          {5, 1, "Dravik"},    {7, 1, "Tessalo"},
    {9, 1, "Toskarel"},         {11, 1, "Korrin"},           {12, 1, "Quen"},     {19, 1, "Pelvadrun, Ordavenk"},
    {20, 1, "Dravik, Tessalo"}, {21, 1, "Toskarel, Korrin"}, {22, 1, "Velmaron"}, {22, 2, "Brask"},
};

struct SFight {
    int steps = 0;  // from the boss wave's opening to its clear
    bool cleared = false;
    int strikes = 0;  // attacks the bosses started
    int guards = 0;   // blows the bosses took on their guard
    int hurt = 0;     // blows the heroes took
};

class BossWave : public GeneratedStage {
protected:
    // How a hero fights, if at all: he goes for the nearest enemy (the
    // boss, while no other stands close) and, once level with it, strikes
    // every third step but for a guard (he lets it drop), or, with a
    // breath, in bursts of four blows a combo apart, then that many steps
    // without striking.
    struct SFighter {
        bool fights = true;
        int breath = 0;
    };

    // Opens the case's boss wave, the same one every time: dialogue
    // skipped, the waves before it cleared at once, the heroes placed at
    // the end of the second wave's street.  False when it did not get there.
    bool OpenBossWave(const SBossCase& c)
    {
        const uint32_t seed = 1000u * static_cast<uint32_t>(c.stage) + static_cast<uint32_t>(c.hero);
        clock->Set(seed);
        g_nRandSeed = seed;
        g_pMissionCfg->m_Player[0].m_nType = c.hero;
        g_pMissionCfg->m_Player[1].m_nType = 3 - c.hero;
        for (int i = 0; i < 2; ++i)
            g_pMissionCfg->ResetPlayerInfo(i);
        g_pMissionCfg->m_nStage = static_cast<int16_t>(c.stage);
        g_pMissionCfg->m_bOnePlayer = 1;
        g_GameProc.ChangeProcess(&CPMission::classCPMission);
        g_GameProc.SwitchProcess();
        CPMission* m = g_pMission;
        bool placed = false;
        for (int step = 0; m != nullptr && step < 20000; ++step) {
            CGEvent* ev = m->Event();
            if (g_pMission != m || ev == nullptr)
                return false;
            if (m->m_bFreeze) {
                if (step % 10 == 0)
                    SkipPage();
            } else if (ev->m_nWave >= 3 && m->GetBoss() != nullptr) {
                return true;
            } else if (ev->m_nWave < 3) {
                if (ev->m_nWave == 2 && !placed) {
                    ForEach(m->m_PlayerList, [](CIEntity* e) {
                        e->m_fX = 2600.0f;
                        e->m_fY = e->m_fFloorY = 380.0f;
                    });
                    placed = true;
                }
                ForEach(m->m_EnemyList, [](CIEntity* e) {
                    if ((e->m_dwFlags & EF_BOSS) == 0)
                        e->DeleteSelf();
                });
            }
            Step();
        }
        return false;
    }
    void CloseBossWave()
    {
        g_GameProc.ReleaseProcess();
        g_pGameManager->m_LogicTimer.SetFps(25);
    }
    // A logic step and its drawing (a boss's white flash counts down as it
    // is drawn).
    void Step()
    {
        g_pMission->Act();
        g_pMission->Draw(0);
        clock->Advance(40);
    }
    void Fight(CIPlayer* h, const SFighter& f, int step)
    {
        if (!f.fights)
            return;
        auto gap = [h](const CIEntity* e) {
            return std::fabs(e->m_fX - h->m_fX) + 3.0f * std::fabs(e->m_fFloorY - h->m_fFloorY);
        };
        CIEntity* boss = nullptr;
        CIEntity* near = nullptr;
        ForEach(g_pMission->m_EnemyList, [&](CIEntity* e) {
            if (static_cast<CIUnit*>(e)->m_Param.m_nHP <= 0)
                return;
            if ((e->m_dwFlags & EF_BOSS) != 0 && (boss == nullptr || gap(e) < gap(boss)))
                boss = e;
            if (near == nullptr || gap(e) < gap(near))
                near = e;
        });
        CIEntity* t = near != nullptr && boss != nullptr && gap(near) > 90.0f ? boss : near;
        int held = 0;
        bool level = false;
        if (t != nullptr) {
            const float dx = t->m_fX - h->m_fX, dz = t->m_fFloorY - h->m_fFloorY;
            held = KeysToward(h, t, 50.0f, 5.0f);
            level = std::fabs(dz) <= 10.0f && std::fabs(dx) <= 60.0f;
            if (level && (h->m_Ani.m_bFlip != 0) != (dx > 0) && (held & (1 << BTN_LEFT | 1 << BTN_RIGHT)) == 0)
                held |= 1 << (dx > 0 ? BTN_RIGHT : BTN_LEFT);  // turned toward it
        }
        // Held up on the way (a prop, another fighter): off the line a while.
        SWalk& w = m_Walk[h->GetPlayerIndex() & 1];
        const bool across = (held & (1 << BTN_LEFT | 1 << BTN_RIGHT)) != 0;
        w.stuck = across && std::fabs(h->m_fX - w.lastX) < 0.5f ? w.stuck + 1 : 0;
        w.lastX = h->m_fX;
        if (w.stuck > 10)
            w.aside = 20;
        if (w.aside > 0) {
            --w.aside;
            held = (held & ~(1 << BTN_UP | 1 << BTN_DOWN)) | 1 << (h->m_fFloorY > 360.0f ? BTN_UP : BTN_DOWN);
        }
        for (int b = BTN_LEFT; b <= BTN_DOWN; ++b)
            if (((held >> b) & 1) != h->m_bKeyDown[b])
                Key(h, b, ((held >> b) & 1) != 0);
        if (!level) {
            w.burst = 0;
        } else if (f.breath == 0) {
            // He strikes no guard: it is held as long as blows come.
            if (step % 3 == 0 && static_cast<CIUnit*>(t)->m_nState != MSG_GUARD)
                Key(h, BTN_B, true);
        } else if (w.pause > 0) {
            --w.pause;
        } else if (step % 4 == 0) {
            Key(h, BTN_B, true);
            if (++w.burst == 4) {
                w.burst = 0;
                w.pause = f.breath;
            }
        }
    }
    SFight FightIt(const SFighter& fighter, int limit)
    {
        SFight out;
        CPMission* m = g_pMission;
        m_Walk[0] = m_Walk[1] = SWalk{};
        m_Last.clear();
        for (; out.steps < limit; ++out.steps) {
            if (g_pMission != m || m->m_bClear) {
                out.cleared = true;
                break;
            }
            ForEach(m->m_PlayerList, [&](CIEntity* e) { Fight(static_cast<CIPlayer*>(e), fighter, out.steps); });
            Step();
            ForEach(m->m_EnemyList, [&](CIEntity* e) {
                if ((e->m_dwFlags & EF_BOSS) == 0)
                    return;
                const auto [was, is] = Moved(e);
                out.strikes += IsAttack(is) && !IsAttack(was);
                out.guards += is == MSG_GUARD && was != MSG_GUARD;
            });
            ForEach(m->m_PlayerList, [&](CIEntity* e) {
                const auto [was, is] = Moved(e);
                out.hurt += is >= MSG_DAMAGE_N1 && is <= MSG_DAMAGE_SD2 && is != was;
            });
        }
        return out;
    }
    static bool IsAttack(int state) { return state >= MSG_ATTACK_N1 && state <= MSG_ATTACK_CA; }
    // A fighter's state before the step and after it.
    std::pair<int, int> Moved(CIEntity* e)
    {
        const int is = static_cast<CIUnit*>(e)->m_nState;
        auto [at, fresh] = m_Last.try_emplace(e->m_nId, is);
        const int was = at->second;
        at->second = is;
        return {fresh ? MSG_STAND : was, is};
    }
    struct SWalk {
        float lastX = 0;
        int stuck = 0, aside = 0, burst = 0, pause = 0;
    };
    SWalk m_Walk[2];
    std::map<HENTITY, int> m_Last;
};

}  // namespace

// Two fighters with heroes who ignore every blow, on Normal with one
// player: one who strikes all the time (into no guard) and one who stops
// for a breath after every combo.  Each boss falls to both within five
// minutes, and still strikes back and guards.  The bosses had guarded most
// blows, shrugged off many, waited for a hero who kept striking to stop,
// walked into props or kept away; several fights did not end in an hour.
TEST_F(BossWave, EveryBossFallsWithinMinutesToAHeroWhoFights)
{
    g_pGameManager->m_bInvincible = 1;
    const SFighter fighters[] = {{true, 0}, {true, 12}};
    int guards = 0;
    for (const SBossCase& c : kBossCases)
        for (const SFighter& f : fighters) {
            SCOPED_TRACE(std::string(c.bosses) + (f.breath != 0 ? ", with a breath" : ""));
            ASSERT_TRUE(OpenBossWave(c));
            const SFight r = FightIt(f, 5 * MINUTE);
            std::printf("stage %2d (%s)%s: %5d steps, %3d strikes, %3d guarded\n", c.stage, c.bosses,
                        f.breath != 0 ? ", with a breath" : "", r.steps, r.strikes, r.guards);
            EXPECT_TRUE(r.cleared);
            if (f.breath != 0) {
                EXPECT_GE(r.strikes, 5);
            }
            guards += r.guards;
            CloseBossWave();
        }
    EXPECT_GT(guards, 50);
}

// A hero who stands still is beaten: every boss lands blows on him all the
// while.  The last stage's bosses never came to him.
TEST_F(BossWave, EveryBossBeatsAHeroWhoDoesNotFight)
{
    g_pGameManager->m_bInvincible = 0;
    for (const SBossCase& c : kBossCases) {
        SCOPED_TRACE(c.bosses);
        ASSERT_TRUE(OpenBossWave(c));
        const SFight r = FightIt({false, 0}, MINUTE);
        std::printf("stage %2d (%s), standing still: %3d blows taken\n", c.stage, c.bosses, r.hurt);
        EXPECT_GE(r.hurt, 10);
        CloseBossWave();
    }
}
