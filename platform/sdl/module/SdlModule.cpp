// The SDL backend as a module of its own, libTavuSdlBackend.so: a shared
// library that must not load SDL with itself (the pack library) loads this
// the first time it needs a window or a box (PlatformBackend::UseSdlModule).
// Its one export hands out the backend; everything else in it stays hidden.
#include "platform/dialog/PlatformBackend.h"
#include "platform/sdl/SdlBackend.h"

extern "C" __attribute__((visibility("default"))) plat::IPlatformBackend* TavuSdlModuleBackend(int interfaceVersion)
{
    if (interfaceVersion != plat::kPlatformBackendVersion)
        return nullptr;
    return &plat::SdlBackend::Get();
}
