#pragma once
// Keyboard accelerators (TranslateAccelerator): a key-down message that
// matches a table entry becomes WM_COMMAND (wParam: the command in the low
// word, 1 in the high word) sent to the window's procedure, and the key
// message itself must then not be dispatched.
//
// Keys are set-1 scan codes as in lParam bits 16-23 (this platform has no
// virtual-key codes); the extended bit is not compared, so an entry for
// Enter covers the keypad Enter as well.  The modifiers must match exactly:
// an entry without FSHIFT does not fire while Shift is held.
#include <cstddef>
#include <cstdint>

#include "platform/window/WindowMessages.h"

namespace plat {

enum : uint8_t { FSHIFT = 0x04, FCONTROL = 0x08, FALT = 0x10 };

struct Accel {
    uint8_t fVirt;  // FSHIFT | FCONTROL | FALT
    uint8_t scan;   // set-1 scan code
    uint16_t cmd;
};

class Accelerators {
public:
    // True when msg was turned into a command for hwnd.
    static bool Translate(WindowHandle hwnd, const Accel* table, size_t count, const Msg& msg);
};

}  // namespace plat
