#pragma once
// One buffer slot of the effect channels: the header fields of the sound it
// holds and its mixer buffer (0 = slot empty).
#include <cstdint>

#include "platform/audio/AudioMixer.h"
#include "sound/SWaveFormat.h"

struct SSoundSlot {
    uint32_t nDataBytes = 0;
    SWaveFormat format;
    plat::AudioBufferId buffer = 0;
    bool IsBusy() const { return buffer != 0; }
};
