#include "platform/HostInput.h"

#include "platform/Clock.h"
#include "platform/InputTranslator.h"
#include "platform/Joystick.h"
#include "platform/Platform.h"
#include "platform/ScriptedInput.h"
#include "platform/Window.h"

#ifdef TAVU_HAVE_SDL
#include <SDL.h>
#endif

namespace plat {

namespace {

#ifdef TAVU_HAVE_SDL
void Translate(const SDL_Event& ev)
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
        e.button = ev.button.button == SDL_BUTTON_LEFT ? 1 : ev.button.button == SDL_BUTTON_MIDDLE ? 2
                 : ev.button.button == SDL_BUTTON_RIGHT ? 3 : 0;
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
    case SDL_QUIT: e.kind = HostEvent::Close; break;
    default: break;
    }
    if (e.kind != HostEvent::None)
        InputTranslator::Deliver(e, h);
}
#endif

}  // namespace

void HostInput::Pump()
{
#ifdef TAVU_HAVE_SDL
    if (Platform::Current() == Backend::Sdl && SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        SDL_Event ev;
        while (SDL_PollEvent(&ev) != 0)
            Translate(ev);
    }
#endif
    ScriptedInput::Pump();
    Joystick::Pump();
}

void HostInput::Wait(uint32_t ms)
{
#ifdef TAVU_HAVE_SDL
    if (Platform::Current() == Backend::Sdl && SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        SDL_WaitEventTimeout(nullptr, static_cast<int>(ms));
        return;
    }
#endif
    Clock::Sleep(ms);
}

}  // namespace plat
