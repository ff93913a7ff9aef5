#pragma once
// The SDL backend's boxes and dialogs: modal message boxes (SdlMessageBox)
// and the dialogs' tool windows (SdlToolCanvas).  Its library registers it
// (DialogBackend) when linked into a program, and the SDL module hands it
// out (platform/sdl/module); Platform::Current() decides whether the
// program runs on it.
#include "platform/dialog/IDialogBackend.h"

namespace plat {

class SdlDialogBackend final : public IDialogBackend {
public:
    static SdlDialogBackend& Get();

    int ShowMessageBox(WindowHandle owner, const char* text, const char* caption, unsigned style) override;
    std::unique_ptr<IToolCanvas> OpenToolCanvas(const char* title, int width, int height) override;
};

}  // namespace plat
