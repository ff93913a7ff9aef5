#pragma once
// The SDL backend's joysticks 0 and 1: SDL game controllers (left stick or
// d-pad, buttons A, B, X, Y) or plain joysticks (axes 0 and 1 or hat 0,
// buttons 0-3), positions 0..65535 each.
#include <SDL.h>

#include <cstdint>

namespace plat {

class SdlJoysticks {
public:
    static constexpr int kCount = 2;
    // True when the joystick was opened now.
    bool Open(int id);
    // False when it is not open.
    bool Read(int id, int& x, int& y, uint32_t& buttons);
    void Close(int id);

private:
    struct Device {
        SDL_GameController* controller = nullptr;
        SDL_Joystick* joystick = nullptr;
    };
    static bool Valid(int id) { return id >= 0 && id < kCount; }

    Device m_devices[kCount];
};

}  // namespace plat
