/*
 * Turns window messages into input events. WndProc stores each message's wParam and lParam in
 * members, which the On handlers read. The handlers update the shared g_InputState (keys, buttons,
 * point, joystick bits) and post an SInputEvent into m_InputQueue. GetEvent pops events and can
 * keep a copy in m_DeferredQueue; RequeueEvents later posts a pointer event and a keyboard event
 * of code 0, then moves those copies back. Hooks set through SetHooks are called on creation,
 * closing and activation.
 */
#include "display/CGMessage.h"

#include "core/RuntimeClass.h"
#include "display/SInputState.h"
#include "platform/dialog/MessageBox.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Window.h"

IMPLEMENT_RTCLASS(CGMessage, CGObj)

CGMessage g_Message;
CGMessage* g_pMessage = nullptr;

int CGMessage::s_nLastMoveX = 0;
int CGMessage::s_nLastMoveY = 0;
plat::WindowHandle CGMessage::s_hFocusWnd = nullptr;

namespace {

SMessageHooks g_hooks;

SInputEvent MakeEvent(uint8_t kind, uint16_t code, int x = 0, int y = 0, uint32_t flags = 0, intptr_t value = 0)
{
    SInputEvent e;
    e.byKind = kind;
    e.wCode = code;
    e.nX = x;
    e.nY = y;
    e.dwFlags = flags;
    e.nValue = value;
    return e;
}

// A stick axis reported as 0..65535: 32 steps with a dead zone in the middle.
int StickValue(unsigned int pos)
{
    // Shifting by 11 maps 0..65535 to 0..31. Values 0..12 give -17..-5, 13..19 give 0, and 20..31
    // give 5..16; so 65535 gives 16 and 32768 gives 16 - 16 = 0.
    int v = static_cast<int>((pos & 0xFFFF) >> 11);
    if (v <= 12)
        return v - 17;
    if (v <= 19)
        return 0;
    return v - 15;
}

}  // namespace

// The hooks are copied by value, and a hook left null is skipped.
void CGMessage::SetHooks(const SMessageHooks& hooks) { g_hooks = hooks; }

plat::LResult CGMessage::WndProc(plat::WindowHandle hWnd, uint32_t uMsg, plat::WParam wParam, plat::LParam lParam)
{
    using namespace plat;
    // These are stored first because the handlers below read the message through these members,
    // not through arguments.
    m_uMsg = uMsg;
    m_wParam = wParam;
    m_lParam = lParam;
    switch (uMsg) {
    case WM_CREATE:
        if (g_hooks.pfnCreated != nullptr)
            g_hooks.pfnCreated(hWnd);
        return 0;
    case WM_DESTROY:
        MessageQueue::PostQuit(0);
        return 0;
    case WM_ACTIVATE:
        // Acquire runs on activation and on deactivation alike whenever HasDevice reports a
        // device.
        if (HasDevice())
            Acquire();
        OnActivate();
        return 0;
    case WM_CLOSE:
        if (g_hooks.pfnClose != nullptr)
            g_hooks.pfnClose();
        return 0;
    // The system cursor is hidden each time the window is asked to set it.
    case WM_SETCURSOR:
        Window::SetCursorVisible(false);
        return 1;
    case WM_MOUSEACTIVATE:
        return 1;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        OnKeyDown();
        return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        OnKeyUp();
        return 0;
    case WM_COMMAND:
        switch (LoWord(wParam)) {
        case IDM_ABOUT:
            MessageBox(hWnd, "Tavu\nVersion 1.0", "About", MB_OK);
            return 0;
        case IDM_EXIT:
            Window::Destroy(hWnd);
            return 0;
        // This command is accepted and does nothing.
        case IDM_ALT_ENTER:
            return 0;
        default:
            return Window::DefWindowProc(hWnd, uMsg, wParam, lParam);
        }
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
    case WM_MOUSEWHEEL:
        OnMouse(hWnd, uMsg);
        return 0;
    // Right-button messages return 1, where the other mouse messages return 0.
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
        OnMouse(hWnd, uMsg);
        return 1;
    case WM_CAPTURECHANGED:
    case WM_QUERYNEWPALETTE:
        return 1;
    case WM_PALETTECHANGED:
        // Returns 0 when this window itself changed the palette and 1 otherwise.
        return reinterpret_cast<WindowHandle>(wParam) == hWnd ? 0 : 1;
    case MM_JOY1MOVE:
        OnJoyMove(1);
        return 0;
    case MM_JOY2MOVE:
        OnJoyMove(2);
        return 0;
    case MM_JOY1BUTTONDOWN:
        OnJoyButton(1, true);
        return 0;
    case MM_JOY2BUTTONDOWN:
        OnJoyButton(2, true);
        return 0;
    case MM_JOY1BUTTONUP:
        OnJoyButton(1, false);
        return 0;
    case MM_JOY2BUTTONUP:
        OnJoyButton(2, false);
        return 0;
    default:
        return 0;
    }
}

