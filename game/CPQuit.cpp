#include "game/CPQuit.h"

#include "game/CGameProc.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Window.h"

IMPLEMENT_RTCLASS(CPQuit, CProcess)

void CPQuit::Act()
{
    // Every step until the window is gone; its destroy handler posts the
    // quit message that ends the loop.
    plat::WindowHandle hwnd = g_GameProc.GetHwnd();
    if (hwnd != nullptr && plat::Window::IsWindow(hwnd))
        plat::MessageQueue::PostMessage(hwnd, plat::WM_DESTROY, 0, 0);
}
