#pragma once
// The process's sound mixer, which every output of this folder feeds.
#include "platform/audio/AudioMixer.h"

inline plat::AudioMixer& Mixer() { return plat::AudioMixer::Get(); }
