/*
 * Pumps backend events, scripted input and joysticks in one call, and Wait sleeps the full time
 * when the backend cannot wait on events.
 */
#include "platform/HostInput.h"

#include "platform/Joystick.h"
#include "platform/ScriptedInput.h"
#include "platform/host/Clock.h"
#include "platform/ui/PlatformBackend.h"

namespace plat {

void HostInput::Pump()
{
    PlatformBackend::Current().PumpEvents();
    ScriptedInput::Pump();
    Joystick::Pump();
}

void HostInput::Wait(uint32_t ms)
{
    if (!PlatformBackend::Current().WaitEvents(ms))
        Clock::Sleep(ms);
}

}  // namespace plat
