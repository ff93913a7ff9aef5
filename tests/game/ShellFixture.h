#pragma once
// A started shell on the in-memory devices and the virtual clock.
#include <gtest/gtest.h>

#include "core/CMemory.h"
#include "core/GamePackFiles.h"
#include "display/CGMessage.h"
#include "entities/CGEntityManager.h"
#include "game/CGGameManager.h"
#include "game/CGMissionCfg.h"
#include "game/CGameProc.h"
#include "game/CMemoryDevices.h"
#include "platform/dialog/MessageBox.h"
#include "platform/dialog/Platform.h"
#include "platform/host/VirtualClock.h"
#include "sprites/CGSprManager.h"

class CGEvent;
// A stage-event maker for tests that drive a stage without its script.
inline CGEvent* NoStageScript(int) { return nullptr; }

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::Platform::Force(plat::Backend::Headless);
        plat::MessageBoxService::ClearRecord();
        CGSprManager::ForgetReports();  // each test is a run of its own
        g_Memory.Init();
        dev = &MemoryDevices();
        *dev = CMemoryDevices();
        SetShellDevices(nullptr);
        ASSERT_NE(new CGGameManager, nullptr);
        ASSERT_NE(new CGMissionCfg, nullptr);
        g_pGameManager->Init();
        g_GameProc.SetScreenMode(true);
    }
    // Everything made in the arenas goes before the next test makes them anew.
    void TearDown() override
    {
        g_GameProc.ReleaseProcess();
        delete g_pSprManager;
        delete g_pEntityManager;
        delete g_pMissionCfg;
        delete g_pGameManager;
    }

    // A stage's services over a pack: the pack installed (the one before
    // is returned), the sprite and entity managers made, the queued input
    // events dropped.
    static IFileManager* MakeStageServices(IFileManager* pack)
    {
        IFileManager* before = g_pPackFile;
        g_pPackFile = pack;
        EXPECT_NE(new CGSprManager, nullptr);
        g_pSprManager->ResetSprList();
        g_pSprManager->Init();
        EXPECT_NE(new CGEntityManager, nullptr);
        g_Message.ClearEvents();
        return before;
    }
    // Idle steps of one logic step each.
    void Steps(int n)
    {
        for (int i = 0; i < n; ++i) {
            g_GameProc.OnIdle();
            clock->Advance(40);
        }
    }
    // A key press as the window procedure queues it.
    static void PostKey(int scan)
    {
        SInputEvent e;
        e.byKind = IE_KEYBOARD;
        e.wCode = 1;
        e.nValue = scan;
        g_Message.PostEvent(e);
    }

    plat::ScopedVirtualClock clock;
    CMemoryDevices* dev = nullptr;
};
