#pragma once
// Joysticks in place of the multimedia joystick service: a captured
// joystick reports to its window with MM_JOYnMOVE (lParam: x in the low
// word, y in the high word, 0..65535 each; wParam: the buttons held) at its
// polling period, or only on a change of position when captured with the
// change flag, and with MM_JOYnBUTTONDOWN / MM_JOYnBUTTONUP whenever buttons
// change (wParam: JOY_BUTTONnCHG bits of every button that changed together,
// and the buttons held).
//
// SDL backend: SDL game controllers (left stick or d-pad, buttons A, B, X,
// Y) or plain joysticks (axes 0 and 1 or hat 0, buttons 0-3).  Headless:
// joysticks exist when the scripted input (or a test) attaches them.
#include <cstdint>

#include "platform/window/WindowMessages.h"

namespace plat {

class Joystick {
public:
    static constexpr int kCount = 2;
    static constexpr int kCentre = 32767;

    // joySetCapture: id 0 or 1; false when that joystick does not exist.
    static bool SetCapture(WindowHandle hwnd, int id, uint32_t periodMs, bool changedOnly);
    static void ReleaseCapture(int id);
    static bool IsCaptured(int id);

    // The joystick's state as the host reports it.
    static void Attach(int id, bool attached);
    static bool IsAttached(int id);
    static void SetAxes(int id, int x, int y);
    static void SetButton(int id, int button, bool down);

    // Posts the messages that are due.
    static void Pump();
    // Forgets every joystick and capture (tests).
    static void Reset();
};

}  // namespace plat
