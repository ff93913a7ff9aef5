#pragma once
// A started shell on the in-memory devices and the virtual clock.
#include <gtest/gtest.h>

#include "core/CMemory.h"
#include "game/CGGameManager.h"
#include "game/CGMissionCfg.h"
#include "game/CGameProc.h"
#include "game/CMemoryDevices.h"
#include "platform/MessageBox.h"
#include "platform/Platform.h"
#include "platform/VirtualClock.h"

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::Platform::Force(plat::Backend::Headless);
        plat::MessageBoxService::ClearRecord();
        g_Memory.Init();
        dev = &MemoryDevices();
        *dev = CMemoryDevices();
        SetShellDevices(nullptr);
        delete g_pGameManager;
        delete g_pMissionCfg;
        ASSERT_NE(new CGGameManager, nullptr);
        ASSERT_NE(new CGMissionCfg, nullptr);
        g_pGameManager->Init();
        g_GameProc.SetScreenMode(true);
    }
    void TearDown() override { g_GameProc.ReleaseProcess(); }

    plat::ScopedVirtualClock clock;
    CMemoryDevices* dev = nullptr;
};
