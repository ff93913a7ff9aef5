/*
 * Pump drains host events first, then scripted input, then joystick reports. Wait sleeps when the
 * backend has no events to wait for.
 */
#include "platform/window/HostInput.h"

#include "platform/host/Clock.h"
#include "platform/window/Joystick.h"
#include "platform/window/ScriptedInput.h"
#include "platform/window/WindowDevices.h"

namespace plat {

void HostInput::Pump()
{
    WindowDevices::Current().PumpEvents();
    ScriptedInput::Pump();
    Joystick::Pump();
}

void HostInput::Wait(uint32_t ms)
{
    if (!WindowDevices::Current().WaitEvents(ms))
        Clock::Sleep(ms);
}

}  // namespace plat
