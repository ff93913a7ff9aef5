#pragma once
// The music output of the game: a looping mixer buffer of B bytes refilled a
// quarter (Q = B/4, 8 frames) at a time when the play cursor passes the end
// of a quarter.  The decoder's samples are staged here and copied once per
// quarter.  Used by the decoding thread only.
#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "sound/CMp3Output.h"

class CMp3Player;

class CMp3DSoundOutput : public CMp3Output {
public:
    static constexpr uint32_t STAGING_BYTES = 204800;

    // B = channels x 73728 bytes, halved for the lower sampling
    // frequencies, a third for Layer I.
    static uint32_t BufferBytes(int channels, int layer, bool lowerRates);

    CMp3DSoundOutput(int channels, uint32_t rate, uint32_t bufferBytes, CMp3Player& player);
    ~CMp3DSoundOutput() override;

    // Creates the buffer on the player's device, zeroes it, applies the
    // player's volume and starts it looping.  False when any step fails.
    bool Create();

    void Append(int channel, int16_t sample) override;
    void AppendBlock(int channel, const int16_t* samples, int count) override;
    // Throws std::runtime_error when the buffer is gone (device released).
    void Write(bool full) override;
    void Clear() override;
    void SetStop() override { m_bStopping = true; }

    plat::AudioBufferId Buffer() const { return m_buffer; }
    uint32_t QuarterBytes() const { return m_nQuarter; }
    // The wait for a notification gives up after this long (real ms) and
    // looks at the stop flag again.
    uint32_t WaitSliceMs() const;

private:
    CMp3Player& m_player;
    int m_nChannels;
    uint32_t m_nRate;
    uint32_t m_nBufferBytes;
    uint32_t m_nQuarter;
    int m_nFrames = 0;
    uint32_t m_nPos[2] = {0, 2};
    std::vector<uint8_t> m_staging;
    plat::AudioBufferId m_buffer = 0;
    uint32_t m_nWritePos = 0;
    int m_nAppliedVolume = 1;  // none applied yet
    bool m_bStopping = false;
};
