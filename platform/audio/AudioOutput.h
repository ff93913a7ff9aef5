#pragma once
// Where the sound output comes from: the SDL backend's audio part registers
// itself when its library (platform/sdl) is linked into a program, and the
// program plays through it when Platform chooses SDL; otherwise the
// headless form (platform/audio/headless) opens nothing.
#include "platform/audio/IAudioOutput.h"

namespace plat {

class AudioOutput {
public:
    // Called by the SDL backend's audio part from a static initialiser
    // (tests register their own, and null for none).
    static void Register(IAudioOutput* output);
    // The output this process plays through: the registered one when
    // Platform chooses SDL, else the headless one.
    static IAudioOutput& Current();
};

}  // namespace plat
