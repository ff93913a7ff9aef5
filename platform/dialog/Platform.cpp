/*
 * Chooses the backend in a fixed order: a forced choice, then whether SDL can be had at all, then
 * TAVU_PLATFORM, then a display setting; NoDisplay follows the same order to tell when only the
 * missing display led to headless.
 */
#include "platform/dialog/Platform.h"

#include <atomic>
#include <cstring>

#include "platform/dialog/DialogBackend.h"
#include "platform/host/Settings.h"

namespace plat {

namespace {
// -1 means nothing forced; otherwise the Backend as an int (Sdl 0, Headless 1).
constinit std::atomic<int> g_forced{-1};
}

bool Platform::HasSdl() { return DialogBackend::HasSdl(); }

Backend Platform::Current()
{
    int f = g_forced.load(std::memory_order_relaxed);
    if (f >= 0)
        return static_cast<Backend>(f);
    if (!HasSdl())
        return Backend::Headless;
    // Any other value falls through to the display check as if unset.
    if (const char* p = Settings::Get("TAVU_PLATFORM")) {
        if (std::strcmp(p, "headless") == 0)
            return Backend::Headless;
        if (std::strcmp(p, "sdl") == 0)
            return Backend::Sdl;
    }
    if (Settings::Get("DISPLAY") || Settings::Get("WAYLAND_DISPLAY"))
        return Backend::Sdl;
    return Backend::Headless;
}

bool Platform::NoDisplay()
{
    // A forced choice or an absent SDL backend decides before any display is looked at.
    if (g_forced.load(std::memory_order_relaxed) >= 0 || !HasSdl())
        return false;
    if (const char* p = Settings::Get("TAVU_PLATFORM"))
        if (std::strcmp(p, "headless") == 0 || std::strcmp(p, "sdl") == 0)
            return false;
    return !Settings::Get("DISPLAY") && !Settings::Get("WAYLAND_DISPLAY");
}

std::string Platform::DisplaySettings()
{
    std::string named;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = Settings::Get(name);
        if (value == nullptr)
            continue;
        // " and " goes only between entries, e.g. "DISPLAY=:0 and WAYLAND_DISPLAY=wayland-0" when
        // both are set.
        named += (named.empty() ? "" : " and ") + std::string(name) + "=" + value;
    }
    return named;
}

void Platform::Force(Backend b) { g_forced.store(static_cast<int>(b), std::memory_order_relaxed); }

}  // namespace plat
