#pragma once
// Where the platform backend comes from.  The SDL backend registers itself
// when its library (platform/sdl) is linked into a program, as the movie
// player does (MovieBackend); a shared library that must not load the window
// system with itself (the pack library) names instead the SDL backend's
// module, loaded only once a window or a box is needed (UseSdlModule).  The
// headless backend (platform/dialog/headless) is always there.
// Platform::Current() chooses between them.
#include <string>

#include "platform/dialog/IPlatformBackend.h"

namespace plat {

class PlatformBackend {
public:
    // Called by the SDL backend's library from a static initialiser (tests
    // register their own, and null for none).
    static void Register(IPlatformBackend* backend);
    // The registered backend, null when the program has none.
    static IPlatformBackend* Registered();
    // The SDL backend is the module SdlModuleFileName() in folder (with a
    // trailing "/"; empty: no module), loaded the first time the backend is
    // asked for while Platform chooses SDL.  A module that cannot be loaded
    // is said once on stderr, and the headless backend answers from then on.
    static void UseSdlModule(const std::string& folder);
    static std::string SdlModuleFileName();
    // An SDL backend can be had: one is registered, or a module is named
    // that has not failed to load.
    static bool HasSdl();
    // The backend this process runs on: the SDL one when Platform chooses
    // SDL (loading the module the first time), else the headless one.
    static IPlatformBackend& Current();
};

// The SDL module's one export, by this name: its backend, or null when the
// module was built against another version of IPlatformBackend.
using PfnSdlModuleBackend = IPlatformBackend* (*)(int interfaceVersion);
inline constexpr const char* kSdlModuleEntry = "TavuSdlModuleBackend";
// Raised whenever IPlatformBackend or IToolCanvas change their layout.
inline constexpr int kPlatformBackendVersion = 2;

}  // namespace plat
