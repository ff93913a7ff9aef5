#pragma once
// Where the window devices come from: the SDL backend's window part
// registers itself when its library (platform/sdl) is linked into a
// program, and the program runs its windows on it when Platform chooses
// SDL; otherwise the headless form (platform/window/headless) answers.
#include "platform/window/IWindowDevices.h"

namespace plat {

class WindowDevices {
public:
    // Called by the SDL backend's window part from a static initialiser
    // (tests register their own, and null for none).
    static void Register(IWindowDevices* devices);
    // The registered devices, null when the program has none (whether or
    // not it runs on them).
    static IWindowDevices* Registered();
    // The devices this process runs on: the registered ones when Platform
    // chooses SDL, else the headless ones.
    static IWindowDevices& Current();
};

}  // namespace plat
