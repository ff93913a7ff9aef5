// Stage 0 of the generated data set in the mission scene, played by a
// scripted hero through its keys: the props of the street stand in its way,
// can be jumped onto and off again, and stand in its lane at the walk-out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "GeneratedStage.h"
#include "core/RunFailure.h"
#include "entities/EntityTypes.h"
#include "game/CGEvent.h"
#include "game/CGGameManager.h"
#include "sprites/CGWorld.h"
#include "tools/lib/sprites/CStageMapMaker.h"

namespace {

class StreetStage : public GeneratedStage {
protected:
    // Stage 0 started with an invincible hero, its opening dialogue skipped
    // page by page until the entities move.
    CPMission* Play()
    {
        g_pGameManager->m_bInvincible = 1;
        CPMission* m = Start(0);
        if (m == nullptr)
            return nullptr;
        for (int step = 0; step < 3000 && (m->m_bFreeze || m->m_bStarting); ++step) {
            if (step % 10 == 0)
                SkipPage();
            Steps(1);
        }
        return m->m_bFreeze ? nullptr : m;
    }
    // The first ornament of the type, or null.
    CIEntity* Find(uint32_t type)
    {
        CIEntity* found = nullptr;
        ForEach(g_pMission->m_OrnamentList, [&](CIEntity* e) {
            if (found == nullptr && e->Type() == type)
                found = e;
        });
        return found;
    }
    // Holds the direction keys toward (x, floor line) until the hero is
    // there (within 3 pixels); false when it does not get there.
    bool WalkTo(CIPlayer* h, float x, float floor)
    {
        for (int step = 0; step < 1500; ++step) {
            const float dx = x - h->m_fX, dz = floor - h->m_fFloorY;
            const bool across = std::fabs(dx) > 3.0f, deep = std::fabs(dz) > 3.0f;
            if (!across && !deep) {
                Release(h);
                Steps(2);
                return true;
            }
            // Into the lane first, then along it.
            Key(h, BTN_LEFT, across && !deep && dx < 0);
            Key(h, BTN_RIGHT, across && !deep && dx > 0);
            Key(h, BTN_UP, deep && dz < 0);
            Key(h, BTN_DOWN, deep && dz > 0);
            Steps(1);
        }
        Release(h);
        return false;
    }
    void Release(CIPlayer* h)
    {
        for (int b = BTN_LEFT; b <= BTN_DOWN; ++b)
            Key(h, b, false);
    }
    // A forward jump to the right (A while walking); the steps until the
    // hero is down again, at most limit.
    int JumpRight(CIPlayer* h, int limit = 120)
    {
        Key(h, BTN_RIGHT, true);
        Steps(1);
        Key(h, BTN_A, true);
        Key(h, BTN_RIGHT, false);
        if (!h->m_bFlying || h->m_nState != MSG_JUMP_MOVE)
            return -1;
        int n = 1;
        for (; n < limit && h->m_bFlying; ++n)
            Steps(1);
        Steps(1);  // the landing settles
        return n;
    }
    // One step of a plain fight: the hero walks up beside the nearest enemy
    // on its floor line, turns to it and strikes; with no enemy left it walks
    // on to the right.
    void Fight(CIPlayer* h, int step)
    {
        CIEntity* near = nullptr;
        float best = 0;
        ForEach(g_pMission->m_EnemyList, [&](CIEntity* e) {
            const float d = std::fabs(e->m_fX - h->m_fX) + std::fabs(e->m_fFloorY - h->m_fFloorY);
            if (near == nullptr || d < best) {
                near = e;
                best = d;
            }
        });
        if (near == nullptr) {
            Key(h, BTN_RIGHT, true);
            return;
        }
        const bool right = near->m_fX > h->m_fX;
        const float dx = near->m_fX + (right ? -45.0f : 45.0f) - h->m_fX, dz = near->m_fFloorY - h->m_fFloorY;
        const bool across = std::fabs(dx) > 8.0f, deep = std::fabs(dz) > 4.0f;
        Key(h, BTN_LEFT, across && dx < 0);
        Key(h, BTN_RIGHT, across && dx > 0);
        Key(h, BTN_UP, deep && dz < 0);
        Key(h, BTN_DOWN, deep && dz > 0);
        if (across || deep)
            return;
        if ((h->m_Ani.m_bFlip != 0) != right)
            Key(h, right ? BTN_RIGHT : BTN_LEFT, true);  // turns to it
        else if (step % 3 == 0)
            Key(h, BTN_B, true);
    }
    // The hero stands on the street (not on a prop) at its floor line.
    static bool OnStreet(const CIPlayer* h)
    {
        return !h->m_bFlying && !h->m_bOnProp && h->m_fY == h->m_fFloorY && h->m_nState == MSG_STAND;
    }
};

// The hero climbs onto the crate and the drum with forward jumps and jumps
// forward off each again, landing on the street below every time (off a
// prop's top a jump used to fall through the street for good); it jumps
// forward at a train table, which is no prop to stand on, and lands beyond
// or before it.  Then it fights on: the stage goes on to its first wave.
TEST_F(StreetStage, JumpsOffTheStreetsPropsLandAndTheStageGoesOn)
{
    CPMission* m = Play();
    ASSERT_NE(m, nullptr);
    CIPlayer* h = Hero();
    ASSERT_NE(h, nullptr);

    struct Case {
        uint32_t type;
        float x, y;    // where the prop stands (made here when the map has none)
        bool standOn;  // a unit can stand on its top
    } cases[] = {
        {ETT_TRAINTABLE, 250, 330, false},
        {ETT_WOODBOX, 0, 0, true},
        {ETT_DRUMTONG, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        CIEntity* prop = Find(c.type);
        if (prop == nullptr) {
            prop = g_pEntityManager->CreateEntity(GetClassByType(static_cast<int>(c.type)), 0);
            ASSERT_NE(prop, nullptr);
            prop->m_fX = c.x;
            prop->m_fY = c.y;
            prop->Init(0);
        }
        SSprBox* box = nullptr;
        ASSERT_EQ(GetBodyBoxes(&prop->m_Ani, &box), 1);
        // In the lane just above the prop's bottom (or on the street's top
        // line, for one at the back): a prop to stand on is jumped onto
        // from where a forward jump comes down over its top; the table is
        // walked up to until it blocks the way.
        const float lane = std::max(prop->m_fFloorY - 12.0f, static_cast<float>(CStageMapMaker::WALK_TOP));
        if (c.standOn) {
            ASSERT_TRUE(WalkTo(h, prop->m_fX - 110.0f, lane)) << h->m_fX << " " << h->m_fFloorY;
        } else {
            ASSERT_TRUE(WalkTo(h, prop->m_fX - 150.0f, lane)) << h->m_fX << " " << h->m_fFloorY;
            float last = -1;
            for (int i = 0; i < 200 && h->m_fX != last; ++i) {
                last = h->m_fX;
                Key(h, BTN_RIGHT, true);
                Steps(1);
            }
            Release(h);
            EXPECT_LT(h->m_fX, prop->m_fX + box->left);
        }
        const int up = JumpRight(h);
        ASSERT_GT(up, 0);
        EXPECT_EQ(h->m_bOnProp, c.standOn);
        if (c.standOn) {
            EXPECT_LT(h->m_fY, prop->m_fY - 20.0f);
            // Forward off the top again.
            const int down = JumpRight(h);
            EXPECT_GT(down, 0);
            EXPECT_LT(down, 40);
        }
        EXPECT_TRUE(OnStreet(h)) << h->m_fX << " " << h->m_fY << " " << h->m_fFloorY;
        if (c.standOn)
            EXPECT_EQ(h->m_fFloorY, prop->m_fFloorY);  // the prop's floor line
        else
            EXPECT_GT(h->m_fX, prop->m_fX + box->right);  // over the table
    }
    // The stage goes on: the hero beats the enemies of the street and the
    // first wave comes.
    ASSERT_NE(m->Event(), nullptr);
    int step = 0;
    for (; step < 6000 && m->Event()->m_nWave < 1; ++step) {
        Fight(h, step);
        Steps(1);
    }
    EXPECT_GE(m->Event()->m_nWave, 1);
    EXPECT_EQ(g_pMission, m);
    EXPECT_EQ(Hero(), h);
}

// Every enemy falls as it comes, the stage clears and the hero walks out to
// the right on its own: a post box (which, unlike the crates and drums,
// stays at the clear) standing in its lane does not hold it, and the next
// stage starts.
TEST_F(StreetStage, APropInTheLaneDoesNotHoldTheWalkOut)
{
    CPMission* m = Play();
    ASSERT_NE(m, nullptr);
    CIPlayer* h = Hero();
    ASSERT_NE(h, nullptr);
    ASSERT_TRUE(WalkTo(h, 100.0f, 320.0f));
    CIEntity* post = g_pEntityManager->CreateEntity(GetClassByType(ETT_POSTBOX), 0);
    ASSERT_NE(post, nullptr);
    post->m_fX = 300.0f;
    post->m_fY = 325.0f;
    post->Init(0);
    // The box holds the hero while it can still be steered.
    for (int i = 0; i < 100; ++i) {
        Key(h, BTN_RIGHT, true);
        Steps(1);
    }
    Release(h);
    const float held = h->m_fX;
    EXPECT_LT(held, post->m_fX);
    EXPECT_FLOAT_EQ(h->m_fFloorY, 320.0f);

    bool cleared = false, walked = false;
    for (int step = 0; step < 20000; ++step) {
        ForEach(m->m_EnemyList, [](CIEntity* e) { static_cast<CIUnit*>(e)->m_Param.m_nHP = 0; });
        if (step % 10 == 0)
            SkipPage();
        cleared = cleared || m->m_bClear;
        walked = walked || h->m_bNoClip;
        if (h->m_bNoClip && h->m_fX < post->m_fX + 100.0f) {
            EXPECT_FLOAT_EQ(h->m_fFloorY, 320.0f);  // it walks through, in its lane
        }
        Steps(1);
        if (g_pMission == nullptr || g_pMission->StageIndex() != 0)
            break;  // the scene changed: m and h are gone
    }
    EXPECT_TRUE(cleared);
    EXPECT_TRUE(walked);
    ASSERT_NE(g_pMission, nullptr);
    EXPECT_EQ(g_pMission->StageIndex(), 1);
}

// Stage 5's first area map with its first spawn's x (byte 308) far outside
// the world: one box names the file, the run is marked failed, and the
// stage goes on without that thug: a hero who beats every enemy he can reach
// beats the wave, and the next one comes.
TEST_F(StreetStage, ASpawnOutsideTheWorldIsLeftOutAndItsWaveCanBeBeaten)
{
    const char* const file = "map\\Norrmal-One6-2.syl";
    std::vector<uint8_t> bytes = SGeneratedStageFiles::Get().pack.Files().at(file);
    const uint8_t far[4] = {0x00, 0x00, 0x00, 0x40};  // x = 0x40000000
    std::copy(far, far + 4, bytes.begin() + 308);
    pack.Put(file, bytes);
    CGWorld::ForgetReports();
    runfailure::Clear();
    g_pGameManager->m_bInvincible = 1;
    CPMission* m = Start(5);
    ASSERT_NE(m, nullptr);
    const auto boxes = plat::MessageBoxService::Record();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, file);
    EXPECT_NE(boxes[0].text.find("lies outside the world"), std::string::npos) << boxes[0].text;
    EXPECT_TRUE(runfailure::Noted());
    plat::MessageBoxService::ClearRecord();
    runfailure::Clear();
    ASSERT_NE(m->Event(), nullptr);
    for (int step = 0; step < 6000 && m->Event()->m_nWave < 2; ++step) {
        // Every enemy a hero can reach falls: those in the walkable stretch.
        ForEach(m->m_EnemyList, [](CIEntity* e) {
            if (e->m_fX >= static_cast<float>(g_rcArea.left) - 200.0f &&
                e->m_fX <= static_cast<float>(g_rcArea.right) + 200.0f)
                static_cast<CIUnit*>(e)->m_Param.m_nHP = 0;
        });
        if (step % 10 == 0)
            SkipPage();
        Steps(1);
    }
    EXPECT_GE(m->Event()->m_nWave, 2);
    EXPECT_EQ(g_pMission, m);
}

}  // namespace
