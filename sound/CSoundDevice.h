#pragma once
// The narration player's own sound device on the platform mixer.
#include <cstdint>
#include <string>

#include "platform/audio/AudioMixer.h"
#include "sound/VoiceResult.h"

class CVoiceBuffer;

class CSoundDevice {
public:
    CSoundDevice() = default;
    ~CSoundDevice();
    CSoundDevice(const CSoundDevice&) = delete;
    CSoundDevice& operator=(const CSoundDevice&) = delete;

    HRESULT Initialize(void* window, uint32_t cooperativeLevel, uint16_t channels, uint32_t rate, uint16_t bits);
    HRESULT SetPrimaryFormat(uint16_t channels, uint32_t rate, uint16_t bits);
    // A sound from a WAVE file with `count` buffers of the file's data size.
    HRESULT Create(CVoiceBuffer** out, const std::string& path, uint32_t flags, int algorithm3d, uint32_t count);
    plat::AudioDeviceId GetDevice() const { return m_pDS; }

private:
    void Release();
    plat::AudioDeviceId m_pDS = 0;
};
