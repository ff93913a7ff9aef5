#pragma once
// A sound of the narration player: N mixer buffers holding the same sound,
// filled from the WAVE reader it owns.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "sound/CWavReader.h"
#include "sound/VoiceResult.h"

class CVoiceBuffer {
public:
    // Most tries to bring back a lost buffer.
    static constexpr int MAX_RESTORE_TRIES = 100;

    CVoiceBuffer(std::vector<plat::AudioBufferId> buffers, uint32_t size, std::unique_ptr<CWavReader> reader);
    virtual ~CVoiceBuffer();
    CVoiceBuffer(const CVoiceBuffer&) = delete;
    CVoiceBuffer& operator=(const CVoiceBuffer&) = delete;

    HRESULT Fill(plat::AudioBufferId buffer, bool repeatIfShorter);
    HRESULT Restore(plat::AudioBufferId buffer, bool* restored);
    HRESULT Play(uint32_t priority = 0, uint32_t flags = 0);
    HRESULT Stop();
    HRESULT Reset();
    bool IsPlaying();
    plat::AudioBufferId GetBuffer(uint32_t index) const;
    uint32_t GetCount() const { return static_cast<uint32_t>(m_Buffers.size()); }
    uint32_t GetSize() const { return m_dwSize; }
    // Volume of every buffer (hundredths of a dB); the old one out.
    HRESULT SetVolume(int volume, int* old);

private:
    std::vector<plat::AudioBufferId> m_Buffers;
    uint32_t m_dwSize;
    std::unique_ptr<CWavReader> m_pReader;
};
