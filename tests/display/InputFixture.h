/*
 * A fixture for the input tests that resets scripted input, step limits, the joystick, the message
 * queue, held keys, keyboard failure injections, g_Message, g_InputState and the CGMessage
 * statics. It then opens a window whose procedure routes through g_pMessage. The messages from
 * showing it are dispatched and their events discarded, so each test starts with an empty event
 * queue. Key feeds a host key event through InputTranslator and dispatches at once, and Drain
 * empties g_Message's events into a vector.
 */
#pragma once
// A headless main window whose procedure is the game's: every message goes
// to g_Message, and the default processing follows when it answers 0.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "display/CGMessage.h"
#include "display/SInputState.h"
#include "platform/dialog/MessageBox.h"
#include "platform/dialog/Platform.h"
#include "platform/host/VirtualClock.h"
#include "platform/window/InputTranslator.h"
#include "platform/window/Joystick.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/ScriptedInput.h"
#include "platform/window/StepLimit.h"
#include "platform/window/Window.h"

class InputFixture : public ::testing::Test {
protected:
    static plat::LResult GameWndProc(plat::WindowHandle h, uint32_t m, plat::WParam wp, plat::LParam lp)
    {
        if (g_pMessage->WndProc(h, m, wp, lp) != 0)
            return 0;
        return plat::Window::DefWindowProc(h, m, wp, lp);
    }

    void SetUp() override
    {
        plat::Platform::Force(plat::Backend::Headless);
        unsetenv("TAVU_INPUT");
        unsetenv("TAVU_MAX_STEPS");
        plat::ScriptedInput::Reset();
        plat::ScriptedInput::Install({});
        plat::StepLimit::Reset();
        plat::Joystick::Reset();
        plat::MessageQueue::Clear();
        plat::InputTranslator::ReleaseAllKeys();
        plat::KeyboardDevice::ClearFailures();
        plat::MessageBoxService::ClearRecord();
        // GameWndProc calls through g_pMessage, so it must point at g_Message before the window is
        // created and starts getting messages.
        g_pMessage = &g_Message;
        g_Message.ClearEvents();
        g_Message.Release();
        g_InputState.Reset();
        CGMessage::s_nLastMoveX = CGMessage::s_nLastMoveY = 0;
        CGMessage::s_hFocusWnd = nullptr;
        CGMessage::SetHooks({});
        hwnd = plat::Window::Create("test", plat::WS_CAPTION, 0, 0, 640, 480, &GameWndProc);
        ASSERT_NE(hwnd, nullptr);
        plat::Window::Show(hwnd);
        // Showing the window posts messages; they are dispatched and the events they produce are
        // cleared.
        Dispatch();
        g_Message.ClearEvents();
    }
    void TearDown() override
    {
        g_Message.Release();
        if (plat::Window::IsWindow(hwnd))
            plat::Window::Destroy(hwnd);
        plat::MessageQueue::Clear();
        plat::Joystick::Reset();
        plat::KeyboardDevice::ClearFailures();
        CGMessage::SetHooks({});
    }
    // Dispatches every waiting message; answers how many there were.
    int Dispatch()
    {
        int n = 0;
        plat::Msg m;
        // The loop stops only when Peek finds nothing, so messages posted while dispatching are
        // also handled before it returns.
        while (plat::MessageQueue::Peek(&m, true)) {
            plat::MessageQueue::Dispatch(m);
            ++n;
        }
        return n;
    }
    void Key(const char* name, bool down, bool repeat = false)
    {
        plat::HostEvent e;
        e.kind = plat::HostEvent::Key;
        e.key = plat::InputTranslator::FindKeyByName(name)->hid;
        e.down = down;
        e.repeat = repeat;
        plat::InputTranslator::Deliver(e);
        // Dispatching here makes the key's effect visible to the test right after Key returns.
        Dispatch();
    }
    void Send(uint32_t msg, plat::WParam wp, plat::LParam lp) { plat::Window::Send(hwnd, msg, wp, lp); }
    std::vector<SInputEvent> Drain()
    {
        std::vector<SInputEvent> v;
        SInputEvent e;
        // GetEvent fills e each time, and an empty event marks the end of the queue.
        for (g_Message.GetEvent(&e); !e.IsEmpty(); g_Message.GetEvent(&e))
            v.push_back(e);
        return v;
    }

    // Each test runs on a virtual clock starting at 10000 ms.
    plat::ScopedVirtualClock clock{10000};
    plat::WindowHandle hwnd = nullptr;
};