void CGMessage::OnKeyDown()
{
    // Bits 16..23 of lParam hold the scan code.
    const unsigned scan = (static_cast<uintptr_t>(m_lParam) >> 16) & 0xFF;
    if (g_InputState.IsKeyDown(scan))
        return;  // auto-repeat makes no events
    g_InputState.SetKey(scan, 1);
    PostEvent(MakeEvent(IE_KEYBOARD, 1, 0, 0, 0, scan));
}

void CGMessage::OnKeyUp()
{
    const unsigned scan = (static_cast<uintptr_t>(m_lParam) >> 16) & 0xFF;
    g_InputState.SetKey(scan, 0);
    // Key up always posts, even for a key not recorded as down.
    PostEvent(MakeEvent(IE_KEYBOARD, 2, 0, 0, 0, scan));
}

void CGMessage::OnLButtonUp(int x, int y, uint32_t flags)
{
    // Both left-button states (press and double click) are cleared, and the mouse capture taken on
    // press is released.
    g_InputState.SetButton(0, 0);
    g_InputState.SetButton(1, 0);
    g_InputState.SetPoint(x, y);
    PostEvent(MakeEvent(IE_MOUSE, 2, x, y, flags));
    plat::Window::ReleaseCapture();
}

void CGMessage::OnRButtonUp(int x, int y, uint32_t flags)
{
    g_InputState.SetButton(2, 0);
    g_InputState.SetButton(3, 0);
    PostEvent(MakeEvent(IE_MOUSE, 5, x, y, flags));
}

void CGMessage::OnMouse(plat::WindowHandle hWnd, uint32_t uMsg)
{
    using namespace plat;
    const int x = GetXLParam(m_lParam), y = GetYLParam(m_lParam);
    const uint32_t flags = LoWord(m_wParam);
    switch (uMsg) {
    case WM_MOUSEMOVE:
        OnMouseMove(x, y);
        break;
    case WM_LBUTTONDOWN:
        g_InputState.SetButton(0, 1);
        g_InputState.SetPoint(x, y);
        PostEvent(MakeEvent(IE_MOUSE, 1, x, y, flags));
        Window::SetCapture(hWnd);
        break;
    case WM_LBUTTONUP:
        OnLButtonUp(x, y, flags);
        break;
    case WM_LBUTTONDBLCLK:
        g_InputState.SetButton(1, 1);
        g_InputState.SetPoint(x, y);
        PostEvent(MakeEvent(IE_MOUSE, 3, x, y, flags));
        break;
    case WM_RBUTTONDOWN:
        g_InputState.SetButton(2, 1);
        PostEvent(MakeEvent(IE_MOUSE, 4, x, y, flags));
        break;
    case WM_RBUTTONUP:
        OnRButtonUp(x, y, flags);
        break;
    case WM_RBUTTONDBLCLK:
        g_InputState.SetButton(3, 1);
        PostEvent(MakeEvent(IE_MOUSE, 6, x, y, flags));
        break;
    case WM_MBUTTONDOWN:
        g_InputState.SetButton(4, 1);
        g_InputState.SetPoint(x, y);
        PostEvent(MakeEvent(IE_MOUSE, 7, x, y, flags));
        break;
    case WM_MBUTTONUP:
        g_InputState.SetButton(4, 0);
        g_InputState.SetButton(5, 0);
        g_InputState.SetPoint(x, y);
        PostEvent(MakeEvent(IE_MOUSE, 8, x, y, flags));
        break;
    case WM_MBUTTONDBLCLK:
        g_InputState.SetButton(5, 1);
        PostEvent(MakeEvent(IE_MOUSE, 9, x, y, flags));
        break;
    case WM_MOUSEWHEEL: {
        // Wheel positions arrive in screen coordinates, so they are converted to the main window's
        // client area, or to this window's when there is no main one. The signed high word of
        // wParam is the wheel delta.
        Point p = Window::ScreenToClient(Window::Main() != nullptr ? Window::Main() : hWnd, {x, y});
        PostEvent(MakeEvent(IE_MOUSE, 11, p.x, p.y, flags, static_cast<int16_t>(HiWord(m_wParam))));
        break;
    }
    default:
        break;
    }
}

