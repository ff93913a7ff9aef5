/*
 * A fixture for the display tests that forces the headless backend and clears the pixel and
 * capture variables and screen injections. It restores the global engine's mode, clears the box
 * record and creates a captioned 640×480 window; TearDown undoes the same state. Probe reports the
 * 16-bit format in use, and Boxes counts recorded boxes by exact text.
 */
#pragma once
// The display engine on a headless main window.
#include <gtest/gtest.h>

#include <cstdlib>

#include "display/CDisplayEngine.h"
#include "platform/dialog/MessageBox.h"
#include "platform/dialog/Platform.h"
#include "platform/host/VirtualClock.h"
#include "platform/window/DibSection.h"
#include "platform/window/ScreenDevice.h"
#include "platform/window/ScreenOutput.h"
#include "platform/window/Window.h"

class DisplayFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::Platform::Force(plat::Backend::Headless);
        unsetenv("TAVU_PIXEL");
        unsetenv("TAVU_CAPTURE");
        unsetenv("TAVU_CAPTURE_EVERY");
        plat::ScreenDevice::ClearInjections();
        // g_DisplayEngine is global, so any mode left by an earlier test is released before this
        // one starts.
        g_DisplayEngine.RestoreDisplayMode();
        g_DisplayEngine.FlushText();
        g_DisplayEngine.SetBrightness(5, 2);
        plat::MessageBoxService::ClearRecord();
        hwnd = plat::Window::Create("display", plat::WS_CAPTION | plat::WS_SYSMENU, 0, 0, 640, 480, nullptr);
        ASSERT_NE(hwnd, nullptr);
    }
    void TearDown() override
    {
        g_DisplayEngine.RestoreDisplayMode();
        g_DisplayEngine.FlushText();
        plat::ScreenDevice::ClearInjections();
        plat::Window::Destroy(hwnd);
        unsetenv("TAVU_PIXEL");
    }
    // The 565/555 probe the game runs after every 16-bit mode set.
    uint16_t Probe()
    {
        // The device context is released before Lock, and the first 16-bit pixel is read only
        // while locked; a failed Lock returns 0.
        plat::DeviceContext* dc = g_DisplayEngine.GetSurfaceDC();
        EXPECT_NE(dc, nullptr);
        if (dc != nullptr)
            dc->SetPixel(0, 0, 0xFFFFFF);
        g_DisplayEngine.ReleaseSurfaceDC(dc);
        uint16_t p = 0;
        if (g_DisplayEngine.Lock()) {
            p = *static_cast<uint16_t*>(g_DisplayEngine.GetMemoryPtr()->pBits);
            g_DisplayEngine.Unlock();
        }
        return p;
    }
    size_t Boxes(const char* text)
    {
        size_t n = 0;
        for (const auto& r : plat::MessageBoxService::Record())
            n += r.text == text;
        return n;
    }

    // Each test runs on a virtual clock starting at 1000 ms.
    plat::ScopedVirtualClock clock{1000};
    plat::WindowHandle hwnd = nullptr;
};
