// Every boss class fights with the script the data set ships for it, in
// the entity harness against a test hero that walks up and strikes: it
// walks to its goals, jumps, attacks, guards, calls its minions, changes
// its looks, slows the game while it dies and is gone.  A fight replays
// step for step from the same seeds.
#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "BossFixture.h"
#include "ai/StdRandom.h"
#include "core/Random.h"
#include "entities/ornaments/CIOQuenWeapon.h"
#include "sprites/ActionName.h"

namespace {

// The test hero, tireless: blows still reach it (and count) but do it no
// harm and never stop its own.
class CTirelessHero : public CTestHero {
    DECLARE_RTCLASS(CTirelessHero)

public:
    void OnMessage(SMessage* msg) override
    {
        if (msg != nullptr && msg->m_nMsg >= MSG_DAMAGE_N1 && msg->m_nMsg <= MSG_DAMAGE_SD2) {
            ++struck;
            blows.push_back(msg->m_nMsg);
            return;
        }
        CTestHero::OnMessage(msg);
    }
    int struck = 0;
    std::vector<int32_t> blows;  // the damage messages, in order
};
IMPLEMENT_RTCLASS(CTirelessHero, CTestHero)

// What a fight showed.
struct SFightLog {
    bool walked = false, jumped = false, guarded = false, aurora = false, trail = false;
    bool slowed = false, died = false, gone = false, rateBack = false;
    std::set<int> attacks;  // attack states entered
    int minions = 0;        // enemies other than the boss created
    int blades = 0;         // thrown weapons created
    int steps = 0;
    int aiOnWhileHurt = 0;  // steps ended hurt (45..49) with the AI on
    // Step by step: the boss's and the hero's place, state and life.
    std::vector<std::array<int, 10>> trace;
};

class BossFight : public BossTest {
protected:
    // Every entity goes before the next fight.
    void Clear()
    {
        for (HENTITY e = 1; e < MAX_ENTITY; ++e)
            if (CIEntity* o = em->GetEntity(e))
                o->DeleteSelf();
        em->FlushDeleted();
    }
    void SetUp() override
    {
        BossTest::SetUp();
        ShipScripts(false, true);
    }

    // The boss of the type against a hero that walks up and strikes, until
    // the boss has gone (at most limit steps).  The boss's life is set to
    // the given share of its maximum first, so that the script's later
    // phases come soon.
    // After every step, watch (when given) sees the boss and the hero.
    SFightLog Fight(int type, int limit, int lifePercent, int lastBlow,
                    const std::function<void(CIEBoss*, CTirelessHero*)>& watch = {})
    {
        SFightLog log;
        CIEBoss* b = SpawnBoss(type, 700, 400, 0);
        EXPECT_NE(b, nullptr);
        if (b == nullptr)
            return log;
        const HENTITY hb = b->m_nId;
        b->m_Param.m_nHP = b->m_nMaxHP * lifePercent / 100;
        auto* h = static_cast<CTirelessHero*>(em->CreateEntity(&CTirelessHero::classCTirelessHero, 0));
        h->SetType(HERO);
        h->m_fX = 300;
        h->m_fY = h->m_fFloorY = 420;
        h->m_Ani.m_bFlip = 1;
        h->m_Param.m_nHP = h->m_nMaxHP = 1000;
        h->fight = true;
        std::set<HENTITY> seen{hb, h->m_nId};
        float x = b->m_fX, floor = b->m_fFloorY;
        for (; log.steps < limit; ++log.steps) {
            // The camera follows the hero over the 1000 pixels of the area.
            const int cx = std::clamp(static_cast<int>(h->m_fX) - 320, 0, 360);
            g_rcCamera = {cx, 0, cx + 640, 480};
            // It strikes in bouts, and keeps to the boss's line between them.
            h->fight = log.steps % 200 < 50;
            h->follow = true;
            Frame();
            // The hero deals with the minions at once and keeps to the boss.
            for (const CHandleList* list : {&stage->m_EnemyList, &stage->m_OrnamentList})
                for (CHandleNode* n = list->Head(); n != nullptr; n = n->next) {
                    CIEntity* o = em->GetEntity(n->value);
                    if (o == nullptr || !seen.insert(n->value).second)
                        continue;
                    if (o->GetClass() == &CIOQuenWeapon::classCIOQuenWeapon) {
                        ++log.blades;
                    } else if ((o->m_dwFlags & EF_ENEMY) != 0) {
                        ++log.minions;
                        o->DeleteSelf();
                    }
                }
            b = static_cast<CIEBoss*>(em->GetEntity(hb));
            if (b == nullptr) {
                log.gone = true;
                break;
            }
            const int s = b->m_nState;
            log.walked = log.walked || (s == MSG_STAND && (b->m_fX != x || b->m_fFloorY != floor));
            log.jumped = log.jumped || s == MSG_JUMP || s == MSG_JUMP_MOVE;
            log.guarded = log.guarded || s == MSG_GUARD;
            if (s >= MSG_ATTACK_N1 && s <= MSG_ATTACK_CA)
                log.attacks.insert(s);
            log.aurora = log.aurora || b->m_nDrawMode == 1;
            log.trail = log.trail || b->TrailCount() > 0;
            log.died = log.died || s == MSG_DYING;
            if (s >= MSG_DAMAGE_N1 && s <= MSG_DAMAGE_SD2 && b->m_bAI)
                ++log.aiOnWhileHurt;
            log.trace.push_back({static_cast<int>(b->m_fX * 16), static_cast<int>(b->m_fY * 16),
                                 static_cast<int>(b->m_fFloorY * 16), s, b->m_Param.m_nHP, b->m_Ani.m_nFrame,
                                 static_cast<int>(h->m_fX * 16), static_cast<int>(h->m_fFloorY * 16), h->m_nState,
                                 static_cast<int>(em->GetEntity(hb) != nullptr) + log.minions * 2});
            log.slowed = log.slowed || stage->rate == 18;
            if (watch)
                watch(b, h);
            x = b->m_fX;
            floor = b->m_fFloorY;
            // A fight that drags on ends with the hero's last blow.
            if (log.steps == lastBlow)
                b->m_Param.m_nHP = 0;
        }
        log.rateBack = stage->rate == 25;
        return log;
    }
};

}  // namespace

