#pragma once
// Abstract sink of the decoder's 16-bit PCM.  An output keeps one write
// position per channel, so Append interleaves the channels; Write is called
// once per decoded frame.
#include <cstdint>

class CMp3Output {
public:
    virtual ~CMp3Output() = default;
    virtual void Append(int channel, int16_t sample) = 0;
    virtual void Write(bool full) = 0;
    virtual void Clear() = 0;
    virtual void SetStop() = 0;
    // The samples of one synthesis step of one channel, in order; the same
    // as calling Append for each.  Outputs may do it faster.
    virtual void AppendBlock(int channel, const int16_t* samples, int count)
    {
        for (int i = 0; i < count; ++i)
            Append(channel, samples[i]);
    }
    // How many times the output has handed staged samples to the device;
    // the decoding thread watches it to tell damaged data from music.
    uint64_t Deliveries() const { return m_nDeliveries; }

protected:
    void CountDelivery() { ++m_nDeliveries; }

private:
    uint64_t m_nDeliveries = 0;
};
