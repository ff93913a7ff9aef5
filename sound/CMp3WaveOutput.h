#pragma once
// The block-style music output: three rotating blocks of B bytes, a full
// block (32 frames) at a time queued on a mixer block queue.  Waiting for a
// block to finish paces the decoder; every wait looks at the player's stop
// flag.  Used by the decoding thread only.
#include <cstdint>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "sound/CMp3Output.h"

class CMp3Player;

class CMp3WaveOutput : public CMp3Output {
public:
    CMp3WaveOutput(int channels, uint32_t rate, uint32_t bufferBytes, CMp3Player& player);
    ~CMp3WaveOutput() override;

    bool Create();
    void Append(int channel, int16_t sample) override;
    void AppendBlock(int channel, const int16_t* samples, int count) override;
    void Write(bool full) override;
    void Clear() override;
    void SetStop() override { m_bClosing = true; }

    plat::AudioBufferId Queue() const { return m_queue; }

private:
    struct SBlock {
        std::vector<uint8_t> data;
        uint64_t ticket = 0;  // queued and not yet known to be done
    };
    // Waits until a queued block has played; false when the stop flag rose
    // or the wait ran out.
    bool WaitDone(SBlock& block, uint32_t maxMs);
    void ResetPositions();

    CMp3Player& m_player;
    int m_nChannels;
    uint32_t m_nRate;
    uint32_t m_nBlockBytes;
    SBlock m_Blocks[3];  // [2] is the one being filled
    uint32_t m_nPos[2] = {0, 2};
    int m_nFrames = 0;
    int m_nQueued = 0;
    bool m_bClosing = false;
    plat::AudioBufferId m_queue = 0;
};
