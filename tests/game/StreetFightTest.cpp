// The common thugs of the generated data set against a hero on stage 0 at
// Normal, in the mission scene through the main loop: a hero who stands
// still is worn down slowly, in blows with pauses between them and a
// knock-down after a combination, never drained where he stands; a hero
// who walks away when he gets his feet back gets out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "GeneratedStage.h"
#include "ai/StdRandom.h"
#include "core/Random.h"
#include "entities/heroes/CIPlayer.h"
#include "sprites/CGSprManager.h"
#include "tools/lib/sprites/CStageMapMaker.h"

namespace {

// The lowest line of the street's ground.
constexpr float kLowest = static_cast<float>(CStageMapMaker::WALK_BOTTOM);

// What a hero went through on his first life.
struct SFightLog {
    int firstHit = -1;     // step of the first blow
    int lifeLost = -1;     // step the life reached 0 (-1: it lasted the run)
    int blows = 0;         // steps on which the life went down
    int knockDowns = 0;    // falls (Damage-D and the special hits)
    int worstDrain = 0;    // most life lost between two falls
    int longestLock = 0;   // most steps in a row the hero could not act
    int worstSecond4 = 0;  // most life lost in 100 steps (4 s)
    int life = 0;          // life left at the end
};

class StreetFight : public GeneratedStage {
protected:
    static bool Down(const CIUnit* u) { return u->m_nState >= MSG_DAMAGE_D && u->m_nState <= MSG_DAMAGE_SD2; }
    static bool Locked(const CIUnit* u)
    {
        return u->m_bHurt != 0 || u->m_nState == MSG_STAND_UP || u->m_nState == MSG_APPEAR || Down(u);
    }
    // A button as the interface hands it on, the key message only when it
    // goes down.
    static void Key(CIPlayer* h, int button, bool down)
    {
        if (down && h->m_bKeyDown[button] == 0) {
            SMessage m{};
            m.m_nMsg = MSG_KEY + button;
            m.m_wArg = 1;
            h->OnMessage(&m);
        }
        h->m_bKeyDown[button] = down ? 1 : 0;
    }
    // The hero who gets out: whenever he can act he walks off, along the
    // street away from the nearest thug (or past it when his back is to
    // the screen's edge) and out of its line, keeping to his way a while.
    void Evade(CIPlayer* h)
    {
        const CIEntity* nearest = nullptr;
        ForEach(g_pMission->m_EnemyList, [&](CIEntity* e) {
            if (nearest == nullptr || std::fabs(e->m_fX - h->m_fX) < std::fabs(nearest->m_fX - h->m_fX))
                nearest = e;
        });
        int held = 0;
        if (!Locked(h) && nearest != nullptr) {
            if (m_nWay <= 0) {
                m_bRight = nearest->m_fX < h->m_fX;
                if (m_bRight && h->m_fX > static_cast<float>(g_rcCamera.right) - 150.0f)
                    m_bRight = false;
                else if (!m_bRight && h->m_fX < static_cast<float>(g_rcCamera.left) + 150.0f)
                    m_bRight = true;
                m_bDown = nearest->m_fFloorY < h->m_fFloorY ? h->m_fFloorY < kLowest - 40.0f : h->m_fFloorY < 330.0f;
                m_nWay = 40;
            }
            --m_nWay;
            held |= 1 << (m_bRight ? BTN_RIGHT : BTN_LEFT);
            held |= 1 << (m_bDown ? BTN_DOWN : BTN_UP);
        }
        for (int b = 0; b < 4; ++b)
            Key(h, b, (held & (1 << b)) != 0);
    }
    // Stage 0 at Normal from its start, the random draws from `seed`, the
    // dialogue skipped, until `steps` steps after the first blow or until
    // the hero's first life is gone.
    SFightLog Fight(bool evade, uint32_t seed, int steps)
    {
        SFightLog log;
        g_nRandSeed = seed;
        StdSrand(seed);
        m_nWay = 0;
        for (int i = 0; i < 2; ++i)
            g_pMissionCfg->ResetPlayerInfo(i);  // a fresh life, whatever the run before left
        CPMission* m = Start(0);
        EXPECT_NE(m, nullptr);
        if (m == nullptr)
            return log;
        int lastLife = -1, sinceFall = 0, lock = 0;
        std::vector<int> lives;  // the life at each step
        bool wasDown = false;
        for (int step = 0; step < 20000; ++step) {
            if (step % 10 == 0) {
                SMessage k{};
                k.m_nMsg = MSG_KEY_DOWN;
                g_pMission->OnMessage(&k);
            }
            CIPlayer* h = Hero();
            if (h != nullptr && evade)
                Evade(h);
            // Through the main loop, drawn, one step in eight; the others
            // are the scene's logic step alone.
            if (step % 8 == 0) {
                Steps(1);
            } else {
                g_pMission->Act();
                clock->Advance(40);
            }
            if (g_pMission != m)
                break;
            h = Hero();
            if (h == nullptr)
                continue;
            const int life = h->m_Param.m_nHP;
            if (lastLife >= 0 && life < lastLife) {
                if (log.firstHit < 0)
                    log.firstHit = step;
                ++log.blows;
                sinceFall += lastLife - life;
                log.worstDrain = std::max(log.worstDrain, sinceFall);
            }
            lastLife = life;
            lives.push_back(life);
            if (lives.size() > 100)
                log.worstSecond4 = std::max(log.worstSecond4, lives[lives.size() - 101] - life);
            const bool down = Down(h);
            if (down && !wasDown) {
                ++log.knockDowns;
                sinceFall = 0;
            }
            wasDown = down;
            lock = log.firstHit >= 0 && Locked(h) ? lock + 1 : 0;
            log.longestLock = std::max(log.longestLock, lock);
            log.life = life;
            if (life <= 0) {
                log.lifeLost = step;
                break;
            }
            if (log.firstHit >= 0 && step - log.firstHit >= steps)
                break;
        }
        g_GameProc.ReleaseProcess();
        std::printf(
            "seed %u, %s hero: first blow at step %d, life gone %d steps later (-1: kept), %d blows, %d falls, "
            "at most %d life between falls and %d in 100 steps, locked at most %d steps, life left %d\n",
            seed, evade ? "walking" : "idle", log.firstHit, log.lifeLost < 0 ? -1 : log.lifeLost - log.firstHit,
            log.blows, log.knockDowns, log.worstDrain, log.worstSecond4, log.longestLock, log.life);
        return log;
    }

