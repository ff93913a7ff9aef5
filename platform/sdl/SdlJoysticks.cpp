/*
 * Opens SDL devices into two fixed slots and reads each as a stick position of 0..65535 per axis
 * plus a four-bit button mask. Open must succeed before Read returns data. A slot holds either a
 * game controller or a plain joystick, never both, and Close empties it so the slot can be opened
 * again.
 */
#include "platform/sdl/SdlJoysticks.h"

#include <algorithm>

namespace plat {

namespace {

// The middle of the range, where a centred stick reports.
constexpr int kSdlStickCentre = 32767;

// SDL axes run -32768..32767, and adding 32768 shifts them to 0..65535: -32768 becomes 0, 0
// becomes 32768, and 32767 becomes 65535. The clamp keeps any wider input in range.
int FromSdlAxis(int v) { return std::clamp(v + 32768, 0, 65535); }

}  // namespace

bool SdlJoysticks::Open(int id)
{
    if (!Valid(id))
        return false;
    Device& d = m_devices[id];
    // A slot that is already open fails rather than opening the device twice.
    if (d.controller != nullptr || d.joystick != nullptr)
        return false;
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) != 0)
        return false;
    // The device count is asked only after the subsystem is up. An id past the connected devices
    // fails.
    if (id >= SDL_NumJoysticks())
        return false;
    if (SDL_IsGameController(id))
        d.controller = SDL_GameControllerOpen(id);
    // Falls back to the plain joystick API when the device is not a known controller or opening it
    // as one failed.
    if (d.controller == nullptr)
        d.joystick = SDL_JoystickOpen(id);
    return d.controller != nullptr || d.joystick != nullptr;
}

bool SdlJoysticks::Read(int id, int& outX, int& outY, uint32_t& outButtons)
{
    if (!Valid(id))
        return false;
    const Device& d = m_devices[id];
    // Starts at the centre, so a joystick with fewer than two axes reports centred.
    int x = kSdlStickCentre, y = kSdlStickCentre;
    uint32_t buttons = 0;
    if (d.controller != nullptr) {
        x = FromSdlAxis(SDL_GameControllerGetAxis(d.controller, SDL_CONTROLLER_AXIS_LEFTX));
        y = FromSdlAxis(SDL_GameControllerGetAxis(d.controller, SDL_CONTROLLER_AXIS_LEFTY));
        // A pressed d-pad direction overrides the stick on that axis, pinning it to 0 or 65535.
        if (SDL_GameControllerGetButton(d.controller, SDL_CONTROLLER_BUTTON_DPAD_LEFT))
            x = 0;
        if (SDL_GameControllerGetButton(d.controller, SDL_CONTROLLER_BUTTON_DPAD_RIGHT))
            x = 65535;
        if (SDL_GameControllerGetButton(d.controller, SDL_CONTROLLER_BUTTON_DPAD_UP))
            y = 0;
        if (SDL_GameControllerGetButton(d.controller, SDL_CONTROLLER_BUTTON_DPAD_DOWN))
            y = 65535;
        const SDL_GameControllerButton map[4] = {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B,
                                                 SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_Y};
        // Bit b is set for map[b], so A pressed together with Y gives 1 | 8 = 9.
        for (int b = 0; b < 4; ++b)
            if (SDL_GameControllerGetButton(d.controller, map[b]))
                buttons |= 1u << b;
    } else if (d.joystick != nullptr) {
        if (SDL_JoystickNumAxes(d.joystick) >= 2) {
            x = FromSdlAxis(SDL_JoystickGetAxis(d.joystick, 0));
            y = FromSdlAxis(SDL_JoystickGetAxis(d.joystick, 1));
        }
        if (SDL_JoystickNumHats(d.joystick) > 0) {
            Uint8 hat = SDL_JoystickGetHat(d.joystick, 0);
            if (hat & SDL_HAT_LEFT)
                x = 0;
            if (hat & SDL_HAT_RIGHT)
                x = 65535;
            if (hat & SDL_HAT_UP)
                y = 0;
            if (hat & SDL_HAT_DOWN)
                y = 65535;
        }
        for (int b = 0; b < 4 && b < SDL_JoystickNumButtons(d.joystick); ++b)
            if (SDL_JoystickGetButton(d.joystick, b))
                buttons |= 1u << b;
    } else {
        // Neither device is open, so the outputs stay untouched.
        return false;
    }
    outX = x;
    outY = y;
    outButtons = buttons;
    return true;
}

void SdlJoysticks::Close(int id)
{
    if (!Valid(id))
        return;
    Device& d = m_devices[id];
    if (d.controller != nullptr)
        SDL_GameControllerClose(d.controller);
    if (d.joystick != nullptr)
        SDL_JoystickClose(d.joystick);
    // Resetting the slot lets Open accept this id again. Closing an empty slot does nothing.
    d = Device{};
}

}  // namespace plat
