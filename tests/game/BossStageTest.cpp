// The boss stages on the generated data set, in the mission scene through
// the main loop: the maps place their bosses (area map 3 of the one-boss
// stages, two bosses in the main maps of 19 to 21, the final stage's boss
// made by the mission), every boss stage runs 5,000 steps against a
// scripted hero with no box, the game slows to 18 steps a second while a
// boss dies, and a boss stage clears only once its bosses are dead.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "GeneratedStage.h"
#include "display/SSurfaceDesc.h"
#include "entities/EntityTypes.h"
#include "entities/bosses/CIEBTessalo.h"
#include "entities/enemies/CIEBoss.h"
#include "entities/heroes/CIPlayer.h"
#include "game/CGEvent.h"
#include "game/CGInterface.h"
#include "game/CPMission.h"
#include "sprites/CGSprManager.h"
#include "sprites/CGWorld.h"
#include "sprites/CSylReader.h"
#include "tools/lib/sprites/CStageMapMaker.h"

namespace {

// What a stage's map of an area places (difficulty 1).
std::vector<SMapSpawn> SpawnsOnMap(int stage, int area)
{
    const std::vector<uint8_t> bytes = CStageMapMaker::Make(stage, area, 1);
    SMapData d;
    CSylReader reader(bytes.data(), bytes.size(), &g_BlockMemory);
    EXPECT_TRUE(reader.Read(&d, area == 0 ? CSylReader::KEEP_ALL : CSylReader::KEEP_AREA, false)) << reader.Error();
    std::vector<SMapSpawn> out(d.object.pEntities, d.object.pEntities + d.object.nEntities);
    g_BlockMemory.Reset();
    return out;
}

// The boss types a stage's map of an area places.
std::multiset<int> BossesOnMap(int stage, int area)
{
    std::multiset<int> out;
    for (const SMapSpawn& e : SpawnsOnMap(stage, area)) {
        const int type = static_cast<int>(e.type);
        if (IsBossType(type))
            out.insert(type);
    }
    return out;
}

class BossStage : public GeneratedStage {
protected:
    // The scripted hero: it walks to the nearest enemy (a boss first),
    // strikes when close, and jumps now and then.  Its keys reach it as the
    // interface hands them on.
    void Drive(CIPlayer* h, int step)
    {
        CIEntity* near = nullptr;
        bool boss = false;
        ForEach(g_pMission->m_EnemyList, [&](CIEntity* e) {
            const bool b = (e->m_dwFlags & EF_BOSS) != 0;
            if (near == nullptr || (b && !boss) ||
                (b == boss && std::fabs(e->m_fX - h->m_fX) < std::fabs(near->m_fX - h->m_fX))) {
                near = e;
                boss = b;
            }
        });
        int held = 0;
        if (near != nullptr) {
            held = KeysToward(h, near, 55.0f, 6.0f);
        } else if (step % 400 < 300) {
            held |= 1 << BTN_RIGHT;  // on through the street
        }
        // Held up by a prop: it strikes it and steps off the line.
        const bool across = (held & (1 << BTN_LEFT | 1 << BTN_RIGHT)) != 0;
        m_nStuck = across && std::fabs(h->m_fX - m_fLastX) < 0.5f ? m_nStuck + 1 : 0;
        m_fLastX = h->m_fX;
        if (m_nStuck > 15) {
            held = (held & ~(1 << BTN_UP)) | 1 << BTN_DOWN;
            if (step % 5 == 0)
                Key(h, BTN_A, true);
        }
        for (int b = 0; b < 4; ++b)
            Key(h, b, (held & (1 << b)) != 0);
        if (near != nullptr && held == 0 && step % 5 == 0)
            Key(h, BTN_A, true);
        if (step % 97 == 0)
            Key(h, BTN_B, true);
    }
    // One logic step, the dialogue pages skipped as a player would.
    void Tick(int step)
    {
        if (step % 40 == 0)
            SkipPage();
        if (CIPlayer* hero = Hero())
            Drive(hero, step);
        // Through the main loop, drawn, one step in eight; the others are
        // the scene's logic step alone.
        if (step % 8 == 0) {
            Steps(1);
        } else {
            g_pMission->Act();
            clock->Advance(40);
        }
    }

    float m_fLastX = 0;
    int m_nStuck = 0;
};

}  // namespace

