/*
 * Keeps a process-wide registry of windows, each with its procedure, style, rectangle and
 * full-screen flag, and delivers messages to that procedure through Send. When the SDL backend is
 * current, a record also holds a native SDL window whose pointer doubles as its handle; otherwise
 * the record's own address is the handle. Focus and mouse capture are handles in the shared state
 * and are cleared when their window is destroyed. Coordinates go through ScreenOutput for native
 * windows and through the stored rectangle for the rest.
 */
#include "platform/Window.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/ScreenOutput.h"
#include "platform/Settings.h"

#ifdef TAVU_HAVE_SDL
#include <SDL.h>
#endif

namespace plat {

namespace {

// Bookkeeping for one window; destroying is raised as soon as Destroy starts, so a nested Destroy
// returns false and Main skips the window.
struct WindowRecord {
    WindowHandle handle = nullptr;
    void* native = nullptr;
    WndProc proc = nullptr;
    uint32_t style = 0;
    Rect rect;
    bool fullScreen = false;
    bool destroying = false;
};

struct State {
    std::vector<std::unique_ptr<WindowRecord>> windows;
    WindowHandle focus = nullptr;
    WindowHandle capture = nullptr;
    bool cursorVisible = true;
    // Only read by GetCursorPos when SDL video is not running; NotePointer keeps it up to date.
    Point cursor{0, 0};  // headless: where the pointer stands, on the screen
};

// Returns the single State, created on first use.
State& S()
{
    // Never destroyed: static objects may still call in while the program ends.
    static State& s = *new State;
    return s;
}

// Linear search by handle; a null handle never matches.
WindowRecord* Find(WindowHandle h)
{
    if (h == nullptr)
        return nullptr;
    for (auto& w : S().windows)
        if (w->handle == h)
            return w.get();
    return nullptr;
}

// True only when the setting exists and its first character is not '0'.
bool KeepWindowed()
{
    const char* v = Settings::Get("TAVU_WINDOWED");
    return v != nullptr && v[0] != '0';
}

#ifdef TAVU_HAVE_SDL
bool UseSdl() { return Platform::Current() == Backend::Sdl; }
SDL_Window* Sdl(const WindowRecord* w) { return static_cast<SDL_Window*>(w->native); }
#endif

}  // namespace

// The rectangle is stored as left, top, right, bottom: x 100 and width 640 give right 740.
WindowHandle Window::Create(const char* title, uint32_t style, int x, int y, int width, int height, WndProc proc)
{
    auto rec = std::make_unique<WindowRecord>();
    rec->proc = proc;
    rec->style = style;
    rec->rect = {x, y, x + width, y + height};
#ifdef TAVU_HAVE_SDL
    if (UseSdl()) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return nullptr;
        // The native window starts hidden and Show makes it visible; it is borderless unless every
        // WS_CAPTION bit is set.
        Uint32 flags = SDL_WINDOW_HIDDEN;
        if ((style & WS_CAPTION) != WS_CAPTION)
            flags |= SDL_WINDOW_BORDERLESS;
        SDL_Window* w = SDL_CreateWindow(title != nullptr ? title : "", x, y, std::max(width, 1),
                                         std::max(height, 1), flags);
        if (w == nullptr)
            return nullptr;
        rec->native = w;
        rec->handle = w;
    }
#else
    (void)title;
#endif
    // With no native window the record's address serves as a handle, unique while the record
    // lives.
    if (rec->handle == nullptr)
        rec->handle = rec.get();
    WindowHandle h = rec->handle;
    // The record is registered before WM_CREATE so the procedure can already use its handle; a
    // reply of -1 destroys the window and Create returns null.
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
#ifdef TAVU_HAVE_SDL
    if (w->native != nullptr) {
        SDL_ShowWindow(Sdl(w));
        SDL_RaiseWindow(Sdl(w));
    }
#endif
    // Send moves the focus on activation, so a window that already has it is not activated again.
    if (S().focus != hwnd)
        Send(hwnd, WM_ACTIVATE, WA_ACTIVE, 0);
}

