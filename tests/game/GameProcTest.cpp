#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "core/CClassRegistry.h"
#include "display/SurfaceOps.h"
#include "entities/CGEntityManager.h"
#include "entities/CIOrnament.h"
#include "entities/EntityTypes.h"
#include "game/CProcess.h"
#include "game/GamePacks.h"
#include "packfile/CNullFileManager.h"
#include "platform/host/Clock.h"
#include "platform/host/HostPath.h"
#include "platform/host/Module.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/WindowMessages.h"
#include "sprites/CGSprManager.h"
#include "sprites/CGSprManager555.h"
#include "tools/lib/art/CSprBuilder.h"
#include "tools/lib/pack/CBytesFileManager.h"

namespace {

std::vector<std::string> g_trace;

class CSceneA : public CProcess {
    DECLARE_RTCLASS(CSceneA)

public:
    bool Init() override
    {
        g_trace.push_back("A.init");
        // Something of the scene in the scene arena, to see it emptied.
        m_pScratch = g_SceneMemory.ReceiveSafe(4096);
        return true;
    }
    void Act() override
    {
        g_trace.push_back("A.act");
        if (switchInAct != nullptr)
            ChangeProcess(switchInAct);
    }
    void Draw(int) override { g_trace.push_back("A.draw"); }
    bool Exit() override
    {
        g_trace.push_back("A.exit");
        return true;
    }
    void* m_pScratch = nullptr;
    static SClassRecord* switchInAct;
};
SClassRecord* CSceneA::switchInAct = nullptr;
IMPLEMENT_RTCLASS(CSceneA, CProcess)

class CSceneB : public CProcess {
    DECLARE_RTCLASS(CSceneB)

public:
    bool Init() override
    {
        g_trace.push_back("B.init");
        return true;
    }
    void Act() override { g_trace.push_back("B.act"); }
    void Draw(int) override { g_trace.push_back("B.draw"); }
};
IMPLEMENT_RTCLASS(CSceneB, CProcess)

class GameProc : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        g_trace.clear();
        CSceneA::switchInAct = nullptr;
    }
    // Idle steps of the given length each.
    void Run(int steps, uint32_t ms)
    {
        for (int i = 0; i < steps; ++i) {
            g_GameProc.OnIdle();
            clock->Advance(ms);
        }
    }
    int Count(const char* what) const
    {
        int n = 0;
        for (auto& s : g_trace)
            n += s == what;
        return n;
    }
};

TEST_F(GameProc, OnlySceneRecordsAreAccepted)
{
    EXPECT_FALSE(g_GameProc.ChangeProcess(&CProcess::classCProcess));
    EXPECT_FALSE(g_GameProc.ChangeProcess(&CGGameManager::classCGGameManager));
    EXPECT_FALSE(g_GameProc.ChangeProcess(nullptr));
    EXPECT_EQ(g_GameProc.GetNextProcess(), nullptr);
    EXPECT_TRUE(CProcess::ChangeProcess(&CGGameManager::classCGGameManager));  // answers true anyway
    EXPECT_EQ(g_GameProc.GetNextProcess(), nullptr);

    EXPECT_TRUE(g_GameProc.ChangeProcess(&CSceneA::classCSceneA));
    EXPECT_FALSE(g_GameProc.ChangeProcess(&CGGameManager::classCGGameManager));
    EXPECT_EQ(g_GameProc.GetNextProcess(), &CSceneA::classCSceneA);
    EXPECT_TRUE(g_GameProc.ChangeProcess(&CSceneB::classCSceneB));  // the later request wins
    Run(1, 1);
    EXPECT_EQ(g_trace.front(), "B.init");
    EXPECT_EQ(Count("A.init"), 0);
}

// TAVU_END_AFTER=SCENE: leaving that scene (and no other) posts WM_QUIT.
TEST_F(GameProc, EndAfterSceneQuitsWhenThatSceneLeaves)
{
    ::setenv("TAVU_END_AFTER", "CSceneA", 1);
    plat::MessageQueue::Clear();
    g_GameProc.ChangeProcess(&CSceneB::classCSceneB);
    Run(1, 1);
    g_GameProc.ChangeProcess(&CSceneA::classCSceneA);
    clock->Advance(40);
    Run(1, 1);
    plat::Msg m;
    EXPECT_FALSE(plat::MessageQueue::Peek(&m, false));  // B left: nothing
    g_GameProc.ChangeProcess(&CSceneB::classCSceneB);
    clock->Advance(40);
    Run(1, 1);
    ASSERT_TRUE(plat::MessageQueue::Peek(&m, true));
    EXPECT_EQ(m.message, plat::WM_QUIT);
    EXPECT_EQ(m.wParam, 0u);
    ::unsetenv("TAVU_END_AFTER");
}

