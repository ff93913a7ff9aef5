/*
 * Keeps the state of Joystick::kCount sticks in a global array and turns it into window messages.
 * State comes from SDL controllers or joysticks opened at capture, or is set directly through
 * Attach, SetAxes and SetButton. SetCapture binds a stick to a window; Pump, called regularly,
 * reads SDL, posts button-down and button-up messages on each change, and posts a move message at
 * most once per period. Reset closes SDL devices and clears every stick.
 */
#include "platform/Joystick.h"

#include <algorithm>

#include "platform/Clock.h"
#include "platform/MessageQueue.h"
#include "platform/Platform.h"
#include "platform/ScriptedInput.h"

#ifdef TAVU_HAVE_SDL
#include <SDL.h>
#endif

namespace plat {

namespace {

// The shortest polling period the service keeps (a period of 0 asks for it).
constexpr uint32_t kMinPeriod = 10;

// Axes run 0..65535 and buttons form a 4-bit mask; the reported fields hold what the last messages
// carried, so Pump can tell what changed.
struct Stick {
    bool attached = false;
    int x = Joystick::kCentre, y = Joystick::kCentre;
    uint32_t buttons = 0;
    // Capture.
    WindowHandle hwnd = nullptr;
    uint32_t period = kMinPeriod;
    bool changedOnly = false;
    uint32_t lastMove = 0;
    int reportedX = -1, reportedY = -1;
    uint32_t reportedButtons = 0;
#ifdef TAVU_HAVE_SDL
    SDL_GameController* controller = nullptr;
    SDL_Joystick* joystick = nullptr;
#endif
};

Stick g_sticks[Joystick::kCount];

bool Valid(int id) { return id >= 0 && id < Joystick::kCount; }

#ifdef TAVU_HAVE_SDL
bool OpenSdl(int id)
{
    Stick& s = g_sticks[id];
    // An already open device counts as success, so a second capture does not open it again.
    if (s.controller != nullptr || s.joystick != nullptr)
        return true;
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) != 0)
        return false;
    if (id >= SDL_NumJoysticks())
        return false;
    // Prefers the game-controller mapping; a device SDL does not map is opened as a plain
    // joystick.
    if (SDL_IsGameController(id))
        s.controller = SDL_GameControllerOpen(id);
    if (s.controller == nullptr)
        s.joystick = SDL_JoystickOpen(id);
    s.attached = s.controller != nullptr || s.joystick != nullptr;
    return s.attached;
}

// SDL axes are signed -32768..32767; adding 32768 shifts them to 0..65535, so an axis at 0 becomes
// 32768.
int FromSdlAxis(int v) { return std::clamp(v + 32768, 0, 65535); }

void ReadSdl(int id)
{
    Stick& s = g_sticks[id];
    int x = Joystick::kCentre, y = Joystick::kCentre;
    uint32_t buttons = 0;
    if (s.controller != nullptr) {
        x = FromSdlAxis(SDL_GameControllerGetAxis(s.controller, SDL_CONTROLLER_AXIS_LEFTX));
        y = FromSdlAxis(SDL_GameControllerGetAxis(s.controller, SDL_CONTROLLER_AXIS_LEFTY));
        // A pressed d-pad direction overrides the stick on that axis, pushing it to the end.
        if (SDL_GameControllerGetButton(s.controller, SDL_CONTROLLER_BUTTON_DPAD_LEFT))
            x = 0;
        if (SDL_GameControllerGetButton(s.controller, SDL_CONTROLLER_BUTTON_DPAD_RIGHT))
            x = 65535;
        if (SDL_GameControllerGetButton(s.controller, SDL_CONTROLLER_BUTTON_DPAD_UP))
            y = 0;
        if (SDL_GameControllerGetButton(s.controller, SDL_CONTROLLER_BUTTON_DPAD_DOWN))
            y = 65535;
        const SDL_GameControllerButton map[4] = {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B,
                                                 SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_Y};
        for (int b = 0; b < 4; ++b)
            if (SDL_GameControllerGetButton(s.controller, map[b]))
                buttons |= 1u << b;
    } else if (s.joystick != nullptr) {
        if (SDL_JoystickNumAxes(s.joystick) >= 2) {
            x = FromSdlAxis(SDL_JoystickGetAxis(s.joystick, 0));
            y = FromSdlAxis(SDL_JoystickGetAxis(s.joystick, 1));
        }
        if (SDL_JoystickNumHats(s.joystick) > 0) {
            Uint8 hat = SDL_JoystickGetHat(s.joystick, 0);
            if (hat & SDL_HAT_LEFT)
                x = 0;
            if (hat & SDL_HAT_RIGHT)
                x = 65535;
            if (hat & SDL_HAT_UP)
                y = 0;
            if (hat & SDL_HAT_DOWN)
                y = 65535;
        }
        // Only the first four buttons are read, the most the 4-bit mask holds.
        for (int b = 0; b < 4 && b < SDL_JoystickNumButtons(s.joystick); ++b)
            if (SDL_JoystickGetButton(s.joystick, b))
                buttons |= 1u << b;
    } else {
        // With no device open, the stick keeps the values set through SetAxes and SetButton.
        return;
    }
    s.x = x;
    s.y = y;
    s.buttons = buttons;
}

