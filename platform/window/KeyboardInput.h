#pragma once
// The keyboard service object that creates keyboard devices (in place of
// the DirectInput object).
#include "platform/window/KeyboardDevice.h"

namespace plat {

class KeyboardInput {
public:
    static HResult Create(KeyboardInput** out);
    HResult CreateKeyboard(KeyboardDevice** out);
    void Release();
    static int LiveCount();

private:
    KeyboardInput();
    ~KeyboardInput();
};

}  // namespace plat
