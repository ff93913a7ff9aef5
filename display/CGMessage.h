#pragma once
// The message object: every window message of the main window reaches
// CGMessage::WndProc.  It answers the messages that steer the program and
// turns keyboard, mouse and joystick messages into input events (a queue of
// 50 the scenes drain) and into g_InputState.  Its second base is the
// keyboard device.
//
// The game shell, built on top of this, installs hooks for what the window
// procedure asks of it: the main window stored at creation, the quit scene
// requested on close, the window-active flag on activation.
#include <cstdint>

#include "core/CGObj.h"
#include "display/CKeyDevice.h"
#include "display/CMsgQueue.h"
#include "display/SInputEvent.h"
#include "platform/window/WindowMessages.h"

struct SMessageHooks {
    void (*pfnCreated)(plat::WindowHandle hWnd) = nullptr;  // WM_CREATE
    void (*pfnClose)() = nullptr;                           // WM_CLOSE: ask for the quit scene
    void (*pfnSetActive)(bool bActive) = nullptr;           // activation
};

// Menu and accelerator commands of the main window.
enum : uint16_t { IDM_ABOUT = 104, IDM_EXIT = 105, IDM_ALT_ENTER = 0x8003 };

class CGMessage : public CGObj, public CKeyDevice {
    DECLARE_RTCLASS(CGMessage)

public:
    CGMessage() = default;
    ~CGMessage() override = default;

    // Non-zero when the message is finished, 0 when the default processing
    // is to follow.
    plat::LResult WndProc(plat::WindowHandle hWnd, uint32_t uMsg, plat::WParam wParam, plat::LParam lParam);

    bool PostEvent(SInputEvent ev);
    // The oldest input event (empty when none); with bKeepCopy = 1 a copy
    // marked not fresh goes to the deferred queue.
    void GetEvent(SInputEvent* pOut, int nUnused = 0, int bKeepCopy = 0);
    void ClearEvents();
    // Posts a mouse event (withPointer) and a keyboard event of code 0, then
    // moves every deferred event back into the input queue.
    void RequeueEvents(uint8_t bWithPointer);
    bool PostFocusEvent();  // an IE_FOCUS event of code 2

    // Dispatches waiting window messages until none waits; false on WM_QUIT.
    bool PumpMessages();
    // Reads the pointer's position into the main window's client area and
    // treats it as a pointer move: the state record takes it, and a move
    // event is posted when it differs from the last move's position.
    void PollCursor();

    CMsgQueue& GetInputQueue() { return m_InputQueue; }
    CMsgQueue& GetDeferredQueue() { return m_DeferredQueue; }

    static void SetHooks(const SMessageHooks& hooks);
    // The letter of a scan code (Q..P, A..L, Z..M), else the default.
    static int ScanCodeToChar(int nScan, int nDefault);
    // The About box's dialog procedure: TRUE for WM_INITDIALOG; IDOK and
    // IDCANCEL end the dialog with that id (stored in *pEndId).
    static intptr_t AboutDlgProc(uint32_t uMsg, plat::WParam wParam, int* pEndId);

    // Program-wide values that go with the message object.
    static int s_nLastMoveX, s_nLastMoveY;
    static plat::WindowHandle s_hFocusWnd;

private:
    void OnKeyDown();
    void OnKeyUp();
    void OnMouse(plat::WindowHandle hWnd, uint32_t uMsg);
    void OnMouseMove(int x, int y);
    void OnLButtonUp(int x, int y, uint32_t flags);
    void OnRButtonUp(int x, int y, uint32_t flags);
    void OnActivate();
    void OnJoyMove(int nJoy);
    void OnJoyButton(int nJoy, bool bDown);

    CMsgQueue m_InputQueue;
    uint32_t m_uMsg = 0;
    plat::WParam m_wParam = 0;
    plat::LParam m_lParam = 0;
    CMsgQueue m_DeferredQueue;
};

extern CGMessage g_Message;
extern CGMessage* g_pMessage;