void CGMessage::OnMouseMove(int x, int y)
{
    g_InputState.SetPoint(x, y);
    // A move to the same point posts nothing, but the point is still stored.
    if (x != s_nLastMoveX || y != s_nLastMoveY) {
        s_nLastMoveX = x;
        s_nLastMoveY = y;
        PostEvent(MakeEvent(IE_MOUSE, 10, x, y));
    }
}

void CGMessage::PollCursor()
{
    // The current cursor position goes through the same path as a mouse move, so an event is
    // posted only when the point changed.
    const plat::Point p = plat::Window::ScreenToClient(plat::Window::Main(), plat::Window::GetCursorPos());
    OnMouseMove(p.x, p.y);
}

void CGMessage::OnActivate()
{
    if (plat::LoWord(m_wParam) == plat::WA_INACTIVE) {
        if (g_hooks.pfnSetActive != nullptr)
            g_hooks.pfnSetActive(false);
        // The focused window is remembered and sent with the focus-lost event, and again with the
        // focus-regained event.
        s_hFocusWnd = plat::Window::GetFocus();
        PostEvent(MakeEvent(IE_FOCUS, 1, 0, 0, 0, reinterpret_cast<intptr_t>(s_hFocusWnd)));
        // The buttons held go up with the focus.  These up events carry the
        // last known position (this message's lParam is no position).
        const int x = g_InputState.GetX(), y = g_InputState.GetY();
        if (g_InputState.GetButton(0) != 0)
            OnLButtonUp(x, y, 0);
        if (g_InputState.GetButton(2) != 0)
            OnRButtonUp(x, y, 0);
        g_InputState.Reset();
        return;
    }
    if (g_hooks.pfnSetActive != nullptr)
        g_hooks.pfnSetActive(true);
    // A focus event on activation follows only a recorded deactivation.
    if (s_hFocusWnd != nullptr) {
        PostEvent(MakeEvent(IE_FOCUS, 0, 0, 0, 0, reinterpret_cast<intptr_t>(s_hFocusWnd)));
        g_InputState.Reset();
    }
}

void CGMessage::OnJoyMove(int nJoy)
{
    const uintptr_t lp = static_cast<uintptr_t>(m_lParam);
    const int x = StickValue(plat::LoWord(lp)), y = StickValue(plat::HiWord(lp));
    // Stick 2's bits sit 8 bits above stick 1's.
    const int shift = nJoy == 1 ? 0 : 8;
    auto bit = [&](uint16_t b, bool on) {
        const uint16_t m = static_cast<uint16_t>(b << shift);
        if (on)
            g_InputState.SetBits(m);
        else
            g_InputState.ClearBits(m);
    };
    bit(JOY1_LEFT, x < 0);
    bit(JOY1_RIGHT, x > 0);
    bit(JOY1_UP, y < 0);
    bit(JOY1_DOWN, y > 0);
    // A centred stick updates the direction bits but posts no event.
    if (x != 0 || y != 0)
        PostEvent(MakeEvent(IE_JOYSTICK, nJoy == 1 ? 0 : 3, x, y));
}

