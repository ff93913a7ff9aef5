#include "platform/audio/AudioOutput.h"

#include <atomic>

#include "platform/audio/headless/HeadlessAudioOutput.h"
#include "platform/dialog/Platform.h"

namespace plat {

namespace {

// Constant-initialised: the SDL library may register before any other
// static of this file would have been constructed.
constinit std::atomic<IAudioOutput*> g_registered{nullptr};

}  // namespace

void AudioOutput::Register(IAudioOutput* output) { g_registered.store(output); }

IAudioOutput& AudioOutput::Current()
{
    if (IAudioOutput* registered = g_registered.load(); registered != nullptr && Platform::Current() == Backend::Sdl)
        return *registered;
    return HeadlessAudioOutput::Get();
}

}  // namespace plat
