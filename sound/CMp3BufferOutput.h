#pragma once
// An output that collects each frame's interleaved samples and hands them to
// a callback at every Write; it holds one frame at a time.  Used by the
// decode tool and by tests.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "sound/CMp3Output.h"

class CMp3BufferOutput : public CMp3Output {
public:
    using FrameSink = std::function<void(const int16_t* samples, size_t count)>;

    CMp3BufferOutput(int channels, FrameSink sink);

    void Append(int channel, int16_t sample) override;
    void AppendBlock(int channel, const int16_t* samples, int count) override;
    void Write(bool full) override;
    void Clear() override;
    void SetStop() override {}

    int GetChannels() const { return m_nChannels; }
    long GetFramesWritten() const { return m_nFrames; }

private:
    int m_nChannels;
    FrameSink m_sink;
    std::vector<int16_t> m_samples;
    size_t m_pos[2] = {0, 1};
    long m_nFrames = 0;
};