void CGMessage::OnJoyButton(int nJoy, bool bDown)
{
    // Every button that changed in this message counts, in the order 0..3,
    // so a second button changing together with the first cannot stick.
    const uint16_t code = static_cast<uint16_t>((nJoy == 1 ? 0 : 3) + (bDown ? 1 : 2));
    const int shift = nJoy == 1 ? 0 : 8;
    for (int b = 0; b < 4; ++b) {
        // JOY_BUTTON1CHG << b tests the change flag of button b.
        if ((m_wParam & (plat::JOY_BUTTON1CHG << b)) == 0)
            continue;
        PostEvent(MakeEvent(IE_JOYSTICK, code, 0, 0, 0, b));
        const uint16_t m = static_cast<uint16_t>((JOY1_BUTTON0 << b) << shift);
        if (bDown)
            g_InputState.SetBits(m);
        else
            g_InputState.ClearBits(m);
    }
}

bool CGMessage::PostEvent(SInputEvent ev)
{
    // Every posted event is marked fresh; copies kept by GetEvent are marked not fresh.
    ev.bFresh = 1;
    return m_InputQueue.Push(ev);
}

void CGMessage::GetEvent(SInputEvent* pOut, int, int bKeepCopy)
{
    SInputEvent ev;
    m_InputQueue.Pop(&ev);
    // Only a nonempty event popped with bKeepCopy 1 is copied, and the caller still gets the
    // popped event, empty or not.
    if (bKeepCopy == 1 && !ev.IsEmpty()) {
        SInputEvent copy = ev;
        copy.bFresh = 0;
        m_DeferredQueue.Push(copy);
    }
    if (pOut != nullptr)
        *pOut = ev;
}

void CGMessage::ClearEvents()
{
    m_InputQueue.Clear();
    m_DeferredQueue.Clear();
}

void CGMessage::RequeueEvents(uint8_t bWithPointer)
{
    if (bWithPointer != 0)
        PostEvent(MakeEvent(IE_MOUSE, 0, g_InputState.GetX(), g_InputState.GetY()));
    PostEvent(MakeEvent(IE_KEYBOARD, 0));
    SInputEvent ev;
    // The kept copies follow the two events just posted, and the deferred queue is emptied.
    while (m_DeferredQueue.GetCount() > 0) {
        m_DeferredQueue.Pop(&ev);
        m_InputQueue.Push(ev);
    }
}

bool CGMessage::PostFocusEvent() { return PostEvent(MakeEvent(IE_FOCUS, 2)); }

bool CGMessage::PumpMessages()
{
    plat::Msg msg;
    // Dispatches every pending message, and returns false as soon as Get fails, leaving the rest
    // undispatched.
    while (plat::MessageQueue::Peek(nullptr, false)) {
        if (!plat::MessageQueue::Get(msg))
            return false;
        plat::MessageQueue::Dispatch(msg);
    }
    return true;
}

int CGMessage::ScanCodeToChar(int nScan, int nDefault)
{
    // Letters by scan-code row: 16..25 top, 30..38 middle, 44..50 bottom; for example, scan 30
    // gives 'A'.
    static const char row1[] = "QWERTYUIOP", row2[] = "ASDFGHJKL", row3[] = "ZXCVBNM";
    if (nScan >= 16 && nScan <= 25)
        return row1[nScan - 16];
    if (nScan >= 30 && nScan <= 38)
        return row2[nScan - 30];
    if (nScan >= 44 && nScan <= 50)
        return row3[nScan - 44];
    return nDefault;
}

intptr_t CGMessage::AboutDlgProc(uint32_t uMsg, plat::WParam wParam, int* pEndId)
{
    constexpr uint32_t kInitDialog = 0x0110;
    if (uMsg == kInitDialog)
        return 1;
    // OK or Cancel reports its id through pEndId and returns 1; any other message returns 0.
    if (uMsg == plat::WM_COMMAND) {
        int id = plat::LoWord(wParam);
        if (id == plat::IDOK || id == plat::IDCANCEL) {
            if (pEndId != nullptr)
                *pEndId = id;
            return 1;
        }
    }
    return 0;
}