TEST_F(GameProc, SwitchEmptiesArenasAndRebindsSceneTypes)
{
    g_GameProc.ChangeProcess(&CSceneA::classCSceneA);
    Run(1, 1);
    ASSERT_GT(g_SceneMemory.MMYInfo.m_dwCurrentUsed, 0u);
    const uint32_t blockBefore = g_BlockMemory.MMYInfo.m_dwCurrentUsed;
    RegisterType(&CGGameManager::classCGGameManager, 200, "ETT_X", false);
    CGSprManager spr;
    spr.MapSet(75, 69);
    spr.MapSet(200, 70);
    spr.MapSet(ETT_INTERFACE, 66);

    g_GameProc.ChangeProcess(&CSceneB::classCSceneB);
    clock->Advance(40);
    Run(1, 1);
    EXPECT_EQ((std::vector<std::string>{"A.init", "A.act", "A.draw", "A.exit", "B.init", "B.act", "B.draw"}), g_trace);
    EXPECT_EQ(g_SceneMemory.MMYInfo.m_dwCurrentUsed, 0u);
    EXPECT_EQ(g_NodeMemory.MMYInfo.m_dwCurrentUsed, 0u);
    // The old scene and its picture went back; the new one took the same.
    EXPECT_EQ(g_BlockMemory.MMYInfo.m_dwCurrentUsed, blockBefore);

    // Every scene type is an ornament again; the record keeps the last one.
    EXPECT_EQ(CIOrnament::classCIOrnament.nTypeId, 274);
    SClassRecord* r = GetClassByType(200);
    EXPECT_EQ(r, &CIOrnament::classCIOrnament);
    EXPECT_EQ(r->nTypeId, 200);
    EXPECT_EQ(GetClassByType(75), &CIOrnament::classCIOrnament);
    EXPECT_NE(GetClassByType(ETT_QUEN_WEAPON), &CIOrnament::classCIOrnament);
    // The old scene's sprite sets are gone; the resident ones stay.
    EXPECT_EQ(spr.SlotOf(75), 0u);
    EXPECT_EQ(spr.SlotOf(200), 0u);
    EXPECT_EQ(spr.SlotOf(ETT_INTERFACE), 66u);

    // A type 200 entity of the new scene is an ornament of type 200.
    CGEntityManager em;
    em.Init();
    CIEntity* e = em.CreateEntity(GetClassByType(200), 0);
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->IsKindOf(&CIOrnament::classCIOrnament));
    EXPECT_EQ(e->Type(), 200u);
    em.Exit();
}

TEST_F(GameProc, SceneAskingForASwitchIsNotDrawnAgain)
{
    CSceneA::switchInAct = &CSceneB::classCSceneB;
    g_GameProc.ChangeProcess(&CSceneA::classCSceneA);
    const int presents = dev->m_nPresents;
    Run(1, 40);
    EXPECT_EQ((std::vector<std::string>{"A.init", "A.act"}), g_trace);
    EXPECT_EQ(dev->m_nPresents, presents);  // nothing drawn, nothing presented
    g_trace.clear();
    Run(1, 40);  // Init and the first Act of the new scene in one step
    EXPECT_EQ((std::vector<std::string>{"A.exit", "B.init", "B.act", "B.draw"}), g_trace);
}

