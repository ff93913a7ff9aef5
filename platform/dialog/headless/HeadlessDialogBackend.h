#pragma once
// The boxes and dialogs of a program without a display: message boxes are
// written and answered from a setting (MessageBoxService), dialogs follow
// their scripts.  Every call here answers that the host has nothing to
// offer (tests derive their recording backends from it).
#include "platform/dialog/IDialogBackend.h"

namespace plat {

class HeadlessDialogBackend : public IDialogBackend {
public:
    static HeadlessDialogBackend& Get();

    int ShowMessageBox(WindowHandle, const char*, const char*, unsigned) override { return 0; }
    std::unique_ptr<IToolCanvas> OpenToolCanvas(const char*, int, int) override { return nullptr; }
};

}  // namespace plat
