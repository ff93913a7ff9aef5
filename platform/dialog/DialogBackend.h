#pragma once
// Where the boxes and dialogs come from.  The SDL backend's dialog part
// registers itself when its library (platform/sdl) is linked into a
// program; a program or library that must not load the window system with
// itself (the patcher, the pack library) names instead the SDL backend's
// module, loaded only once a window or a box is needed (UseSdlModule).  The
// headless form (platform/dialog/headless) is always there.
// Platform::Current() chooses between them.
#include <string>

#include "platform/dialog/IDialogBackend.h"

namespace plat {

class DialogBackend {
public:
    // Called by the SDL backend's library from a static initialiser (tests
    // register their own, and null for none).
    static void Register(IDialogBackend* backend);
    // The registered backend, null when the program has none.
    static IDialogBackend* Registered();
    // The SDL backend is the module SdlModuleFileName() in folder (with a
    // trailing "/"; empty: no module), loaded the first time the backend is
    // asked for while Platform chooses SDL.  A module that cannot be loaded
    // is said once on stderr, and the headless form answers from then on.
    static void UseSdlModule(const std::string& folder);
    static std::string SdlModuleFileName();
    // An SDL backend can be had: one is registered, or a module is named
    // that has not failed to load.
    static bool HasSdl();
    // The backend this process runs on: the SDL one when Platform chooses
    // SDL (loading the module the first time), else the headless one.
    static IDialogBackend& Current();
};

// The SDL module's one export, by this name: its dialog backend, or null
// when the module was built against another version of what it hands out.
using PfnSdlModuleBackend = IDialogBackend* (*)(int interfaceVersion);
inline constexpr const char* kSdlModuleEntry = "TavuSdlModuleBackend";
// Raised whenever what the module hands out changes its layout
// (IDialogBackend, IToolCanvas, ToolEvent).
inline constexpr int kSdlModuleVersion = 3;

}  // namespace plat
