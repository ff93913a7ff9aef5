#include "platform/sdl/SdlBackend.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <new>
#include <string>

#include "platform/audio/AudioMixer.h"
#include "platform/dialog/Platform.h"
#include "platform/dialog/PlatformBackend.h"
#include "platform/sdl/SdlColorKeyBlit.h"
#include "platform/sdl/SdlMessageBox.h"
#include "platform/sdl/SdlToolCanvas.h"
#include "platform/window/InputTranslator.h"
#include "platform/window/Window.h"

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

void SdlAudioCallback(void* user, Uint8* stream, int len)
{
    auto* mixer = static_cast<AudioMixer*>(user);
    mixer->MixInto(reinterpret_cast<int16_t*>(stream), static_cast<uint32_t>(len) / 4);
}

bool VideoRunning() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

// The thread that started the video.
std::atomic<SDL_threadID> g_videoThread{0};

// Starts SDL's video.  Where SDL reaches no display it falls back to drawing
// off screen, and a window nobody can see would wait for ever for its user;
// so that counts as no display, unless SDL_VIDEODRIVER asked for it.
bool StartVideo()
{
    if (VideoRunning())
        return true;
    // Said once: which display could not be used, and how to do without.
    static bool told = false;
    auto tell = [](const std::string& why) {
        if (told)
            return;
        told = true;
        const std::string named = Platform::DisplaySettings();
        std::fprintf(stderr, "no display to show a window on: SDL %s %s; TAVU_PLATFORM=headless runs without one\n",
                     named.empty() ? "finds no display" : ("cannot reach " + named).c_str(), why.c_str());
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        tell(std::string("(") + SDL_GetError() + ")");
        return false;
    }
    g_videoThread = SDL_ThreadID();
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const bool unseen = driver != nullptr && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
    if (!unseen || (asked != nullptr && SDL_strcasecmp(asked, driver) == 0))
        return true;
    tell(std::string("and could only draw off screen (its \"") + driver + "\" driver)");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
}

// Linking this library makes SDL the backend a program can run on.
const bool g_sdlBackendRegistered = [] {
    PlatformBackend::Register(&SdlBackend::Get());
    return true;
}();

}  // namespace

SdlBackend& SdlBackend::Get()
{
    // Never destroyed: static objects may still call in while the program
    // ends.  It lives in static storage, not on the heap, so a module that
    // holds it (the pack library) can be unloaded without leaving it behind.
    alignas(SdlBackend) static unsigned char storage[sizeof(SdlBackend)];
    static SdlBackend& b = *new (storage) SdlBackend;
    return b;
}

bool SdlBackend::OnVideoThread() { return VideoRunning() && g_videoThread == SDL_ThreadID(); }

bool SdlBackend::CreateWindow(const char* title, bool bordered, const Rect& rc, void*& native)
{
    native = nullptr;
    if (!StartVideo())
        return false;
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (!bordered)
        flags |= SDL_WINDOW_BORDERLESS;
    native = SDL_CreateWindow(title, rc.left, rc.top, std::max(rc.right - rc.left, 1), std::max(rc.bottom - rc.top, 1),
                              flags);
    return native != nullptr;
}

void SdlBackend::ShowWindow(void* native)
{
    SDL_ShowWindow(SdlWindowOf(native));
    SDL_RaiseWindow(SdlWindowOf(native));
}

void SdlBackend::DestroyWindow(void* native) { SDL_DestroyWindow(SdlWindowOf(native)); }

void SdlBackend::SetBordered(void* native, bool bordered)
{
    SDL_SetWindowBordered(SdlWindowOf(native), bordered ? SDL_TRUE : SDL_FALSE);
}

void SdlBackend::PlaceWindow(void* native, const Rect& rc)
{
    SDL_SetWindowSize(SdlWindowOf(native), std::max(rc.right - rc.left, 1), std::max(rc.bottom - rc.top, 1));
    SDL_SetWindowPosition(SdlWindowOf(native), rc.left, rc.top);
}

void SdlBackend::SetFullScreen(WindowHandle hwnd, void* native, bool on, const Rect& rc)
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

Point SdlBackend::WindowPosition(void* native)
{
    int wx = 0, wy = 0;
    SDL_GetWindowPosition(SdlWindowOf(native), &wx, &wy);
    return {wx, wy};
}

uint32_t SdlBackend::NativeWindowId(void* native) { return SDL_GetWindowID(SdlWindowOf(native)); }

bool SdlBackend::DesktopRect(Rect& rc)
{
    // The desktop is asked for before the first window exists (to centre
    // it), so the video subsystem is started here when it is not yet.
    if (!StartVideo())
        return false;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0)
        return false;
    rc = {0, 0, mode.w, mode.h};
    return true;
}

void SdlBackend::CaptureMouse(bool on) { SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE); }

void SdlBackend::ShowCursor(bool visible)
{
    if (VideoRunning())
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

bool SdlBackend::GlobalPointer(Point& p)
{
    if (!VideoRunning())
        return false;
    int x = 0, y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    p = {x, y};
    return true;
}

bool SdlBackend::Present(WindowHandle hwnd, void* native, const FrameView& frame)
{
    if (native == nullptr)
        return false;
    m_screen.Present(hwnd, SdlWindowOf(native), frame);
    return true;
}

void SdlBackend::PrepareWindow(WindowHandle hwnd, void* native) { m_screen.Prepare(hwnd, SdlWindowOf(native)); }

void SdlBackend::PumpEvents()
{
    if (!VideoRunning())
        return;
    SDL_Event ev;
    while (SDL_PollEvent(&ev) != 0)
        TranslateSdlEvent(ev);
}

bool SdlBackend::WaitEvents(uint32_t ms)
{
    if (!VideoRunning())
        return false;
    SDL_WaitEventTimeout(nullptr, static_cast<int>(ms));
    return true;
}

bool SdlBackend::OpenAudio(uint32_t rate, AudioMixer& mixer)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    SDL_AudioSpec want{}, have{};
    want.freq = static_cast<int>(rate);
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioCallback;
    want.userdata = &mixer;
    m_audioDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    return m_audioDevice != 0;
}

void SdlBackend::StartAudio()
{
    if (m_audioDevice != 0)
        SDL_PauseAudioDevice(m_audioDevice, 0);
}

int SdlBackend::ShowMessageBox(WindowHandle owner, const char* text, const char* caption, unsigned style)
{
    return SdlMessageBox::Show(owner, text, caption, style);
}

std::unique_ptr<IToolCanvas> SdlBackend::OpenToolCanvas(const char* title, int width, int height)
{
    if (!StartVideo())
        return nullptr;
    return std::make_unique<SdlToolCanvas>(title, width, height);
}

std::unique_ptr<IColorKeyBlit> SdlBackend::NewColorKeyBlit() { return std::make_unique<SdlColorKeyBlit>(); }

}  // namespace plat