bool Window::Destroy(WindowHandle hwnd)
{
    WindowRecord* w = Find(hwnd);
    if (w == nullptr || w->destroying)
        return false;
    // Raised before WM_DESTROY so a Destroy called from that handler stops at the check above.
    w->destroying = true;
    if (w->proc != nullptr)
        w->proc(hwnd, WM_DESTROY, 0, 0);
    // ScreenOutput drops its state for the handle before the native window goes away.
    ScreenOutput::ForgetWindow(hwnd);
#ifdef TAVU_HAVE_SDL
    if (w->native != nullptr)
        SDL_DestroyWindow(Sdl(w));
#endif
    State& s = S();
    if (s.focus == hwnd)
        s.focus = nullptr;
    if (s.capture == hwnd)
        s.capture = nullptr;
    // Erasing frees the record, so w must not be used after this.
    s.windows.erase(std::remove_if(s.windows.begin(), s.windows.end(),
                                   [&](const auto& r) { return r->handle == hwnd; }),
                    s.windows.end());
    return true;
}

bool Window::IsWindow(WindowHandle hwnd) { return Find(hwnd) != nullptr; }

// Returns the earliest created window that is not being destroyed, or null.
WindowHandle Window::Main()
{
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
    // The low word of wParam carries the activation state.
    const bool inactive = activation && LoWord(wParam) == WA_INACTIVE;
    if (activation && !inactive)
        S().focus = hwnd;
    LResult r = w->proc(hwnd, message, wParam, lParam);
    // Focus is cleared only if the procedure did not hand it to another window meanwhile.
    if (inactive && S().focus == hwnd)
        S().focus = nullptr;
    return r;
}

// Only WM_CLOSE has a default action, destroying the window; every message answers 0.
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
#ifdef TAVU_HAVE_SDL
    if (w->native != nullptr)
        SDL_SetWindowBordered(Sdl(w), (style & WS_CAPTION) == WS_CAPTION ? SDL_TRUE : SDL_FALSE);
#endif
}

// No frame is added: the client rectangle comes back unchanged.
Rect Window::AdjustWindowRect(const Rect& client, uint32_t) { return client; }

void Window::SetPos(WindowHandle hwnd, int x, int y, int width, int height)
{
    WindowRecord* w = Find(hwnd);
    if (w == nullptr)
        return;
    // The rectangle is stored even in full screen, so leaving full screen can restore it.
    w->rect = {x, y, x + width, y + height};
#ifdef TAVU_HAVE_SDL
    if (w->native != nullptr && !w->fullScreen) {
        SDL_SetWindowSize(Sdl(w), std::max(width, 1), std::max(height, 1));
        SDL_SetWindowPosition(Sdl(w), x, y);
    }
#endif
}

Rect Window::GetRect(WindowHandle hwnd)
{
    WindowRecord* w = Find(hwnd);
    return w != nullptr ? w->rect : Rect{};
}

Rect Window::DesktopRect()
{
#ifdef TAVU_HAVE_SDL
    // The desktop is asked for before the first window exists (to centre
    // it), so the video subsystem is started here when it is not yet.
    if (UseSdl() && (SDL_WasInit(SDL_INIT_VIDEO) != 0 || SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)) {
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0)
            return {0, 0, mode.w, mode.h};
    }
#endif
    // Used without SDL, or when the desktop mode cannot be read.
    return {0, 0, 1024, 768};
}

bool Window::KeepsWindowed() { return KeepWindowed(); }

void Window::SetFullScreen(WindowHandle hwnd, bool on)
{
    WindowRecord* w = Find(hwnd);
    if (w == nullptr)
        return;
    // The windowed setting turns any request for full screen into windowed.
    if (on && KeepWindowed())
        on = false;
    if (w->fullScreen == on)
        return;
    w->fullScreen = on;
#ifdef TAVU_HAVE_SDL
    if (w->native != nullptr) {
        if (on) {
            // Desktop full screen asks the window manager to cover the
            // display; with no window manager (a bare X server) nobody
            // does, and the window would stay at its size while the
            // renderer scales to the display's.  So the window is first
            // moved and sized over its display itself: a bare server obeys
            // that at once, and a window manager then makes it full screen.
            // The renderer comes first, since making it can replace the
            // native window by one at the old place.
            ScreenOutput::PrepareWindow(hwnd);
            SDL_Rect b;
            const int display = SDL_GetWindowDisplayIndex(Sdl(w));
            // A negative display index, an SDL error, falls back to display 0.
            if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &b) == 0) {
                SDL_SetWindowPosition(Sdl(w), b.x, b.y);
                SDL_SetWindowSize(Sdl(w), b.w, b.h);
            }
        }
        SDL_SetWindowFullscreen(Sdl(w), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        // Back to the stored rectangle, size before position.
        if (!on) {
            SDL_SetWindowSize(Sdl(w), std::max(w->rect.right - w->rect.left, 1),
                              std::max(w->rect.bottom - w->rect.top, 1));
            SDL_SetWindowPosition(Sdl(w), w->rect.left, w->rect.top);
        }
    }
