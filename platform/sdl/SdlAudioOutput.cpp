#include "platform/sdl/SdlAudioOutput.h"

#include <SDL.h>

#include <new>

#include "platform/audio/AudioOutput.h"

namespace plat {

namespace {

void SdlAudioCallback(void* user, Uint8* stream, int len)
{
    auto* source = static_cast<IAudioSource*>(user);
    source->MixInto(reinterpret_cast<int16_t*>(stream), static_cast<uint32_t>(len) / 4);
}

// Linking this library makes SDL the output a program's sound can play
// through.
const bool g_sdlAudioRegistered = [] {
    AudioOutput::Register(&SdlAudioOutput::Get());
    return true;
}();

}  // namespace

SdlAudioOutput& SdlAudioOutput::Get()
{
    // Never destroyed: the device's callback may still run while the
    // program ends.
    alignas(SdlAudioOutput) static unsigned char storage[sizeof(SdlAudioOutput)];
    static SdlAudioOutput& o = *new (storage) SdlAudioOutput;
    return o;
}

bool SdlAudioOutput::Open(uint32_t rate, IAudioSource& source)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    SDL_AudioSpec want{}, have{};
    want.freq = static_cast<int>(rate);
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioCallback;
    want.userdata = &source;
    m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    return m_device != 0;
}

void SdlAudioOutput::Start()
{
    if (m_device != 0)
        SDL_PauseAudioDevice(m_device, 0);
}

}  // namespace plat
