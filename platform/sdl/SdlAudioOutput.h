#pragma once
// The SDL backend's sound output: one SDL audio device, 16-bit stereo,
// whose callback pulls from the source.  Its library registers it
// (AudioOutput) when linked into a program; Platform::Current() decides
// whether the program plays through it.
#include "platform/audio/IAudioOutput.h"

namespace plat {

class SdlAudioOutput final : public IAudioOutput {
public:
    static SdlAudioOutput& Get();

    bool Open(uint32_t rate, IAudioSource& source) override;
    void Start() override;

private:
    uint32_t m_device = 0;
};

}  // namespace plat
