#include "platform/window/HostInput.h"

#include "platform/dialog/PlatformBackend.h"
#include "platform/host/Clock.h"
#include "platform/window/Joystick.h"
#include "platform/window/ScriptedInput.h"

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
