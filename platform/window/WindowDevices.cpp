#include "platform/window/WindowDevices.h"

#include <atomic>

#include "platform/dialog/Platform.h"
#include "platform/window/headless/HeadlessWindowDevices.h"

namespace plat {

namespace {

// Constant-initialised: the SDL library may register before any other
// static of this file would have been constructed.
constinit std::atomic<IWindowDevices*> g_registered{nullptr};

}  // namespace

void WindowDevices::Register(IWindowDevices* devices) { g_registered.store(devices); }

IWindowDevices* WindowDevices::Registered() { return g_registered.load(); }

IWindowDevices& WindowDevices::Current()
{
    if (IWindowDevices* registered = g_registered.load(); registered != nullptr && Platform::Current() == Backend::Sdl)
        return *registered;
    return HeadlessWindowDevices::Get();
}

}  // namespace plat
