/*
 * Collects decoded 16-bit samples into the fill block and queues whole blocks on the mixer queue
 * that Create opens. Each channel is written at its own byte offset, stepping by the frame width,
 * so the channels interleave. Write counts frames, and only every 32nd call moves blocks. The
 * first two filled blocks are held back and queued together. After that, each filled block is
 * queued, the blocks rotate, and the thread waits until the block due for refilling has played.
 * Clear drops everything and restarts that warm-up. The destructor either resets the queue after
 * SetStop, or flushes and waits up to four seconds per block.
 */
#include "sound/CMp3WaveOutput.h"

#include <algorithm>
#include <utility>

#include "platform/host/Clock.h"
#include "sound/CMp3Player.h"
#include "sound/TheMixer.h"

namespace {
constexpr uint32_t kRetryMs = 20;
}  // namespace

CMp3WaveOutput::CMp3WaveOutput(int channels, uint32_t rate, uint32_t bufferBytes, CMp3Player& player)
    : m_player(player), m_nChannels(channels == 2 ? 2 : 1), m_nRate(rate), m_nBlockBytes(bufferBytes)
{
    // Every block starts as B zeroed bytes.
    for (SBlock& b : m_Blocks)
        b.data.assign(m_nBlockBytes, 0);
    ResetPositions();
}

CMp3WaveOutput::~CMp3WaveOutput()
{
    // Clears the queue id that Create published to the player, before the queue is released below.
    m_player.m_nOutputBuffer.store(0);
    if (m_queue == 0)
        return;
    // After SetStop, queued audio is dropped instead of played out.
    if (m_bClosing) {
        Mixer().ResetQueue(m_queue);
    } else {
        // Flush: a pending block, and the partly filled one padded with
        // silence, then wait (bounded) until everything queued has played.
        if (m_nQueued == 1) {
            uint64_t t = 0;
            if (Mixer().QueueBlock(m_queue, m_Blocks[0].data.data(), m_nBlockBytes, &t))
                m_Blocks[0].ticket = t;
        }
        if (m_nFrames > 0) {
            // Pads with silence from the first channel's write position to the block's end.
            std::fill(m_Blocks[2].data.begin() + std::min<size_t>(m_nPos[0], m_nBlockBytes), m_Blocks[2].data.end(), 0);
            uint64_t t = 0;
            if (Mixer().QueueBlock(m_queue, m_Blocks[2].data.data(), m_nBlockBytes, &t))
                m_Blocks[2].ticket = t;
            CountDelivery();
        }
        for (SBlock& b : m_Blocks)
            WaitDone(b, 4000);
    }
    Mixer().ReleaseBuffer(m_queue);
    plat::Clock::Sleep(kRetryMs);
}

bool CMp3WaveOutput::Create()
{
    // Fails without the player's device, or with a zero block size, which would make every Append
    // drop its sample.
    if (m_player.m_pDevice == 0 || m_nBlockBytes == 0)
        return false;
    plat::AudioFormat f;
    f.channels = static_cast<uint16_t>(m_nChannels);
    f.rate = m_nRate;
    f.bits = 16;
    m_queue = Mixer().CreateQueue(m_player.m_pDevice, f);
    if (m_queue == 0)
        return false;
    Mixer().SetVolume(m_queue, m_player.m_nVolume.load());
    m_player.m_nOutputBuffer.store(m_queue);
    return true;
}

void CMp3WaveOutput::ResetPositions()
{
    m_nPos[0] = 0;
    // In stereo, left sample n lands at byte 4n and right sample n at 4n+2.
    m_nPos[1] = 2;
}

void CMp3WaveOutput::Append(int channel, int16_t sample)
{
    // channel & 1 folds any channel number onto position 0 or 1.
    uint32_t& p = m_nPos[channel & 1];
    // A block holds 32 frames of the first frame's length; longer frames (a
    // layer change inside the stream) lose their excess samples.
    if (p + 2 > m_nBlockBytes)
        return;
    std::vector<uint8_t>& d = m_Blocks[2].data;
    // Stored little-endian: the sample -2 (0xFFFE) becomes the bytes FE FF.
    d[p] = static_cast<uint8_t>(sample);
    d[p + 1] = static_cast<uint8_t>(static_cast<uint16_t>(sample) >> 8);
    p += static_cast<uint32_t>(m_nChannels) * 2;
}

void CMp3WaveOutput::AppendBlock(int channel, const int16_t* samples, int count)
{
    for (int i = 0; i < count; ++i)
        Append(channel, samples[i]);
}

bool CMp3WaveOutput::WaitDone(SBlock& block, uint32_t maxMs)
{
    // Polls every 20 ms and counts only the time slept. A ticket of 0 means nothing is
    // outstanding, so the call returns true at once.
    uint32_t waited = 0;
    while (block.ticket != 0) {
        if (Mixer().IsBlockDone(m_queue, block.ticket)) {
            block.ticket = 0;
            return true;
        }
        if (m_player.m_bStop.load() || waited >= maxMs)
            return false;
        plat::Clock::Sleep(kRetryMs);
        waited += kRetryMs;
    }
    return true;
}

void CMp3WaveOutput::Write(bool)
{
    // The flag argument is ignored.
    if (++m_nFrames < 32)
        return;
    m_nFrames = 0;
    // Steady state: two blocks are already on the queue.
    if (m_nQueued >= 2) {
        uint64_t t = 0;
        if (Mixer().QueueBlock(m_queue, m_Blocks[2].data.data(), m_nBlockBytes, &t))
            m_Blocks[2].ticket = t;
        CountDelivery();
        // Rotate: the filled block to the front, the others back one.
        std::swap(m_Blocks[1], m_Blocks[2]);
        std::swap(m_Blocks[0], m_Blocks[1]);
        // The block now due for filling must have played; waiting for it
        // paces the decoder to the device.
        while (!WaitDone(m_Blocks[2], 0xFFFFFFFFu)) {
            if (m_player.m_bStop.load())
                break;
        }
    } else {
        // Warm-up: after the second block fills, the first (now at [0]) and the second (at [2])
        // are queued together.
        ++m_nQueued;
        if (m_nQueued == 2) {
            uint64_t t = 0;
            if (Mixer().QueueBlock(m_queue, m_Blocks[0].data.data(), m_nBlockBytes, &t))
                m_Blocks[0].ticket = t;
            if (Mixer().QueueBlock(m_queue, m_Blocks[2].data.data(), m_nBlockBytes, &t))
                m_Blocks[2].ticket = t;
            CountDelivery();
        }
        std::swap(m_Blocks[1], m_Blocks[2]);
        std::swap(m_Blocks[0], m_Blocks[1]);
    }
    // Only the positions return to the start; the new fill block keeps its old bytes until samples
    // overwrite them.
    ResetPositions();
}

void CMp3WaveOutput::Clear()
{
    // Tickets are dropped along with the queued audio, so no later wait blocks on them.
    Mixer().ResetQueue(m_queue);
    for (SBlock& b : m_Blocks) {
        b.ticket = 0;
        std::fill(b.data.begin(), b.data.end(), 0);
    }
    ResetPositions();
    m_nFrames = 0;
    m_nQueued = 0;
}
