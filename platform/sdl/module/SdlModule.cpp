// The SDL backend's boxes and dialogs as a module of their own,
// libTavuSdlBackend.so: what must not load SDL with itself (the pack
// library, the patcher) loads this the first time it needs a window or a
// box (DialogBackend::UseSdlModule).  Its one export hands out the dialog
// backend; everything else in it stays hidden.
#include "platform/dialog/DialogBackend.h"
#include "platform/sdl/SdlDialogBackend.h"

extern "C" __attribute__((visibility("default"))) plat::IDialogBackend* TavuSdlModuleBackend(int interfaceVersion)
{
    if (interfaceVersion != plat::kSdlModuleVersion)
        return nullptr;
    return &plat::SdlDialogBackend::Get();
}
