/*
 * Keeps the registry of top-level windows, each a heap record owned by the State vector, and
 * passes every change to the current window devices: the registered SDL ones when chosen,
 * otherwise the headless ones, which do nothing. A handle is the native window pointer when the
 * host makes one, and the record's own address otherwise, so every call looks its record up
 * through Find. Focus and capture live in the shared State; Send moves the focus on WM_ACTIVATE,
 * and Destroy clears both. For a handle Find does not know, setters do nothing and getters answer
 * zero, null, an empty rectangle or the point given.
 */
#include "platform/window/Window.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/Settings.h"
#include "platform/window/ScreenOutput.h"
#include "platform/window/WindowDevices.h"

namespace plat {

namespace {

struct WindowRecord {
    WindowHandle handle = nullptr;
    void* native = nullptr;
    WndProc proc = nullptr;
    uint32_t style = 0;
    Rect rect;
    bool fullScreen = false;
    // Set once Destroy starts, so the record stays findable while its procedure hears WM_DESTROY,
    // but Main skips it and a second Destroy answers false.
    bool destroying = false;
};

struct State {
    std::vector<std::unique_ptr<WindowRecord>> windows;
    WindowHandle focus = nullptr;
    WindowHandle capture = nullptr;
    bool cursorVisible = true;
    Point cursor{0, 0};  // headless: where the pointer stands, on the screen
};

// Both the windows and the shared focus, capture, cursor and pointer fields live here, reached
// only through S().
State& S()
{
    // Never destroyed: static objects may still call in while the program ends.
    static State& s = *new State;
    return s;
}

// A linear search by handle; a null handle never matches.
WindowRecord* Find(WindowHandle h)
{
    if (h == nullptr)
        return nullptr;
    for (auto& w : S().windows)
        if (w->handle == h)
            return w.get();
    return nullptr;
}

bool KeepWindowed()
{
    const char* v = Settings::Get("TAVU_WINDOWED");
    // Only a value that is set and does not begin with '0' keeps windows; "1" keeps them, "0" does
    // not.
    return v != nullptr && v[0] != '0';
}

IWindowDevices& WindowHost() { return WindowDevices::Current(); }

}  // namespace

WindowHandle Window::Create(const char* title, uint32_t style, int x, int y, int width, int height, WndProc proc)
{
    auto rec = std::make_unique<WindowRecord>();
    rec->proc = proc;
    rec->style = style;
    // Width and height become right and bottom: x=10 and width=640 give left 10 and right 650.
    rec->rect = {x, y, x + width, y + height};
    const bool bordered = (style & WS_CAPTION) == WS_CAPTION;
    if (!WindowHost().CreateWindow(title != nullptr ? title : "", bordered, rec->rect, rec->native))
        return nullptr;
    // The headless devices leave native null, so the handle is the record's address, unique while
    // the record lives.
    rec->handle = rec->native != nullptr ? rec->native : rec.get();
    WindowHandle h = rec->handle;
    // The record is registered before WM_CREATE so the procedure can already use h; an answer of
    // -1 destroys it again, and the procedure then also hears WM_DESTROY.
    S().windows.push_back(std::move(rec));
    if (proc != nullptr && proc(h, WM_CREATE, 0, 0) == -1) {
        Destroy(h);
        return nullptr;
    }
    return h;
}

void Window::Show(WindowHandle hwnd)
{
    WindowRecord* w = Find(hwnd);
    if (w == nullptr)
        return;
    if (w->native != nullptr)
        WindowHost().ShowWindow(w->native);
    // Only a window without the focus is activated, so showing it twice sends one WM_ACTIVATE.
    if (S().focus != hwnd)
        Send(hwnd, WM_ACTIVATE, WA_ACTIVE, 0);
}

bool Window::Destroy(WindowHandle hwnd)
{
    WindowRecord* w = Find(hwnd);
    if (w == nullptr || w->destroying)
        return false;
    w->destroying = true;
    if (w->proc != nullptr)
        w->proc(hwnd, WM_DESTROY, 0, 0);
    // The procedure hears WM_DESTROY while the window and its native window still exist; only then
    // are the screen output and the host told.
    ScreenOutput::ForgetWindow(hwnd);
    if (w->native != nullptr)
        WindowHost().DestroyWindow(w->native);
    State& s = S();
    if (s.focus == hwnd)
        s.focus = nullptr;
    if (s.capture == hwnd)
        s.capture = nullptr;
    // This frees the record, so w must not be used after it.
    s.windows.erase(
        std::remove_if(s.windows.begin(), s.windows.end(), [&](const auto& r) { return r->handle == hwnd; }),
        s.windows.end());
    return true;
}

bool Window::IsWindow(WindowHandle hwnd) { return Find(hwnd) != nullptr; }

WindowHandle Window::Main()
{
    // The first window in creation order whose Destroy has not begun.
    for (auto& w : S().windows)
        if (!w->destroying)
            return w->handle;
    return nullptr;
}

LResult Window::Send(WindowHandle hwnd, uint32_t message, WParam wParam, LParam lParam)
{
    WindowRecord* w = Find(hwnd);
    if (w == nullptr || w->proc == nullptr)
        return 0;
    // The focus moves with activation: it is still here while the window
    // hears that it is being deactivated, and already here when it hears
    // that it is active.
    const bool activation = message == WM_ACTIVATE;
    const bool inactive = activation && LoWord(wParam) == WA_INACTIVE;
    if (activation && !inactive)
        S().focus = hwnd;
    LResult r = w->proc(hwnd, message, wParam, lParam);
    // The focus is cleared only if it is still here, so a procedure that activated another window
    // while being deactivated keeps that window focused.
    if (inactive && S().focus == hwnd)
        S().focus = nullptr;
    return r;
}

LResult Window::DefWindowProc(WindowHandle hwnd, uint32_t message, WParam, LParam)
{
    if (message == WM_CLOSE)
        Destroy(hwnd);
    return 0;
}

uint32_t Window::GetStyle(WindowHandle hwnd)
{
    WindowRecord* w = Find(hwnd);
    return w != nullptr ? w->style : 0;
}

void Window::SetStyle(WindowHandle hwnd, uint32_t style)
{
    WindowRecord* w = Find(hwnd);
    if (w == nullptr)
        return;
    w->style = style;
    if (w->native != nullptr)
        WindowHost().SetBordered(w->native, (style & WS_CAPTION) == WS_CAPTION);
}

Rect Window::AdjustWindowRect(const Rect& client, uint32_t) { return client; }

void Window::SetPos(WindowHandle hwnd, int x, int y, int width, int height)
{
    WindowRecord* w = Find(hwnd);
    if (w == nullptr)
        return;
    w->rect = {x, y, x + width, y + height};
    // While full screen, the rectangle is only stored; SetFullScreen hands the stored one to the
    // host when it switches.
    if (w->native != nullptr && !w->fullScreen)
        WindowHost().PlaceWindow(w->native, w->rect);
}

Rect Window::GetRect(WindowHandle hwnd)
{
    WindowRecord* w = Find(hwnd);
    return w != nullptr ? w->rect : Rect{};
}

Rect Window::DesktopRect()
{
    Rect rc;
    if (WindowHost().DesktopRect(rc))
        return rc;
    // Used when the host cannot report a desktop, as the headless devices never can.
    return {0, 0, 1024, 768};
}

bool Window::KeepsWindowed() { return KeepWindowed(); }

void Window::SetFullScreen(WindowHandle hwnd, bool on)
{
    WindowRecord* w = Find(hwnd);
    if (w == nullptr)
        return;
    // With TAVU_WINDOWED set, asking for full screen on a full-screen window switches it back to a
    // window.
    if (on && KeepWindowed())
        on = false;
    if (w->fullScreen == on)
        return;
    w->fullScreen = on;
    if (w->native != nullptr)
        WindowHost().SetFullScreen(hwnd, w->native, on, w->rect);
}

bool Window::IsFullScreen(WindowHandle hwnd)
{
    WindowRecord* w = Find(hwnd);
    return w != nullptr && w->fullScreen;
}

WindowHandle Window::GetFocus() { return S().focus; }

void Window::SetCapture(WindowHandle hwnd)
{
    if (Find(hwnd) == nullptr)
        return;
    S().capture = hwnd;
    WindowHost().CaptureMouse(true);
}

void Window::ReleaseCapture()
{
    S().capture = nullptr;
    // The host is told even when no window holds the capture.
    WindowHost().CaptureMouse(false);
}

WindowHandle Window::GetCapture() { return S().capture; }

void Window::SetCursorVisible(bool visible)
{
    // The host hears only real changes of visibility.
    if (S().cursorVisible == visible)
        return;
    S().cursorVisible = visible;
    WindowHost().ShowCursor(visible);
}

bool Window::IsCursorVisible() { return S().cursorVisible; }

Point Window::ScreenToClient(WindowHandle hwnd, Point p)
{
    WindowRecord* w = Find(hwnd);
    if (w == nullptr)
        return p;
    if (w->native != nullptr) {
        const Point at = WindowHost().WindowPosition(w->native);
        // With a native window, the host's window position is subtracted and the window pixel is
        // mapped to logical units. Headless, the stored rectangle is used: left 100, top 50 and
        // screen (130,70) give client (30,20).
        return ScreenOutput::WindowToLogical(hwnd, {p.x - at.x, p.y - at.y});
    }
    return {p.x - w->rect.left, p.y - w->rect.top};
}

Point Window::ClientToScreen(WindowHandle hwnd, Point p)
{
    WindowRecord* w = Find(hwnd);
    if (w == nullptr)
        return p;
    if (w->native != nullptr) {
        const Point at = WindowHost().WindowPosition(w->native);
        Point q = ScreenOutput::LogicalToWindow(hwnd, p);
        return {q.x + at.x, q.y + at.y};
    }
    return {p.x + w->rect.left, p.y + w->rect.top};
}

Point Window::GetCursorPos()
{
    Point p;
    // The headless devices report no pointer, so the position last noted is returned.
    if (WindowHost().GlobalPointer(p))
        return p;
    return S().cursor;
}

// The screen position is stored, converted the same way as ClientToScreen.
void Window::NotePointer(WindowHandle hwnd, Point client) { S().cursor = ClientToScreen(hwnd, client); }

void* Window::Native(WindowHandle hwnd)
{
    WindowRecord* w = Find(hwnd);
    return w != nullptr ? w->native : nullptr;
}

WindowHandle Window::FromNativeId(uint32_t id)
{
    for (auto& w : S().windows)
        if (w->native != nullptr && WindowHost().NativeWindowId(w->native) == id)
            return w->handle;
    return nullptr;
}

WndProc Window::GetProc(WindowHandle hwnd)
{
    WindowRecord* w = Find(hwnd);
    return w != nullptr ? w->proc : nullptr;
}

WndProc Window::SetProc(WindowHandle hwnd, WndProc proc)
{
    WindowRecord* w = Find(hwnd);
    // A null procedure is refused; the old one stays, and the answer is null, as for an unknown
    // window.
    if (w == nullptr || proc == nullptr)
        return nullptr;
    WndProc old = w->proc;
    w->proc = proc;
    return old;
}

}  // namespace plat
