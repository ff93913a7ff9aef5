#pragma once
// Backend choice: a real SDL2 window and devices, or headless (canvas in
// memory, sound mixed into a buffer, message boxes answered from a setting).

namespace plat {

enum class Backend { Sdl, Headless };

class Platform {
public:
    // TAVU_PLATFORM=sdl|headless; without it, SDL when a display exists
    // (DISPLAY or WAYLAND_DISPLAY) and SDL support is built in, else headless.
    // An explicit "sdl" still falls back to headless when SDL is not built in.
    static Backend Current();
    static bool IsHeadless() { return Current() == Backend::Headless; }
    static bool HasSdl();
    // True when headless was chosen only because no display exists (no
    // setting asked for a backend, SDL is built in).
    static bool NoDisplay();
    // Tests force a backend for the rest of the process.
    static void Force(Backend b);
};

}  // namespace plat
