#pragma once
// One input event as the window procedure queues it and the scenes take it.
// An empty event (all zero) stands for no event.
#include <cstdint>

enum : uint8_t {
    IE_NONE = 0,
    IE_FOCUS = 1,
    IE_KEYBOARD = 2,
    IE_MOUSE = 3,
    IE_JOYSTICK = 4,
    IE_COMMAND = 10,  // a player command made by the scenes' translation
};

struct SInputEvent {
    uint8_t bUsed;
    uint8_t bFresh;
    uint32_t dwTag;
    uint8_t byKind;
    uint16_t wCode;
    int32_t nX;
    int32_t nY;
    uint32_t dwFlags;
    int32_t nValue;
};