void CloseSdl(int id)
{
    Stick& s = g_sticks[id];
    if (s.controller != nullptr)
        SDL_GameControllerClose(s.controller);
    if (s.joystick != nullptr)
        SDL_JoystickClose(s.joystick);
    s.controller = nullptr;
    s.joystick = nullptr;
}
#endif

}  // namespace

bool Joystick::SetCapture(WindowHandle hwnd, int id, uint32_t periodMs, bool changedOnly)
{
    if (!Valid(id) || hwnd == nullptr)
        return false;
    // A scripted joystick exists from the start of the run.
    ScriptedInput::Prepare();
    Stick& s = g_sticks[id];
#ifdef TAVU_HAVE_SDL
    if (Platform::Current() == Backend::Sdl && !s.attached)
        OpenSdl(id);
#endif
    if (!s.attached)
        return false;
    s.hwnd = hwnd;
    s.period = std::max(periodMs, kMinPeriod);
    s.changedOnly = changedOnly;
    // Backdating lastMove by one period makes the first Pump post a move at once; a reported
    // position of -1 matches no axis value, so that move is sent even with changedOnly.
    s.lastMove = Clock::TimeGetTime() - s.period;
    s.reportedX = s.reportedY = -1;
    s.reportedButtons = 0;
    return true;
}

void Joystick::ReleaseCapture(int id)
{
    if (Valid(id))
        g_sticks[id].hwnd = nullptr;
}

bool Joystick::IsCaptured(int id) { return Valid(id) && g_sticks[id].hwnd != nullptr; }

void Joystick::Attach(int id, bool attached)
{
    if (!Valid(id))
        return;
    g_sticks[id].attached = attached;
    if (!attached)
        g_sticks[id].hwnd = nullptr;
}

bool Joystick::IsAttached(int id) { return Valid(id) && g_sticks[id].attached; }

void Joystick::SetAxes(int id, int x, int y)
{
    if (!Valid(id))
        return;
    g_sticks[id].x = std::clamp(x, 0, 65535);
    g_sticks[id].y = std::clamp(y, 0, 65535);
}

void Joystick::SetButton(int id, int button, bool down)
{
    if (!Valid(id) || button < 0 || button > 3)
        return;
    if (down)
        g_sticks[id].buttons |= 1u << button;
    else
        g_sticks[id].buttons &= ~(1u << button);
}

void Joystick::Pump()
{
    const uint32_t now = Clock::TimeGetTime();
    for (int id = 0; id < kCount; ++id) {
        Stick& s = g_sticks[id];
        if (s.hwnd == nullptr)
            continue;
#ifdef TAVU_HAVE_SDL
        ReadSdl(id);
#endif
        // For example, reported 0b0011 and now 0b0101 give changed 0b0110, pressed 0b0100 and
        // released 0b0010.
        const uint32_t changed = (s.buttons ^ s.reportedButtons) & 0xF;
        const uint32_t pressed = changed & s.buttons, released = changed & ~s.buttons;
        if (pressed != 0)
            MessageQueue::PostMessage(s.hwnd, id == 0 ? MM_JOY1BUTTONDOWN : MM_JOY2BUTTONDOWN,
                                      (pressed << 8) | s.buttons, MakeLParam(s.x, s.y));
        if (released != 0)
            MessageQueue::PostMessage(s.hwnd, id == 0 ? MM_JOY1BUTTONUP : MM_JOY2BUTTONUP,
                                      (released << 8) | s.buttons, MakeLParam(s.x, s.y));
        s.reportedButtons = s.buttons;
        // Unsigned subtraction keeps the period check right across a wrap of the millisecond
        // clock.
        if (now - s.lastMove >= s.period) {
            const bool moved = s.x != s.reportedX || s.y != s.reportedY;
            // changedOnly suppresses move messages while the position is unchanged; otherwise one
            // is posted every period.
            if (moved || !s.changedOnly) {
                MessageQueue::PostMessage(s.hwnd, id == 0 ? MM_JOY1MOVE : MM_JOY2MOVE, s.buttons,
                                          MakeLParam(s.x, s.y));
                s.reportedX = s.x;
                s.reportedY = s.y;
            }
            s.lastMove = now;
        }
    }
}

void Joystick::Reset()
{
    for (int id = 0; id < kCount; ++id) {
#ifdef TAVU_HAVE_SDL
        CloseSdl(id);
#endif
        // Resetting to a fresh Stick also drops capture and attachment.
        g_sticks[id] = Stick{};
    }
}

}  // namespace plat
