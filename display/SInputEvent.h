#pragma once
// One input event as the window procedure posts it and the scenes take it.
// An all-zero event stands for "no event".
#include <cstdint>

enum : uint8_t {
    IE_NONE = 0,
    IE_FOCUS = 1,     // code 1 deactivated, 0 activated again; value = focus window
    IE_KEYBOARD = 2,  // code 1 pressed, 2 released; value = scan code
    IE_MOUSE = 3,     // codes 1-9 buttons, 10 moved, 11 wheel
    IE_JOYSTICK = 4,  // codes 0/3 moved, 1/4 button pressed, 2/5 released (joystick 1/2)
    IE_COMMAND = 10,  // a player command made by the scenes (code = player, value = button)
};

struct SInputEvent {
    uint8_t bUsed = 0;   // queue bookkeeping
    uint8_t bFresh = 0;  // 1: posted by the window procedure; 0: a kept copy
    int32_t nTag = 0;    // always 0 here; RemoveEvents mode 0 matches on it
    uint8_t byKind = 0;
    uint16_t wCode = 0;
    int32_t nX = 0;
    int32_t nY = 0;
    uint32_t dwFlags = 0;  // mouse events: MK_ bits from wParam
    intptr_t nValue = 0;   // scan code, button, wheel delta, focus window or command value

    bool IsEmpty() const { return byKind == IE_NONE; }
};