// Area map 3 of the one-boss stages holds the stage's boss; the main maps
// of 19 to 21 two bosses each; the final stage's map none (the mission
// makes the other hero's boss form).
TEST(BossMaps, MapsPlaceTheirBosses)
{
    g_Memory.Init();
    const std::map<int, std::multiset<int>> bosses = {
        {1, {ETT_PELVADRUN}}, {3, {ETT_ORDAVENK}}, {5, {ETT_DRAVIK}}, {7, {ETT_TESSALO}},
        {9, {ETT_TOSKAREL}},  {11, {ETT_KORRIN}},  {12, {ETT_QUEN}},
    };
    for (const auto& [stage, types] : bosses) {
        SCOPED_TRACE(stage);
        for (int area = 0; area < 3; ++area)
            EXPECT_TRUE(BossesOnMap(stage, area).empty()) << area;
        EXPECT_EQ(BossesOnMap(stage, 3), types);
    }
    EXPECT_EQ(BossesOnMap(19, 0), (std::multiset<int>{ETT_PELVADRUN, ETT_ORDAVENK}));
    EXPECT_EQ(BossesOnMap(20, 0), (std::multiset<int>{ETT_DRAVIK, ETT_TESSALO}));
    EXPECT_EQ(BossesOnMap(21, 0), (std::multiset<int>{ETT_TOSKAREL, ETT_KORRIN}));
    EXPECT_TRUE(BossesOnMap(22, 0).empty());
    for (int stage : {0, 2, 4, 6, 8, 10})
        for (int area = 0; area < 4; ++area)
            EXPECT_TRUE(BossesOnMap(stage, area).empty()) << stage << " " << area;
}

// The boss's street keeps its prop by the back wall, where it stops only
// fighters on the street's back lines (a prop stops those whose line is up
// to 34 above its own), above every boss's (330 and below): a boss walks
// straight at its goal, and one in the street's middle stopped the boss on
// its way to the heroes again and again.
TEST(BossMaps, BossStreetsKeepTheirPropsByTheBackWall)
{
    g_Memory.Init();
    int props = 0;
    for (int stage : {1, 3, 5, 7, 9, 11, 12})
        for (const SMapSpawn& e : SpawnsOnMap(stage, 3)) {
            if (e.type < ETT_FIRST_PROP || e.type > ETT_LAST_PROP)
                continue;
            EXPECT_LT(e.y, 330) << stage;
            ++props;
        }
    EXPECT_GT(props, 0);
}

// Every boss stage, 5,000 logic steps through the main loop against the
// scripted hero, with no box.  The bosses fight with their scripts (each
// shows its own attack; Tessalo's grab seizes no hero who ignores every
// blow, so none is thrown).  Once the bosses are in, the stage is not
// cleared while one of them stands; from step 4,400 on the hero lands its
// last blows, the game runs at 18 steps a second while a boss dies and at
// 25 again once it is gone, and the stage clears.
TEST_F(BossStage, EveryBossStageRunsWithItsBosses)
{
    struct Case {
        int stage;
        std::multiset<int> bosses;
    } cases[] = {
        {1, {ETT_PELVADRUN}},
        {3, {ETT_ORDAVENK}},
        {5, {ETT_DRAVIK}},
        {7, {ETT_TESSALO}},
        {9, {ETT_TOSKAREL}},
        {11, {ETT_KORRIN}},
        {12, {ETT_QUEN}},
        {19, {ETT_PELVADRUN, ETT_ORDAVENK}},
        {20, {ETT_DRAVIK, ETT_TESSALO}},
        {21, {ETT_TOSKAREL, ETT_KORRIN}},
        {22, {ETT_BOSS_VELMARON}},
    };
    g_pGameManager->m_bInvincible = 1;  // the hero lasts the whole run
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        CPMission* m = Start(c.stage);
        ASSERT_NE(m, nullptr);
        std::multiset<int> seen;
        std::set<HENTITY> bosses;
        int withBosses = 0, clearedWithBoss = 0, alone = 0;
        bool slowed = false, clear = false, left = false, attacked = false;
        int steps = 0;
        std::map<int, std::set<int>> states;
        int throwStage = 0;
        for (int step = 0; step < 5000 && !left; ++step, ++steps) {
            Tick(step);
            if (g_pMission != m)
                break;
            bool standing = false;
            ForEach(m->m_EnemyList, [&](CIEntity* e) {
                if ((e->m_dwFlags & EF_BOSS) == 0) {
                    // The hero's friends keep the streets clear before the
                    // bosses come.
                    if (bosses.empty() && step % 60 == 59) {
                        SMessage d{};
                        d.m_nMsg = MSG_DYING;
                        e->OnMessage(&d);
                    }
                    return;
                }
                standing = true;
                auto* u = static_cast<CIUnit*>(e);
                attacked = attacked || (u->m_nState >= MSG_ATTACK_N1 && u->m_nState <= MSG_ATTACK_CA);
                states[static_cast<int>(e->Type())].insert(u->m_nState);
                if (e->GetClass()->IsKindOf(&CIEBTessalo::classCIEBTessalo))
                    throwStage = std::max(throwStage, static_cast<CIEBTessalo*>(e)->m_nThrowStage);
                if (bosses.insert(e->m_nId).second)
                    seen.insert(static_cast<int>(e->Type()));
                // The last blows; like every blow, none reaches a boss while
                // it is invincible (Korrin's dive).
                if (step >= 4400 && !static_cast<CIEBoss*>(e)->m_bInvincible)
                    static_cast<CIUnit*>(e)->m_Param.m_nHP = 0;
            });
            if (!bosses.empty())
                ++withBosses;
            if (standing && m->m_bClear)
                ++clearedWithBoss;
            alone += !bosses.empty() && !standing;
            slowed = slowed || g_pGameManager->m_LogicTimer.GetFps() == 18;
            clear = clear || m->m_bClear;
            left = g_GameProc.GetNextProcess() != nullptr;
        }
        // Each boss's own attack shows: the shoulder charge, the flying
        // kick, the grab, the dash, the dive, the fan.
        const std::map<int, int> own = {{ETT_PELVADRUN, MSG_ATTACK_S1}, {ETT_ORDAVENK, MSG_ATTACK_S1},
                                        {ETT_DRAVIK, MSG_ATTACK_JA2},   {ETT_TESSALO, MSG_ATTACK_S2},
                                        {ETT_TOSKAREL, MSG_ATTACK_DA},  {ETT_KORRIN, MSG_ATTACK_JA1},
                                        {ETT_QUEN, MSG_ATTACK_S2},      {ETT_BOSS_VELMARON, MSG_ATTACK_S2}};
        for (int t : c.bosses)
            EXPECT_TRUE(states[t].count(own.at(t))) << t;
        EXPECT_EQ(throwStage, 0);
        EXPECT_EQ(seen, c.bosses);
        EXPECT_TRUE(attacked);  // the bosses' scripts run
        EXPECT_EQ(clearedWithBoss, 0);
        EXPECT_TRUE(slowed);
        EXPECT_GT(alone, 0);
        EXPECT_TRUE(clear || left);
        EXPECT_NE(g_pGameManager->m_LogicTimer.GetFps(), 18u);
        g_GameProc.ReleaseProcess();
        g_pGameManager->m_LogicTimer.SetFps(25);
    }
}