TEST_F(GameProc, PacingRunsTwentyFiveStepsASecondAndDropsLateOnes)
{
    g_GameProc.ChangeProcess(&CSceneB::classCSceneB);
    const int presents = dev->m_nPresents;
    Run(1000, 1);
    EXPECT_EQ(Count("B.act"), 25);
    EXPECT_EQ(Count("B.draw"), 1000);  // one frame per idle step
    EXPECT_EQ(dev->m_nPresents - presents, 1000);
    EXPECT_EQ(dev->m_nWaveActs, 25);
    EXPECT_EQ(dev->m_nLogicSteps, 25);

    // A stall of 130 ms gives one late step, not three.
    g_trace.clear();
    clock->Advance(130);
    Run(1, 1);
    EXPECT_EQ(Count("B.act"), 1);
    Run(5, 1);
    EXPECT_EQ(Count("B.act"), 1);

    // A dying boss slows the game to 18 steps a second.
    g_pGameManager->m_LogicTimer.SetFps(18);
    Run(60, 1);
    g_trace.clear();
    Run(1000, 1);
    EXPECT_GE(Count("B.act"), 17);
    EXPECT_LE(Count("B.act"), 18);
}

TEST_F(GameProc, InactiveWindowSleepsEveryStep)
{
    g_GameProc.ChangeProcess(&CSceneB::classCSceneB);
    g_pGameManager->m_bActive = 0;
    const uint32_t t0 = plat::Clock::TimeGetTime();
    Run(4, 0);
    EXPECT_EQ(plat::Clock::TimeGetTime() - t0, 200u);
}

TEST_F(GameProc, CanvasLockFailureStillPresents)
{
    g_GameProc.ChangeProcess(&CSceneB::classCSceneB);
    dev->FailLocks(true);
    const int presents = dev->m_nPresents;
    Run(3, 1);
    EXPECT_EQ(Count("B.draw"), 0);
    EXPECT_EQ(dev->m_nPresents - presents, 3);
    dev->FailLocks(false);
}

TEST_F(GameProc, PixelFormatProbeAndConditionalPictureConversion)
{
    ASSERT_NE(new CGSprManager, nullptr);
    g_pSprManager->MapSet(ETT_INTERFACE, 66);
    EXPECT_EQ(g_pMissionCfg->m_b565, 1);
    g_GameProc.ChangeProcess(&CSceneB::classCSceneB);
    Run(1, 1);
    CProcess* scene = g_GameProc.GetProcess();
    ASSERT_NE(scene, nullptr);
    uint16_t* pic = static_cast<uint16_t*>(scene->m_Image.pBits);
    pic[0] = 0x0020;  // 565: only the low green bit
    pic[1] = 0xF81F;
    scene->m_bImage565 = 1;

    g_GameProc.SetScreenMode(true);  // 565 again: nothing converted
    EXPECT_EQ(pic[0], 0x0020);

    dev->Set555(true);
    g_GameProc.SetScreenMode(true);
    EXPECT_EQ(g_pMissionCfg->m_b565, 0);
    ASSERT_NE(g_pSprManager, nullptr);
    EXPECT_TRUE(g_pSprManager->IsKindOf(&CGSprManager555::classCGSprManager555));
    EXPECT_EQ(g_pSprManager->SlotOf(66), 66u);  // kept its state
    const uint16_t once0 = pic[0], once1 = pic[1];
    EXPECT_EQ(once0, Convert565To555(0x0020));
    g_GameProc.SetScreenMode(true);  // 555 again: left alone
    EXPECT_EQ(pic[0], once0);
    EXPECT_EQ(pic[1], once1);

    dev->Set555(false);
    g_GameProc.SetScreenMode(true);
    EXPECT_EQ(pic[0], 0x0020);  // back exactly
    EXPECT_EQ(pic[1], 0xF81F);
    EXPECT_FALSE(g_pSprManager->IsKindOf(&CGSprManager555::classCGSprManager555));
    delete g_pSprManager;

    // A canvas that does not lock is taken as 565.
    dev->Set555(true);
    dev->FailLocks(true);
    g_GameProc.SetScreenMode(true);
    EXPECT_EQ(g_pMissionCfg->m_b565, 1);
    dev->FailLocks(false);
}

