#pragma once
// What the host's window system does for the boxes and dialogs of this
// unit: modal message boxes, and a small window to draw a dialog in (the
// tool canvas).  Two forms implement it: SDL's (platform/sdl: linked into a
// program, or loaded as the module beside the pack library and the
// patcher; DialogBackend says which) and the headless one
// (platform/dialog/headless: no window; every call answers "nothing here"
// and the callers write their boxes and follow their scripts).  The rest of
// the layer never asks which it has: it calls the one DialogBackend::Current()
// names.
#include <memory>

#include "platform/dialog/IToolCanvas.h"
#include "platform/dialog/MessageBox.h"

namespace plat {

class IDialogBackend {
public:
    virtual ~IDialogBackend() = default;

    // A modal message box: IDOK, IDYES or IDNO, or 0 when the backend could
    // not show it.
    virtual int ShowMessageBox(WindowHandle owner, const char* text, const char* caption, unsigned style) = 0;

    // A small window to draw dialogs in; null when the backend has none.
    virtual std::unique_ptr<IToolCanvas> OpenToolCanvas(const char* title, int width, int height) = 0;
};

}  // namespace plat
