#pragma once
// Where the platform backend comes from.  The SDL backend registers itself
// when its library (platform/sdl) is linked into a program, as the movie
// player does (MovieBackend); the headless backend (platform/headless) is
// always there.  Platform::Current() chooses between them.
#include "platform/IPlatformBackend.h"

namespace plat {

class PlatformBackend {
public:
    // Called by the SDL backend's library from a static initialiser (tests
    // register their own, and null for none).
    static void Register(IPlatformBackend* backend);
    // The registered backend, null when the program has none.
    static IPlatformBackend* Registered();
    // The backend this process runs on: the registered one when Platform
    // chooses SDL, else the headless one.
    static IPlatformBackend& Current();
};

}  // namespace plat