    int m_nWay = 0;
    bool m_bRight = false, m_bDown = false;
};

}  // namespace

// A hero who stands still on stage 0 keeps his first life for 1,700 steps
// after the first blow (over a minute; thugs whose blows landed on every
// step of a long attack frame, one after the other, took it in 460 to 810),
// never loses a fifth of it in 4 s (they took two thirds), and falls before
// he has lost 30 % of it since the last fall (a combination ends in a
// knock-down; he used to be drained where he stood).
TEST_F(StreetFight, IdleHeroIsWornDownSlowly)
{
    for (uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        const SFightLog log = Fight(false, seed, 1700);
        ASSERT_GE(log.firstHit, 0) << "the thugs never struck";
        EXPECT_EQ(log.lifeLost, -1) << "the first life lasted " << log.lifeLost - log.firstHit << " steps";
        EXPECT_LE(log.worstSecond4, 100);
        EXPECT_GT(log.knockDowns, 0);
        EXPECT_LE(log.worstDrain, 150);
    }
}

// A hero who walks off whenever he has his feet gets out: in 3,000 steps
// after the first blow the thugs land at most 20 blows on him and he keeps
// his life (they used to catch him and take it, with up to 58 blows).
TEST_F(StreetFight, HeroWhoWalksAwayGetsOut)
{
    for (uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        const SFightLog log = Fight(true, seed, 3000);
        ASSERT_GE(log.firstHit, 0) << "the thugs never struck";
        EXPECT_EQ(log.lifeLost, -1);
        EXPECT_LE(log.blows, 20);
    }
}