TEST_F(GameProc, StartTakesJoysticksAndAsksForTheFirstScene)
{
    g_pGameManager->m_KeyConfig[0].bKeyboard = 0;
    g_pGameManager->m_KeyConfig[1].bKeyboard = 0;
    CGameProc::SetFirstProcess(&CSceneA::classCSceneA);
    g_GameProc.Start();
    EXPECT_EQ(g_pGameManager->m_KeyConfig[0].bKeyboard, 1);
    EXPECT_EQ(g_pGameManager->m_KeyConfig[1].bKeyboard, 1);
    EXPECT_NE(g_pEntityManager, nullptr);
    EXPECT_EQ(g_GameProc.GetNextProcess(), &CSceneA::classCSceneA);

    // With joystick 2 only, the configuration stays as the settings made it.
    g_pGameManager->m_KeyConfig[1].bKeyboard = 0;
    dev->m_bJoystick[1] = true;
    g_GameProc.Start();
    EXPECT_EQ(g_pGameManager->m_bJoystick[0], 0);
    EXPECT_EQ(g_pGameManager->m_bJoystick[1], 1);
    EXPECT_EQ(g_pGameManager->m_KeyConfig[1].bKeyboard, 0);
    CGameProc::SetFirstProcess(nullptr);
}

// A scene that draws a picture of a resident set (an enemy's, say) whose
// rows turn out damaged only when the picture is first read.
class CSceneDrawsKnife : public CProcess {
    DECLARE_RTCLASS(CSceneDrawsKnife)

public:
    void Draw(int) override
    {
        if (g_pSprManager != nullptr)
            g_pSprManager->GetImage(g_pSprManager->SetOf(ETT_KNIFE_B), 0);
    }
};
IMPLEMENT_RTCLASS(CSceneDrawsKnife, CProcess)

// The idle step reports it: one box named after the file, however many
// frames draw it again.
TEST_F(GameProc, ResidentPictureDamagedAtDrawingIsReportedOnce)
{
    CSprBuilder b;
    CSprBuilder::Image img;
    img.width = img.height = 1;
    img.rows = {1, 50, 1, 0x1F, 0x00};  // one run that starts past the width
    b.AddImage(img);
    CSprBuilder::Anim anim;
    anim.name = "Stand";
    anim.seqs.push_back(CSprBuilder::ImageSeq({0}));
    b.anims.push_back(anim);
    CBytesFileManager pack;
    pack.Put("Spr\\Common Unit\\KnifeBE.spr", b.Build());
    IFileManager* before = MakeStageServices(&pack);
    ASSERT_NE(g_pSprManager->SetOf(ETT_KNIFE_B), nullptr);
    ASSERT_EQ(g_pSprManager->SetOf(ETT_KNIFE_B)->nImages, 1u);
    EXPECT_TRUE(plat::MessageBoxService::Record().empty());

    g_GameProc.ChangeProcess(&CSceneDrawsKnife::classCSceneDrawsKnife);
    Steps(5);
    const auto boxes = plat::MessageBoxService::Record();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Spr\\Common Unit\\KnifeBE.spr");
    EXPECT_EQ(boxes[0].text.rfind("파일읽기 실패! 파일이 손상 된듯하다. (", 0), 0u) << boxes[0].text;
    g_GameProc.ReleaseProcess();
    g_pPackFile = before;
}

// The start then ends, saying why (WinMain); until then every read fails.
TEST_F(GameProc, MissingPackLibraryFallsBackToFilesThatFail)
{
    // The test program's folder holds no pack library.
    g_GameProc.LoadPacks();
    EXPECT_TRUE(plat::MessageBoxService::Record().empty());
    const std::string library = plat::HostPath::ProgramFolder() + plat::Module::LibraryFileName("VekFileManager");
    EXPECT_EQ(g_GameProc.LibraryFailure().rfind("cannot use the pack library " + library + ": ", 0), 0u)
        << g_GameProc.LibraryFailure();
    EXPECT_TRUE(g_GameProc.PackFailure().empty());
    ASSERT_EQ(g_pPackFile, CNullFileManager::Instance());
    ASSERT_EQ(g_pMusicPackFile, CNullFileManager::Instance());
    EXPECT_EQ(g_pPackFile->OpenFile("Effect\\E-001.sss", 0x80000000u, 0), -1);
    uint32_t got = 77;
    char buf[4];
    EXPECT_EQ(g_pPackFile->ReadFile(1, buf, 4, &got), 0);
    EXPECT_EQ(got, 0u);
    EXPECT_EQ(g_pPackFile->GetFileSize(1, nullptr), 0u);
    EXPECT_EQ(g_pPackFile->SetFilePointer(1, 0, 0), -1);
    EXPECT_FALSE(g_pMusicPackFile->IsOpen());
}

}  // namespace
