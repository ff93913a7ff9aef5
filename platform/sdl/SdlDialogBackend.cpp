#include "platform/sdl/SdlDialogBackend.h"

#include <new>

#include "platform/dialog/DialogBackend.h"
#include "platform/sdl/SdlMessageBox.h"
#include "platform/sdl/SdlToolCanvas.h"
#include "platform/sdl/SdlVideo.h"

namespace plat {

namespace {

// Linking this library makes SDL the backend a program's boxes and dialogs
// can run on.
const bool g_sdlDialogsRegistered = [] {
    DialogBackend::Register(&SdlDialogBackend::Get());
    return true;
}();

}  // namespace

SdlDialogBackend& SdlDialogBackend::Get()
{
    // Never destroyed: static objects may still call in while the program
    // ends.  It lives in static storage, not on the heap, so a module that
    // holds it (the pack library's, the patcher's) can be unloaded without
    // leaving it behind.
    alignas(SdlDialogBackend) static unsigned char storage[sizeof(SdlDialogBackend)];
    static SdlDialogBackend& b = *new (storage) SdlDialogBackend;
    return b;
}

int SdlDialogBackend::ShowMessageBox(WindowHandle owner, const char* text, const char* caption, unsigned style)
{
    return SdlMessageBox::Show(owner, text, caption, style);
}

std::unique_ptr<IToolCanvas> SdlDialogBackend::OpenToolCanvas(const char* title, int width, int height)
{
    if (!SdlVideo::Start())
        return nullptr;
    return std::make_unique<SdlToolCanvas>(title, width, height);
}

}  // namespace plat
