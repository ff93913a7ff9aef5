#pragma once
// The host's sound output, as this unit plays through it: 16-bit stereo at
// one rate, pulled from a source on the output's own thread.  SDL's backend
// provides it (platform/sdl, registered through AudioOutput when a program
// links its audio part); without it, or headless, no output opens and the
// mixer mixes on the program's clock.
#include <cstdint>

namespace plat {

// What the output pulls its sound from (the mixer is one).
class IAudioSource {
public:
    // frames stereo frames into out, on the output's thread.
    virtual void MixInto(int16_t* out, uint32_t frames) = 0;

protected:
    ~IAudioSource() = default;
};

class IAudioOutput {
public:
    virtual ~IAudioOutput() = default;

    // Opens the output at rate, to pull from source once started; false
    // when none opens.
    virtual bool Open(uint32_t rate, IAudioSource& source) = 0;
    virtual void Start() = 0;
};

}  // namespace plat
