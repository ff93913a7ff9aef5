#include "sound/CMp3BufferOutput.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

CMp3BufferOutput::CMp3BufferOutput(int channels, FrameSink sink)
    : m_nChannels(channels == 2 ? 2 : 1), m_sink(std::move(sink))
{
    m_samples.reserve(1152 * 2);
    Clear();
}

void CMp3BufferOutput::Append(int channel, int16_t sample)
{
    const int ch = channel == 1 && m_nChannels == 2 ? 1 : 0;
    size_t& p = m_pos[ch];
    if (p >= m_samples.size())
        m_samples.resize(p + 1 + 64 * static_cast<size_t>(m_nChannels), 0);
    m_samples[p] = sample;
    p += static_cast<size_t>(m_nChannels);
}

void CMp3BufferOutput::AppendBlock(int channel, const int16_t* samples, int count)
{
    if (count <= 0)
        return;
    const int ch = channel == 1 && m_nChannels == 2 ? 1 : 0;
    const size_t step = static_cast<size_t>(m_nChannels);
    size_t p = m_pos[ch];
    // The last sample written, or for two channels the end of the last
    // sample frame (both its samples may be rewritten as one word).
    const size_t last = step == 2 ? p - static_cast<size_t>(ch) + 2 * static_cast<size_t>(count) - 1
                                  : p + static_cast<size_t>(count) - 1;
    if (last >= m_samples.size())
        m_samples.resize(last + 1 + 1152 * step, 0);
    int16_t* out = m_samples.data();
    if (step == 2) {
        int16_t* o = out + p;
        int i = 0;
        if constexpr (std::endian::native == std::endian::little) {
            // Eight sample frames at a time: each is one 32-bit word, the
            // left sample in its low half.
            typedef uint32_t U8 __attribute__((vector_size(32)));
            typedef uint16_t H8 __attribute__((vector_size(16)));
            int16_t* frames = o - ch;
            const uint32_t keep = ch == 0 ? 0xFFFF0000u : 0x0000FFFFu;
            const int shift = 16 * ch;
            for (; i + 8 <= count; i += 8) {
                U8 w;
                H8 h;
                std::memcpy(&w, frames + 2 * i, sizeof w);
                std::memcpy(&h, samples + i, sizeof h);
                w = (w & keep) | (__builtin_convertvector(h, U8) << shift);
                std::memcpy(frames + 2 * i, &w, sizeof w);
            }
        }
        for (; i < count; ++i)
            o[2 * i] = samples[i];
        p += 2 * static_cast<size_t>(count);
    } else {
        std::copy(samples, samples + count, out + p);
        p += static_cast<size_t>(count);
    }
    m_pos[ch] = p;
}

void CMp3BufferOutput::Write(bool)
{
    size_t end = 0;
    for (int ch = 0; ch < m_nChannels; ++ch) {
        // One past the last sample this channel wrote.
        size_t e = m_pos[ch] > static_cast<size_t>(ch) ? m_pos[ch] - static_cast<size_t>(m_nChannels) + 1 : 0;
        if (e > end)
            end = e;
    }
    // Whole sample frames only: a channel that wrote less reads as silence.
    end = (end + static_cast<size_t>(m_nChannels) - 1) / static_cast<size_t>(m_nChannels) *
          static_cast<size_t>(m_nChannels);
    if (end > m_samples.size())
        m_samples.resize(end, 0);
    ++m_nFrames;
    if (m_sink && end > 0)
        m_sink(m_samples.data(), end);
    Clear();
}

void CMp3BufferOutput::Clear()
{
    std::fill(m_samples.begin(), m_samples.end(), 0);
    m_pos[0] = 0;
    m_pos[1] = 1;
}
