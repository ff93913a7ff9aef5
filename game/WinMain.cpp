#include "game/WinMain.h"

#include <iterator>

#include "core/CClassRegistry.h"
#include "display/CGMessage.h"
#include "display/CScreen.h"
#include "game/CEngineDevices.h"
#include "game/CGGameManager.h"
#include "game/CGameProc.h"
#include "platform/Accelerators.h"
#include "platform/InstanceLock.h"
#include "platform/MediaVersion.h"
#include "platform/MessageBox.h"
#include "platform/MessageQueue.h"
#include "platform/HostPath.h"
#include "platform/Window.h"

namespace {

constexpr const char* kTitle = "Tavu";

// The accelerator table: Alt+Enter becomes a command the window ignores, so
// it never reaches the game as Enter.
constexpr uint8_t SCAN_RETURN = 0x1C;
constexpr plat::Accel kAccelerators[] = {{plat::FALT, SCAN_RETURN, IDM_ALT_ENTER}};

SClassRecord* FindScene(const char* name)
{
    for (int i = 0; SClassRecord* r = GetClassAt(i); ++i)
        if (std::string(r->szClassName) == name)
            return r;
    return nullptr;
}

void OnCreated(plat::WindowHandle hwnd) { g_GameProc.SetHwnd(hwnd); }
void OnClose() { g_GameProc.ChangeProcess(FindScene("CPQuit")); }
void OnSetActive(bool active)
{
    if (g_pGameManager != nullptr)
        g_pGameManager->m_bActive = active ? 1 : 0;
}

}  // namespace

void InstallMessageHooks()
{
    SMessageHooks hooks;
    hooks.pfnCreated = &OnCreated;
    hooks.pfnClose = &OnClose;
    hooks.pfnSetActive = &OnSetActive;
    CGMessage::SetHooks(hooks);
}

bool CheckMediaVersion()
{
    uint32_t version = 0, revision = 0;
    switch (plat::MediaVersion::Query(version, revision)) {
    case plat::MediaVersion::Status::NoLibrary:
        plat::MessageBox(nullptr, "dsetup.dll 화일을 찾을수 없습니다.", kTitle, plat::MB_OK);
        return false;
    case plat::MediaVersion::Status::NoVersion:
        plat::MessageBox(nullptr, "다이렉트X 버젼을 찾을수 없습니다.", kTitle, plat::MB_OK);
        return false;
    case plat::MediaVersion::Status::Ok:
        break;
    }
    if (version == 0) {
        plat::MessageBox(nullptr, "다이렉트X 버젼을 찾을수 없습니다.", kTitle, plat::MB_OK);
        return false;
    }
    if (version < plat::MediaVersion::kSupported) {
        plat::MessageBox(nullptr, "다이렉트X 7.0 이상 버전을 먼저 설치하세요.", kTitle, plat::MB_OK);
        return false;
    }
    return true;
}

bool MessageLoopStep(int& code)
{
    if (!plat::MessageQueue::Peek(nullptr, false)) {
        g_GameProc.OnIdle();
        return true;
    }
    plat::Msg msg;
    if (!plat::MessageQueue::Get(msg)) {
        code = static_cast<int>(msg.wParam);
        return false;
    }
    if (!plat::Accelerators::Translate(g_GameProc.GetHwnd(), kAccelerators, std::size(kAccelerators), msg))
        plat::MessageQueue::Dispatch(msg);
    return true;
}

plat::LResult WndProc(plat::WindowHandle hwnd, uint32_t message, plat::WParam wParam, plat::LParam lParam)
{
    if (g_pMessage != nullptr && g_pMessage->WndProc(hwnd, message, wParam, lParam) != 0)
        return 0;
    return plat::Window::DefWindowProc(hwnd, message, wParam, lParam);
}

bool CreateMainWindow()
{
    // The blitters' clip rectangle is set by the sprite manager's reset.
    const plat::Rect desk = plat::Window::DesktopRect();
    const int dw = desk.right - desk.left, dh = desk.bottom - desk.top;
    const int x = dw > 640 ? dw / 2 - 320 : 0;
    const int y = dh > 480 ? dh / 2 - 240 : 0;
    const plat::Rect outer = plat::Window::AdjustWindowRect({0, 0, 640, 480}, plat::WS_CAPTION);
    plat::WindowHandle hwnd = plat::Window::Create(kTitle, plat::WS_CAPTION, x, y, outer.right - outer.left,
                                                   outer.bottom - outer.top, &WndProc);
    if (hwnd == nullptr)
        return false;
    g_GameProc.SetHwnd(hwnd);
    plat::MessageBoxService::SetDefaultOwner(hwnd);
    plat::Window::Show(hwnd);
    return true;
}

int WinMain(int argc, char** argv)
{
    // A second instance leaves at once and silently.
    plat::InstanceLock lock;
    if (!lock.Acquire(INSTANCE_NAME))
        return 0;
    if (!CheckMediaVersion())
        return 0;

    CGGameManager::SetCommandLine(plat::HostPath::ProgramFolder() + "Tavu", argc > 1 ? argv[1] : "");
    InstallMessageHooks();
    SetShellDevices(&EngineDevices());

    if (!CreateMainWindow())
        return 0;
    g_Screen.SetWindow(g_GameProc.GetHwnd());
    g_GameProc.Init();
    CGameProc::SetFirstProcess(FindScene("CPLoad"));
    g_GameProc.Start();

    int code = 0;
    while (MessageLoopStep(code)) {
    }
    // Leaving: the music thread is stopped and joined and the effect device
    // released before any static object goes.
    ShellDevices()->ShutdownSound();
    return code;
}