#endif
}

bool Window::IsFullScreen(WindowHandle hwnd)
{
    WindowRecord* w = Find(hwnd);
    return w != nullptr && w->fullScreen;
}

WindowHandle Window::GetFocus() { return S().focus; }

// Capture is taken only for a known window; ReleaseCapture clears it whatever holds it.
void Window::SetCapture(WindowHandle hwnd)
{
    if (Find(hwnd) == nullptr)
        return;
    S().capture = hwnd;
#ifdef TAVU_HAVE_SDL
    if (UseSdl())
        SDL_CaptureMouse(SDL_TRUE);
#endif
}

void Window::ReleaseCapture()
{
    S().capture = nullptr;
#ifdef TAVU_HAVE_SDL
    if (UseSdl())
        SDL_CaptureMouse(SDL_FALSE);
#endif
}

WindowHandle Window::GetCapture() { return S().capture; }

void Window::SetCursorVisible(bool visible)
{
    // The flag is recorded even before SDL video starts; SDL is told only while video is running.
    if (S().cursorVisible == visible)
        return;
    S().cursorVisible = visible;
#ifdef TAVU_HAVE_SDL
    if (UseSdl() && SDL_WasInit(SDL_INIT_VIDEO) != 0)
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
#endif
}

bool Window::IsCursorVisible() { return S().cursorVisible; }

Point Window::ScreenToClient(WindowHandle hwnd, Point p)
{
    WindowRecord* w = Find(hwnd);
    if (w == nullptr)
        return p;
#ifdef TAVU_HAVE_SDL
    if (w->native != nullptr) {
        int wx = 0, wy = 0;
        SDL_GetWindowPosition(Sdl(w), &wx, &wy);
        // The window's screen position is subtracted and the result mapped to logical coordinates:
        // point (500, 300) with the window at (100, 50) becomes (400, 250) before mapping.
        return ScreenOutput::WindowToLogical(hwnd, {p.x - wx, p.y - wy});
    }
#endif
    // Without a native window the stored top-left corner is the origin.
    return {p.x - w->rect.left, p.y - w->rect.top};
}

Point Window::ClientToScreen(WindowHandle hwnd, Point p)
{
    WindowRecord* w = Find(hwnd);
    if (w == nullptr)
        return p;
#ifdef TAVU_HAVE_SDL
    if (w->native != nullptr) {
        int wx = 0, wy = 0;
        SDL_GetWindowPosition(Sdl(w), &wx, &wy);
        Point q = ScreenOutput::LogicalToWindow(hwnd, p);
        return {q.x + wx, q.y + wy};
    }
#endif
    // The inverse of ScreenToClient's rectangle case: client (10, 20) in a window at (100, 50)
    // gives screen (110, 70).
    return {p.x + w->rect.left, p.y + w->rect.top};
}

Point Window::GetCursorPos()
{
#ifdef TAVU_HAVE_SDL
    if (UseSdl() && SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        int x = 0, y = 0;
        SDL_GetGlobalMouseState(&x, &y);
        return {x, y};
    }
#endif
    // Without running SDL video the pointer is wherever NotePointer last put it.
    return S().cursor;
}

// Converts a client position to screen coordinates and keeps it as the headless pointer.
void Window::NotePointer(WindowHandle hwnd, Point client) { S().cursor = ClientToScreen(hwnd, client); }

void* Window::Native(WindowHandle hwnd)
{
    WindowRecord* w = Find(hwnd);
    return w != nullptr ? w->native : nullptr;
}

WindowHandle Window::FromNativeId(uint32_t id)
{
#ifdef TAVU_HAVE_SDL
    // Matches the SDL window id of each native window; null when none matches or without SDL.
    for (auto& w : S().windows)
        if (w->native != nullptr && SDL_GetWindowID(Sdl(w.get())) == id)
            return w->handle;
#else
    (void)id;
#endif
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
    // A null procedure is refused and leaves the window unchanged; otherwise the previous
    // procedure is returned.
    if (w == nullptr || proc == nullptr)
        return nullptr;
    WndProc old = w->proc;
    w->proc = proc;
    return old;
}

}  // namespace plat
