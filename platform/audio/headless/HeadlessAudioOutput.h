#pragma once
// The sound output of a program without a device: none opens, and the
// mixer mixes on the program's clock (AudioMixer).
#include "platform/audio/IAudioOutput.h"

namespace plat {

class HeadlessAudioOutput : public IAudioOutput {
public:
    static HeadlessAudioOutput& Get();

    bool Open(uint32_t, IAudioSource&) override { return false; }
    void Start() override {}
};

}  // namespace plat
