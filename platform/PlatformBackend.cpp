#include "platform/PlatformBackend.h"

#include "platform/Platform.h"
#include "platform/headless/HeadlessBackend.h"

namespace plat {

namespace {
// Constant-initialised: the SDL library may register before any other
// static of this file would have been constructed.
constinit IPlatformBackend* g_registered = nullptr;
}  // namespace

void PlatformBackend::Register(IPlatformBackend* backend) { g_registered = backend; }

IPlatformBackend* PlatformBackend::Registered() { return g_registered; }

IPlatformBackend& PlatformBackend::Current()
{
    if (g_registered != nullptr && Platform::Current() == Backend::Sdl)
        return *g_registered;
    return HeadlessBackend::Get();
}

}  // namespace plat