TEST_F(BossFight, EveryClassFightsWithItsScriptAndDies)
{
    // Each class's own attack (its state) shows up in the fight: the jump
    // kicks, the shoulder charge, the grab, the dash attack, the dive, the
    // blade fan, the command attack.
    struct Case {
        int type, own;
        bool jumps, summons, aurora, trail, blades;
    } cases[] = {
        {ETT_PELVADRUN, MSG_ATTACK_JA2, true, true, true, true, false},
        {ETT_ORDAVENK, MSG_ATTACK_S1, false, true, false, false, false},
        {ETT_DRAVIK, MSG_ATTACK_JA2, true, true, false, true, false},
        {ETT_TESSALO, MSG_ATTACK_S2, false, true, false, false, false},
        {ETT_TOSKAREL, MSG_ATTACK_DA, false, true, true, true, false},
        {ETT_KORRIN, MSG_ATTACK_JA1, true, true, true, true, false},
        {ETT_QUEN, MSG_ATTACK_S2, false, false, true, true, true},
        {ETT_BOSS_BRASK, MSG_ATTACK_DA, true, false, false, true, false},
        {ETT_BOSS_VELMARON, MSG_ATTACK_CA, true, false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        StdSrand(12345);
        SFightLog log = Fight(c.type, 6000, 70, 5000);
        EXPECT_TRUE(log.gone) << log.steps << " steps";
        EXPECT_TRUE(log.walked);
        EXPECT_EQ(log.jumped, c.jumps);
        EXPECT_TRUE(log.attacks.count(c.own));
        EXPECT_TRUE(log.guarded);
        EXPECT_EQ(log.minions > 0, c.summons) << log.minions;
        EXPECT_EQ(log.aurora, c.aurora);
        EXPECT_EQ(log.trail, c.trail);
        EXPECT_EQ(log.blades > 0, c.blades) << log.blades;
        EXPECT_TRUE(log.died);
        EXPECT_EQ(log.aiOnWhileHurt, 0);
        EXPECT_TRUE(log.rateBack);
        Clear();
    }
}

// The same seed (the clock the boss seeds from) and the same hero: the same
// fight, step for step; another seed, another fight.
TEST_F(BossFight, AFightReplaysFromTheSameSeed)
{
    auto run = [&](uint32_t ms) {
        clock->Set(ms);
        g_nRandSeed = 1;
        SFightLog log = Fight(27, 1500, 100, 1500);
        Clear();
        return log.trace;
    };
    const auto first = run(5000);
    ASSERT_EQ(first.size(), 1500u);
    EXPECT_TRUE(first == run(5000));
    EXPECT_FALSE(first == run(5001));
}

// Korrin with each of its shipped scripts: a strike it throws standing
// (after standing still or walking) only lands, while a strike thrown as it
// comes in from a run (its "Move-D" the last move before the strike) knocks
// the hero down.  Both kinds come in every fight.
TEST_F(BossFight, KorrinKnocksDownOnlyWithTheStrikesOfItsRuns)
{
    struct SStrike {
        bool ran;                    // the last move before it was a run
        std::vector<int32_t> blows;  // what the hero took meanwhile
    };
    // Scripts 1 to 4: by difficulty, one more with two players.
    const std::pair<int, bool> scripts[] = {{0, true}, {1, true}, {2, true}, {2, false}};
    for (const auto& [difficulty, onePlayer] : scripts) {
        SCOPED_TRACE("Korrin" + std::to_string(difficulty + (onePlayer ? 1 : 2)));
        stage->difficulty = difficulty;
        stage->onePlayer = onePlayer;
        std::vector<SStrike> strikes;
        uint16_t lastMove = ACT_Stand;
        bool striking = false;
        size_t seen = 0;
        StdSrand(12345);
        Fight(ETT_KORRIN, 4000, 100, 4000, [&](CIEBoss* k, CTirelessHero* h) {
            const int s = k->m_nState;
            if (s == MSG_STAND && (k->m_Ani.m_nAction == ACT_MoveN || k->m_Ani.m_nAction == ACT_MoveD))
                lastMove = k->m_Ani.m_nAction;
            if (s == MSG_ATTACK_N1 && !striking) {
                strikes.push_back({lastMove == ACT_MoveD, {}});
                lastMove = ACT_Stand;
            }
            if (s == MSG_ATTACK_N1)
                strikes.back().blows.insert(strikes.back().blows.end(), h->blows.begin() + static_cast<long>(seen),
                                            h->blows.end());
            striking = s == MSG_ATTACK_N1;
            seen = h->blows.size();
            // After anything else (hurt, another attack) it starts afresh
            // from standing.
            if (s != MSG_STAND && s != MSG_ATTACK_N1)
                lastMove = ACT_Stand;
        });
        Clear();
        int standing = 0, running = 0;
        for (const SStrike& st : strikes) {
            if (st.blows.empty())
                continue;  // it missed
            const bool down = std::count(st.blows.begin(), st.blows.end(), MSG_DAMAGE_D) > 0;
            EXPECT_EQ(down, st.ran) << (st.ran ? "running" : "standing") << " strike " << (&st - strikes.data());
            (st.ran ? running : standing) += 1;
        }
        EXPECT_GE(standing, 3);
        EXPECT_GE(running, 3);
    }
}

// Quen with each of its shipped scripts keeps its distance and throws, but
// a hero who hangs back on its line out of reach is not left there: it
// runs past him to his far side, where the fight goes on.
TEST_F(BossFight, QuenRunsPastAHeroWhoHangsBack)
{
    const std::pair<int, bool> scripts[] = {{0, true}, {1, true}, {2, true}, {2, false}};
    for (const auto& [difficulty, onePlayer] : scripts) {
        SCOPED_TRACE("Quen" + std::to_string(difficulty + (onePlayer ? 1 : 2)));
        stage->difficulty = difficulty;
        stage->onePlayer = onePlayer;
        StdSrand(12345);
        CIEBoss* q = SpawnBoss(ETT_QUEN, 300, 420, 1);
        ASSERT_NE(q, nullptr);
        auto* h = static_cast<CTirelessHero*>(em->CreateEntity(&CTirelessHero::classCTirelessHero, 0));
        ASSERT_NE(h, nullptr);
        h->SetType(HERO);
        h->m_fX = 700;
        h->m_fY = h->m_fFloorY = 420;
        h->m_Param.m_nHP = h->m_nMaxHP = 1000;
        g_rcCamera = {200, 0, 840, 480};
        int steps = 0;
        for (; steps < 2000 && q->m_fX < h->m_fX; ++steps)
            Frame();
        EXPECT_LT(steps, 2000) << "Quen stayed at x " << q->m_fX;
        Clear();
    }
}
