#include "platform/sdl/SdlWindowDevices.h"

#include <SDL.h>

#include <algorithm>
#include <new>

#include "platform/sdl/SdlColorKeyBlit.h"
#include "platform/sdl/SdlVideo.h"
#include "platform/window/InputTranslator.h"
#include "platform/window/Window.h"
#include "platform/window/WindowDevices.h"

namespace plat {

namespace {

SDL_Window* SdlWindowOf(void* native) { return static_cast<SDL_Window*>(native); }

void TranslateSdlEvent(const SDL_Event& ev)
{
    HostEvent e;
    WindowHandle h = nullptr;
    switch (ev.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        e.kind = HostEvent::Key;
        e.key = ev.key.keysym.scancode;
        e.down = ev.type == SDL_KEYDOWN;
        e.repeat = ev.key.repeat != 0;
        h = Window::FromNativeId(ev.key.windowID);
        break;
    case SDL_MOUSEMOTION:
        e.kind = HostEvent::MouseMove;
        e.x = ev.motion.x;
        e.y = ev.motion.y;
        h = Window::FromNativeId(ev.motion.windowID);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        e.kind = HostEvent::MouseButton;
        e.down = ev.type == SDL_MOUSEBUTTONDOWN;
        e.button = ev.button.button == SDL_BUTTON_LEFT     ? 1
                   : ev.button.button == SDL_BUTTON_MIDDLE ? 2
                   : ev.button.button == SDL_BUTTON_RIGHT  ? 3
                                                           : 0;
        e.x = ev.button.x;
        e.y = ev.button.y;
        h = Window::FromNativeId(ev.button.windowID);
        break;
    case SDL_MOUSEWHEEL: {
        e.kind = HostEvent::MouseWheel;
        e.wheel = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -ev.wheel.y : ev.wheel.y;
        h = Window::FromNativeId(ev.wheel.windowID);
        int mx = 0, my = 0;
        SDL_GetMouseState(&mx, &my);
        e.x = mx;
        e.y = my;
        break;
    }
    case SDL_WINDOWEVENT:
        h = Window::FromNativeId(ev.window.windowID);
        if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
            e.kind = HostEvent::FocusGained;
        else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            e.kind = HostEvent::FocusLost;
        else if (ev.window.event == SDL_WINDOWEVENT_CLOSE)
            e.kind = HostEvent::Close;
        break;
    case SDL_QUIT:
        e.kind = HostEvent::Close;
        break;
    default:
        break;
    }
    if (e.kind != HostEvent::None)
        InputTranslator::Deliver(e, h);
}

// Linking this library makes SDL the backend a program's windows can run on.
const bool g_sdlWindowsRegistered = [] {
    WindowDevices::Register(&SdlWindowDevices::Get());
    return true;
}();

}  // namespace

SdlWindowDevices& SdlWindowDevices::Get()
{
    // Never destroyed: static objects may still call in while the program ends.
    alignas(SdlWindowDevices) static unsigned char storage[sizeof(SdlWindowDevices)];
    static SdlWindowDevices& d = *new (storage) SdlWindowDevices;
    return d;
}

bool SdlWindowDevices::CreateWindow(const char* title, bool bordered, const Rect& rc, void*& native)
{
    native = nullptr;
    if (!SdlVideo::Start())
        return false;
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (!bordered)
        flags |= SDL_WINDOW_BORDERLESS;
    native = SDL_CreateWindow(title, rc.left, rc.top, std::max(rc.right - rc.left, 1), std::max(rc.bottom - rc.top, 1),
                              flags);
    return native != nullptr;
}

void SdlWindowDevices::ShowWindow(void* native)
{
    SDL_ShowWindow(SdlWindowOf(native));
    SDL_RaiseWindow(SdlWindowOf(native));
}

void SdlWindowDevices::DestroyWindow(void* native) { SDL_DestroyWindow(SdlWindowOf(native)); }

void SdlWindowDevices::SetBordered(void* native, bool bordered)
{
    SDL_SetWindowBordered(SdlWindowOf(native), bordered ? SDL_TRUE : SDL_FALSE);
}

void SdlWindowDevices::PlaceWindow(void* native, const Rect& rc)
{
    SDL_SetWindowSize(SdlWindowOf(native), std::max(rc.right - rc.left, 1), std::max(rc.bottom - rc.top, 1));
    SDL_SetWindowPosition(SdlWindowOf(native), rc.left, rc.top);
}

void SdlWindowDevices::SetFullScreen(WindowHandle hwnd, void* native, bool on, const Rect& rc)
{
    SDL_Window* w = SdlWindowOf(native);
    if (on) {
        // Desktop full screen asks the window manager to cover the display;
        // with no window manager (a bare X server) nobody does, and the
        // window would stay at its size while the renderer scales to the
        // display's.  So the window is first moved and sized over its
        // display itself: a bare server obeys that at once, and a window
        // manager then makes it full screen.  The renderer comes first,
        // since making it can replace the native window by one at the old
        // place.
        m_screen.Prepare(hwnd, w);
        SDL_Rect b;
        const int display = SDL_GetWindowDisplayIndex(w);
        if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &b) == 0) {
            SDL_SetWindowPosition(w, b.x, b.y);
            SDL_SetWindowSize(w, b.w, b.h);
        }
    }
    SDL_SetWindowFullscreen(w, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!on) {
        SDL_SetWindowSize(w, std::max(rc.right - rc.left, 1), std::max(rc.bottom - rc.top, 1));
        SDL_SetWindowPosition(w, rc.left, rc.top);
    }
}

Point SdlWindowDevices::WindowPosition(void* native)
{
    int wx = 0, wy = 0;
    SDL_GetWindowPosition(SdlWindowOf(native), &wx, &wy);
    return {wx, wy};
}

uint32_t SdlWindowDevices::NativeWindowId(void* native) { return SDL_GetWindowID(SdlWindowOf(native)); }

bool SdlWindowDevices::DesktopRect(Rect& rc)
{
    // The desktop is asked for before the first window exists (to centre
    // it), so the video subsystem is started here when it is not yet.
    if (!SdlVideo::Start())
        return false;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0)
        return false;
    rc = {0, 0, mode.w, mode.h};
    return true;
}

void SdlWindowDevices::CaptureMouse(bool on) { SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE); }

void SdlWindowDevices::ShowCursor(bool visible)
{
    if (SdlVideo::Running())
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

bool SdlWindowDevices::GlobalPointer(Point& p)
{
    if (!SdlVideo::Running())
        return false;
    int x = 0, y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    p = {x, y};
    return true;
}

bool SdlWindowDevices::Present(WindowHandle hwnd, void* native, const FrameView& frame)
{
    if (native == nullptr)
        return false;
    m_screen.Present(hwnd, SdlWindowOf(native), frame);
    return true;
}

void SdlWindowDevices::PrepareWindow(WindowHandle hwnd, void* native) { m_screen.Prepare(hwnd, SdlWindowOf(native)); }

void SdlWindowDevices::PumpEvents()
{
    if (!SdlVideo::Running())
        return;
    SDL_Event ev;
    while (SDL_PollEvent(&ev) != 0)
        TranslateSdlEvent(ev);
}

bool SdlWindowDevices::WaitEvents(uint32_t ms)
{
    if (!SdlVideo::Running())
        return false;
    SDL_WaitEventTimeout(nullptr, static_cast<int>(ms));
    return true;
}

std::unique_ptr<IColorKeyBlit> SdlWindowDevices::NewColorKeyBlit() { return std::make_unique<SdlColorKeyBlit>(); }

}  // namespace plat