namespace {

// The pixels a drawing paints on the 640x480 frame: drawn on two grounds,
// a pixel counts where both agree.
std::vector<bool> PaintedPixels(const std::function<void()>& draw)
{
    std::vector<uint16_t> grounds[2] = {std::vector<uint16_t>(640 * 480, 0), std::vector<uint16_t>(640 * 480, 0xFFFF)};
    const plat::Rect clip = g_rcClip;
    g_rcClip = {0, 0, 639, 479};
    for (std::vector<uint16_t>& c : grounds) {
        g_pCanvas = c.data();
        g_nCanvasPitch = 1280;
        draw();
    }
    g_pCanvas = nullptr;
    g_rcClip = clip;
    std::vector<bool> out(640 * 480);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = grounds[0][i] == grounds[1][i];
    return out;
}

}  // namespace

// A hero who walks down as far as the street goes, with the bosses (and
// their minions) all about him, on the two-boss stage and the final one
// (whose boss the mission places low): on the frames of the fight no
// fighter's pixel lies where a boss gauge is drawn.  The gauges covered the
// legs and bodies of the lowest lane.
TEST_F(BossStage, NoBossGaugeHidesAFighter)
{
    g_pGameManager->m_bInvincible = 1;
    for (int stage : {19, 22}) {
        SCOPED_TRACE(stage);
        CPMission* m = Start(stage);
        ASSERT_NE(m, nullptr);
        int checked = 0, lowest = 0;
        for (int step = 0; step < 1500 && g_pMission == m; ++step) {
            if (step % 40 == 0)
                SkipPage();
            CIPlayer* h = Hero();
            if (h != nullptr) {
                // To the bosses, and down.
                Drive(h, step);
                Key(h, BTN_UP, false);
                Key(h, BTN_DOWN, true);
            }
            g_pMission->Act();
            clock->Advance(40);
            const CGInterface* hud = m->Interface();
            const bool gauge = hud != nullptr && (hud->m_BossGauge[0].m_bShown || hud->m_BossGauge[1].m_bShown ||
                                                  hud->m_BossGauge[2].m_bShown);
            if (!gauge || step % 10 != 0 || h == nullptr)
                continue;
            lowest = std::max(lowest, static_cast<int>(h->m_fY));
            const std::vector<bool> fighters = PaintedPixels([&] {
                for (const CHandleList* list : {&m->m_PlayerList, &m->m_EnemyList})
                    ForEach(*list, [](CIEntity* e) { e->Draw(0); });
            });
            const std::vector<bool> interface = PaintedPixels([&] { m->Interface()->Draw(0); });
            int hidden = 0;
            for (int y = 300; y < 480; ++y)  // the gauges' part of the frame
                for (int x = 0; x < 640; ++x)
                    hidden += fighters[y * 640 + x] && interface[y * 640 + x];
            EXPECT_EQ(hidden, 0) << "step " << step << ", the hero at " << h->m_fX << "," << h->m_fY;
            ++checked;
        }
        EXPECT_GT(checked, 10);
        EXPECT_GE(lowest, CStageMapMaker::WALK_BOTTOM - 1);  // he was down at the street's edge
        g_GameProc.ReleaseProcess();
    }
}
