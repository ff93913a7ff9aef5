#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Keys.h"
#include "ShellFixture.h"
#include "ai/StdRandom.h"
#include "core/CMemory.h"
#include "display/CGMessage.h"
#include "entities/CGEntityManager.h"
#include "entities/EntityTypes.h"
#include "entities/heroes/CIUShow.h"
#include "game/CPCharacter.h"
#include "game/CPMainPage.h"
#include "game/CPWorldSelect.h"
#include "game/GamePacks.h"
#include "sprites/ActionName.h"
#include "sprites/CGSprManager.h"
#include "tests/entities/TestStage.h"
#include "tools/lib/pack/CBytesFileManager.h"
#include "tools/lib/sprites/CSelectSprites.h"
#include "tools/lib/sprites/CTestFighterSet.h"

namespace {

constexpr int P0 = 0, P1 = 2;  // command codes of the two players

class CharacterSelect : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        pack.Put("SPR\\EIF\\Select.spr", CSelectSprites::Select());
        CTestFighterSet hero;
        hero.attackSeqs = 6;  // the six combo steps, and both jump attacks
        pack.Put("Spr\\hero.spr", hero.Build());
        savedPack = g_pPackFile;
        g_pPackFile = &pack;
        ASSERT_NE(new CGSprManager, nullptr);
        g_pSprManager->ResetSprList();
        // The hero sets are resident: their tables outlive the scene change.
        g_pSprManager->SetTableMemory(&g_SprMemory);
        for (uint32_t type : {1u, 2u})
            g_pSprManager->LoadSpr(g_pSprManager->SetOf(type), "Spr\\hero.spr");
        g_pSprManager->SetTableMemory(&g_SceneMemory);
        g_Message.ClearEvents();
    }
    void TearDown() override
    {
        ShellTest::TearDown();
        g_pPackFile = savedPack;
    }
    CPCharacter* Start(bool onePlayer)
    {
        g_pMissionCfg->m_bOnePlayer = onePlayer ? 1 : 0;
        g_pMissionCfg->m_Player[0].m_nType = g_pMissionCfg->m_Player[1].m_nType = 0;
        g_GameProc.ChangeProcess(&CPCharacter::classCPCharacter);
        Steps(1);
        return static_cast<CPCharacter*>(g_GameProc.GetProcess());
    }
    static void PostCommand(int code, int button)
    {
        SInputEvent e;
        e.byKind = IE_COMMAND;
        e.wCode = static_cast<uint16_t>(code);
        e.nValue = button;
        g_Message.PostEvent(e);
    }
    // Steps until the scene asks for the next one (at most n).
    int StepsToLeave(int n)
    {
        int i = 0;
        for (; i < n && g_GameProc.GetNextProcess() == nullptr; ++i)
            Steps(1);
        return i;
    }
    int Count(int effect) const
    {
        return static_cast<int>(std::count(dev->m_Effects.begin(), dev->m_Effects.end(), effect));
    }

    CBytesFileManager pack;
    IFileManager* savedPack = nullptr;
};

