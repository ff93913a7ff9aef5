#pragma once
// The SDL backend's message box: a real modal box (works before any window
// exists and over a full-screen window), shown by a child process that ends
// with the program (BoxProcesses).
#include "platform/dialog/MessageBox.h"

namespace plat {

class SdlMessageBox {
public:
    // IDOK, IDYES or IDNO; 0 when SDL could not show the box (no display).
    static int Show(WindowHandle owner, const char* text, const char* caption, unsigned style);
};

}  // namespace plat
