/*
 * Keeps the state of two joysticks and turns it into joystick messages for the window that
 * captured each one. Host events store position and buttons through SetAxes and SetButton. Pump
 * reads each captured stick from the current WindowDevices backend, posts button-down and
 * button-up messages for changed buttons, and posts a move when the polling period has passed. A
 * stick must be captured through SetCapture before Pump reports anything for it.
 */
#include "platform/window/Joystick.h"

#include <algorithm>

#include "platform/host/Clock.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/ScriptedInput.h"
#include "platform/window/WindowDevices.h"

namespace plat {

namespace {

// The shortest polling period the service keeps (a period of 0 asks for it).
constexpr uint32_t kMinPeriod = 10;

struct Stick {
    bool attached = false;
    int x = Joystick::kCentre, y = Joystick::kCentre;
    uint32_t buttons = 0;
    // Capture.
    WindowHandle hwnd = nullptr;
    uint32_t period = kMinPeriod;
    bool changedOnly = false;
    uint32_t lastMove = 0;
    // -1 lies outside 0..65535, so the first due move after a capture is always reported, even
    // with changedOnly.
    int reportedX = -1, reportedY = -1;
    uint32_t reportedButtons = 0;
};

Stick g_sticks[Joystick::kCount];

bool Valid(int id) { return id >= 0 && id < Joystick::kCount; }

}  // namespace

bool Joystick::SetCapture(WindowHandle hwnd, int id, uint32_t periodMs, bool changedOnly)
{
    if (!Valid(id) || hwnd == nullptr)
        return false;
    // A scripted joystick exists from the start of the run.
    ScriptedInput::Prepare();
    Stick& s = g_sticks[id];
    if (!s.attached && WindowDevices::Current().OpenJoystick(id))
        s.attached = true;
    if (!s.attached)
        return false;
    s.hwnd = hwnd;
    // A period of 0, or any period below 10, becomes 10.
    s.period = std::max(periodMs, kMinPeriod);
    s.changedOnly = changedOnly;
    // Backdating by one period makes a move due on the first Pump; unsigned wraparound keeps this
    // right even when the clock reads less than the period.
    s.lastMove = Clock::TimeGetTime() - s.period;
    s.reportedX = s.reportedY = -1;
    // Buttons already held when the capture begins are reported as pressed on the first Pump.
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
    // Detaching also drops the capture, so Pump stops posting for that stick.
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
        WindowDevices::Current().ReadJoystick(id, s.x, s.y, s.buttons);
        // Only buttons 0-3 count. Example: reported 0b0001, now 0b0011, gives pressed 0b0010 and
        // wParam 0x0203, which is the changed bits shifted by 8 plus the held ones.
        const uint32_t changed = (s.buttons ^ s.reportedButtons) & 0xF;
        const uint32_t pressed = changed & s.buttons, released = changed & ~s.buttons;
        if (pressed != 0)
            MessageQueue::PostMessage(s.hwnd, id == 0 ? MM_JOY1BUTTONDOWN : MM_JOY2BUTTONDOWN,
                                      (pressed << 8) | s.buttons, MakeLParam(s.x, s.y));
        if (released != 0)
            MessageQueue::PostMessage(s.hwnd, id == 0 ? MM_JOY1BUTTONUP : MM_JOY2BUTTONUP, (released << 8) | s.buttons,
                                      MakeLParam(s.x, s.y));
        s.reportedButtons = s.buttons;
        if (now - s.lastMove >= s.period) {
            const bool moved = s.x != s.reportedX || s.y != s.reportedY;
            if (moved || !s.changedOnly) {
                MessageQueue::PostMessage(s.hwnd, id == 0 ? MM_JOY1MOVE : MM_JOY2MOVE, s.buttons, MakeLParam(s.x, s.y));
                s.reportedX = s.x;
                s.reportedY = s.y;
            }
            // The period restarts even when nothing is posted, so with changedOnly the position is
            // checked once per period.
            s.lastMove = now;
        }
    }
}

void Joystick::Reset()
{
    for (int id = 0; id < kCount; ++id) {
        WindowDevices::Current().CloseJoystick(id);
        g_sticks[id] = Stick{};
    }
}

}  // namespace plat