TEST_F(CharacterSelect, TheFirstPlayerChoosesAndConfirmsTheHeroes)
{
    struct Case {
        const char* name;
        bool onePlayer;
        std::vector<std::pair<int, int>> commands;  // player code, button; Enter when the button is -1
        int choice;
        int type[2];      // the heroes the players get
        int panel[2];     // panel sequences once decided
        int marker[2];    // marker sequences once decided
        int sounds[2];    // how often sounds 6 and 15 played
        bool unattended;  // nobody confirms: the scene does
    };
    const Case cases[] = {
        {"one player, nothing pressed", true, {}, 0, {ETT_BRASK, 0}, {1, 4}, {1, 2}, {1, 0}, true},
        {"one player, right, Enter",
         true,
         {{P0, BTN_RIGHT}, {P0, -1}},
         1,
         {ETT_VELMARON, 0},
         {4, 1},
         {0, 3},
         {0, 1},
         false},
        {"one player, right, left, B",
         true,
         {{P0, BTN_RIGHT}, {P0, BTN_LEFT}, {P0, BTN_B}},
         0,
         {ETT_BRASK, 0},
         {1, 4},
         {1, 2},
         {1, 0},
         false},
        {"two players, right, A",
         false,
         {{P0, BTN_RIGHT}, {P0, BTN_A}},
         1,
         {ETT_VELMARON, ETT_BRASK},
         {3, 1},
         {1, 3},
         {1, 1},
         false},
        {"two players, the second cannot choose",
         false,
         {{P1, BTN_RIGHT}, {P1, BTN_A}, {P0, BTN_A}},
         0,
         {ETT_BRASK, ETT_VELMARON},
         {1, 3},
         {1, 3},
         {1, 1},
         false},
        {"two players, the second cannot confirm",
         false,
         {{P1, BTN_B}},
         0,
         {ETT_BRASK, ETT_VELMARON},
         {1, 3},
         {1, 3},
         {1, 1},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dev->m_Effects.clear();
        CPCharacter* s = Start(c.onePlayer);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(dev->m_Music.back(), "Bgm\\B-4.mp3");
        // The figures: the left one facing right, in a two-player game the
        // right one facing left.
        ASSERT_NE(s->m_pShow[0], nullptr);
        EXPECT_FLOAT_EQ(s->m_pShow[0]->m_fZ, 95.0f);
        EXPECT_EQ(s->m_pShow[0]->m_Ani.m_bFlip, 1);
        EXPECT_EQ(s->m_pShow[1] != nullptr, !c.onePlayer);
        if (s->m_pShow[1] != nullptr) {
            EXPECT_EQ(s->m_pShow[1]->m_Ani.m_bFlip, 0);
        }
        EXPECT_EQ(s->m_Panel[0].m_nSeq, 0);
        EXPECT_EQ(s->m_Panel[1].m_nSeq, c.onePlayer ? 4 : 2);

        for (auto [code, button] : c.commands) {
            if (button < 0)
                PostKey(SCAN_ENTER);
            else
                PostCommand(code, button);
            Steps(1);
        }
        const int steps = 1 + static_cast<int>(c.commands.size()) + StepsToLeave(400);
        EXPECT_EQ(g_GameProc.GetNextProcess(), &CPWorldSelect::classCPWorldSelect);
        // Unattended, the choice is confirmed on the step after the 252nd;
        // the jump-out leaves on its 22nd step, the one after the key.
        EXPECT_EQ(steps, c.unattended ? 252 + 1 + 22 : static_cast<int>(1 + c.commands.size() + 22));
        EXPECT_EQ(s->m_nChoice, c.choice);
        EXPECT_EQ(s->m_bDecided, 1);
        for (int p = 0; p < 2; ++p) {
            EXPECT_EQ(g_pMissionCfg->m_Player[p].m_nType, c.type[p]) << "player " << p;
            EXPECT_EQ(s->m_Panel[p].m_nSeq, c.panel[p]) << "panel " << p;
            EXPECT_EQ(s->m_Marker[p].m_nSeq, c.marker[p]) << "marker " << p;
        }
        EXPECT_EQ(Count(6), c.sounds[0]);
        EXPECT_EQ(Count(15), c.sounds[1]);
        // In a one-player game only the chosen figure is left.
        if (c.onePlayer) {
            EXPECT_EQ(s->m_pShow[1 - c.choice], nullptr);
        }
        for (int side = 0; side < 2; ++side) {
            if (CIUShow* f = s->m_pShow[side]) {
                EXPECT_EQ(f->m_bChosen, 1) << "side " << side;
            }
        }
        g_GameProc.ReleaseProcess();
    }
}

TEST_F(CharacterSelect, TheChosenFiguresJumpOutTowardsTheMiddle)
{
    CPCharacter* s = Start(false);
    PostCommand(P0, BTN_A);
    Steps(1);  // the key, and the choice is confirmed at once
    ASSERT_EQ(s->m_nState, CPCharacter::ST_LEAVING);
    CIUShow* f[2] = {s->m_pShow[0], s->m_pShow[1]};
    for (CIUShow* one : f) {
        ASSERT_NE(one, nullptr);
        EXPECT_EQ(one->m_Ani.m_nAction, ACT_JumpM);
        EXPECT_FLOAT_EQ(one->m_fY, 457.0f);
    }
    const float x0[2] = {f[0]->m_fX, f[1]->m_fX};
    float highest = 457;
    for (int counter = 1; counter <= 21; ++counter) {
        Steps(1);
        SCOPED_TRACE(counter);
        EXPECT_EQ(g_GameProc.GetNextProcess(), nullptr);
        EXPECT_FLOAT_EQ(f[0]->m_fX, x0[0] + 7.0f * static_cast<float>(counter));
        EXPECT_FLOAT_EQ(f[1]->m_fX, x0[1] - 7.0f * static_cast<float>(counter));
        highest = std::min(highest, f[0]->m_fY);
        const uint16_t want = counter < 10 ? ACT_JumpM : ACT_AttackJA2;
        EXPECT_EQ(f[0]->m_Ani.m_nAction, want);
        if (counter == 10 || counter == 16) {
            EXPECT_EQ(f[1]->m_Ani.m_nSeq, 0);
        }
        if (counter == 17) {
            EXPECT_EQ(f[1]->m_Ani.m_nSeq, 1);
        }
    }
    // Up by (counter - 20) / 2 a step, rounded towards zero: 2 x (9 + 8 +
    // ... + 1) pixels up, none down before the scene leaves.
    EXPECT_FLOAT_EQ(highest, 457.0f - 90.0f);
    EXPECT_FLOAT_EQ(f[1]->m_fY, 457.0f - 90.0f);
    Steps(1);
    EXPECT_EQ(g_GameProc.GetNextProcess(), &CPWorldSelect::classCPWorldSelect);
}

// Choosing a side again starts its figure anew; the old one is gone, so the
// scene's arena does not fill up however often a side is pressed.
TEST_F(CharacterSelect, ChoosingASideAgainReplacesItsFigure)
{
    PostCommand(P0, BTN_RIGHT);  // queued before the scene: dropped
    CPCharacter* s = Start(true);
    ASSERT_NE(s->m_pShow[0], nullptr);
    EXPECT_EQ(s->m_pShow[1], nullptr);
    EXPECT_EQ(s->m_nChoice, CPCharacter::LEFT);
    StdSrand(3);  // the figures' moves
    Steps(40);    // the figure has moved on in its moves
    const CSprAni before = s->m_pShow[0]->m_Ani;
    EXPECT_FALSE(before.m_nAction == ACT_AttackN1 && before.m_nSeq == 0 && before.m_nFrame == 0);
    PostCommand(P0, BTN_LEFT);
    Steps(1);
    const uint32_t used = g_SceneMemory.MMYInfo.m_dwCurrentUsed;
    ASSERT_NE(s->m_pShow[0], nullptr);
    EXPECT_EQ(s->m_pShow[1], nullptr);
    EXPECT_EQ(s->m_pShow[0]->m_Ani.m_nAction, ACT_AttackN1);
    EXPECT_EQ(s->m_pShow[0]->m_Ani.m_nSeq, 0);
    EXPECT_EQ(s->m_pShow[0]->m_nMoreSeqs, 0);
    for (int round = 0; round < 5; ++round) {
        for (int i = 0; i < 40; ++i)
            PostCommand(P0, round % 2 == 0 ? BTN_LEFT : BTN_RIGHT);
        Steps(1);
        EXPECT_EQ(g_SceneMemory.MMYInfo.m_dwCurrentUsed, used) << "round " << round;
    }
    // The last presses were left: only the left figure stands.
    EXPECT_NE(s->m_pShow[0], nullptr);
    EXPECT_EQ(s->m_pShow[1], nullptr);
    EXPECT_EQ(Count(46), 1 + 5 * 40);
    g_GameProc.ReleaseProcess();
}

TEST_F(CharacterSelect, EscapeLeadsToTheTitleInEveryState)
{
    struct Case {
        const char* name;
        int confirmedSteps;  // steps of the jump-out before Esc; -1: while choosing
        SClassRecord* next;
    };
    const Case cases[] = {
        {"while choosing", -1, &CPMainPage::classCPMainPage},
        {"during the jump-out", 5, &CPMainPage::classCPMainPage},
        // On the step that leaves for the chapters, the later request wins.
        {"on the jump-out's last step", 21, &CPWorldSelect::classCPWorldSelect},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPCharacter* s = Start(true);
        if (c.confirmedSteps >= 0) {
            PostCommand(P0, BTN_A);
            Steps(1 + c.confirmedSteps);
            ASSERT_EQ(s->m_nState, CPCharacter::ST_LEAVING);
            ASSERT_EQ(g_GameProc.GetNextProcess(), nullptr);
        }
        PostKey(SCAN_ESCAPE);
        Steps(1);
        EXPECT_EQ(g_GameProc.GetNextProcess(), c.next);
        if (c.confirmedSteps < 0) {
            EXPECT_EQ(s->m_nState, CPCharacter::ST_CHOOSING);
        }
        g_GameProc.ReleaseProcess();
    }
}

// The figures live outside every stage: a stage and an entity table left
// standing are not touched while figures are made, step, draw and go.
TEST_F(CharacterSelect, TheFiguresTouchNoStageListOrEntityTable)
{
    CPCharacter* s = Start(true);
    ASSERT_NE(s, nullptr);
    // Made after the scene change, which empties the arenas they use.
    CTestStage stage;
    auto* em = new CGEntityManager;
    ASSERT_NE(em, nullptr);
    em->Init();
    CIEntity* kept = em->CreateEntity(&CIUShow::classCIUShow, 0);
    ASSERT_NE(kept, nullptr);
    const HENTITY keptId = kept->m_nId;
    const uint32_t live = em->ActiveCount();

    PostCommand(P0, BTN_RIGHT);  // the left figure goes, a right one is made
    Steps(5);
    PostCommand(P0, BTN_LEFT);
    PostCommand(P0, BTN_A);
    StepsToLeave(100);
    ASSERT_EQ(g_GameProc.GetNextProcess(), &CPWorldSelect::classCPWorldSelect);
    ASSERT_NE(s->m_pShow[0], nullptr);
    EXPECT_EQ(s->m_pShow[0]->m_pListNode, nullptr);
    EXPECT_EQ(s->m_pShow[0]->m_pDepthNode, nullptr);
    g_GameProc.ReleaseProcess();

    EXPECT_EQ(g_pStage, &stage);
    for (const CHandleList* l : {&stage.m_PlayerList, &stage.m_EnemyList, &stage.m_WeaponList, &stage.m_ItemList,
                                 &stage.m_EffectList, &stage.m_OrnamentList})
        EXPECT_EQ(l->Count(), 0u);
    for (const CHandleList& bucket : stage.m_DepthList)
        EXPECT_EQ(bucket.Count(), 0u);
    EXPECT_TRUE(stage.sounds.empty());
    EXPECT_TRUE(stage.toInterface.empty());
    EXPECT_EQ(em->ActiveCount(), live);
    EXPECT_EQ(em->DeleteCount(), 0u);
    EXPECT_EQ(em->GetEntity(keptId), kept);
}

}  // namespace
