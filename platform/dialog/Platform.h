#pragma once
// Backend choice: a real SDL2 window and devices, or headless (canvas in
// memory, sound mixed into a buffer, message boxes answered from a setting).
// Each part of the backend follows it: the boxes and dialogs here
// (DialogBackend::Current()), the windows and the sound output in the units
// that declare them.

#include <string>

namespace plat {

enum class Backend { Sdl, Headless };

class Platform {
public:
    // TAVU_PLATFORM=sdl|headless; without it, SDL when a display exists
    // (DISPLAY or WAYLAND_DISPLAY) and the program has the SDL backend
    // (HasSdl), else headless.  An explicit "sdl" still falls back to
    // headless when it has not.
    static Backend Current();
    static bool IsHeadless() { return Current() == Backend::Headless; }
    // The program links the SDL backend's dialog part (platform/sdl), or
    // names its module and that has not failed to load
    // (DialogBackend::UseSdlModule).
    static bool HasSdl();
    // True when headless was chosen only because no display exists (no
    // setting asked for a backend, the program has the SDL backend).
    static bool NoDisplay();
    // The settings that name the display, for a message: "DISPLAY=:0",
    // "WAYLAND_DISPLAY=wayland-0", both joined by " and ", or "" for none.
    static std::string DisplaySettings();
    // Tests force a backend for the rest of the process.
    static void Force(Backend b);
};

}  // namespace plat
