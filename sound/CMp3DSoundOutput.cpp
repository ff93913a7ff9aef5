#include "sound/CMp3DSoundOutput.h"

#include <stdexcept>

#include "sound/CMp3Player.h"
#include "sound/TheMixer.h"

uint32_t CMp3DSoundOutput::BufferBytes(int channels, int layer, bool lowerRates)
{
    uint32_t b = static_cast<uint32_t>(channels) * 73728u;
    if (lowerRates)
        b /= 2;
    if (layer == 1)
        b /= 3;
    return b;
}

CMp3DSoundOutput::CMp3DSoundOutput(int channels, uint32_t rate, uint32_t bufferBytes, CMp3Player& player)
    : m_player(player),
      m_nChannels(channels == 2 ? 2 : 1),
      m_nRate(rate),
      m_nBufferBytes(bufferBytes),
      m_nQuarter(bufferBytes / 4),
      m_staging(STAGING_BYTES, 0)
{
    m_nPos[0] = 0;
    m_nPos[1] = 2;
}

CMp3DSoundOutput::~CMp3DSoundOutput()
{
    m_player.m_nOutputBuffer.store(0);
    if (m_buffer != 0) {
        // The notifications go first (the event is closed): the headless mix
        // gives an armed buffer's consumer time at each of them, and a
        // thread that gives up before its first wait would otherwise wait
        // in its own stop, as the consumer it never became.
        Mixer().SetNotifications(m_buffer, {});
        Mixer().Stop(m_buffer);
        Mixer().ReleaseBuffer(m_buffer);
    }
}

bool CMp3DSoundOutput::Create()
{
    if (m_player.m_pDevice == 0 || m_nQuarter == 0)
        return false;
    plat::AudioFormat f;
    f.channels = static_cast<uint16_t>(m_nChannels);
    f.rate = m_nRate;
    f.bits = 16;
    m_buffer = Mixer().CreateBuffer(m_player.m_pDevice, f, m_nBufferBytes);
    if (m_buffer == 0)
        return false;
    const uint32_t q = m_nQuarter;
    if (!Mixer().SetNotifications(m_buffer, {q - 1, 2 * q - 1, 3 * q - 1, 4 * q - 1}))
        return false;
    m_nWritePos = 3 * q;
    std::vector<uint8_t> zero(m_nBufferBytes, 0);
    if (!Mixer().Write(m_buffer, 0, zero.data(), m_nBufferBytes))
        return false;
    m_nAppliedVolume = m_player.m_nVolume.load();
    Mixer().SetVolume(m_buffer, m_nAppliedVolume);
    if (!Mixer().Play(m_buffer, true))
        return false;
    m_player.m_nOutputBuffer.store(m_buffer);
    return true;
}

void CMp3DSoundOutput::Append(int channel, int16_t sample)
{
    uint32_t& p = m_nPos[channel & 1];
    // Frames longer than the staging area allows (a layer change inside the
    // stream) lose their excess samples.
    if (p + 2 > STAGING_BYTES)
        return;
    m_staging[p] = static_cast<uint8_t>(sample);
    m_staging[p + 1] = static_cast<uint8_t>(static_cast<uint16_t>(sample) >> 8);
    p += static_cast<uint32_t>(m_nChannels) * 2;
}

void CMp3DSoundOutput::AppendBlock(int channel, const int16_t* samples, int count)
{
    for (int i = 0; i < count; ++i)
        Append(channel, samples[i]);
}

uint32_t CMp3DSoundOutput::WaitSliceMs() const
{
    // Twice the playing time of a quarter.
    uint64_t frames = m_nQuarter / (static_cast<uint32_t>(m_nChannels) * 2u);
    uint64_t ms = m_nRate != 0 ? 2 * frames * 1000 / m_nRate : 500;
    return static_cast<uint32_t>(ms < 20 ? 20 : ms);
}

void CMp3DSoundOutput::Write(bool)
{
    if (++m_nFrames < 8)
        return;
    // The position in milliseconds: the frame read last times the frame's
    // duration, truncated.
    const int frame = m_player.m_nCurrentFrame.load();
    const float ms = static_cast<float>(frame > 0 ? frame : 0) * m_player.m_fMsPerFrame;
    m_player.Notify(MP3_NOTIFY_POSITION, static_cast<intptr_t>(ms));
    m_nFrames = 0;
    // Wait for the end of the quarter that is playing; a device that stops
    // calling back never holds a stop up.
    for (;;) {
        if (m_player.m_bStop.load())
            return;
        plat::NotifyWait w = Mixer().WaitNotification(m_buffer, WaitSliceMs());
        if (w == plat::NotifyWait::Signalled)
            break;
        if (w == plat::NotifyWait::Gone)
            throw std::runtime_error("music buffer lost");
    }
    if (m_player.m_bStop.load())
        return;
    if (m_nWritePos == 0) {
        uint32_t play = 0;
        if (Mixer().GetPosition(m_buffer, &play) && play < m_nQuarter)
            m_nWritePos = 3 * m_nQuarter;
    }
    // The quarter goes from the start of the staging area; a refused copy
    // drops it and the write position stays.
    if (Mixer().Write(m_buffer, m_nWritePos, m_staging.data(), m_nQuarter))
        m_nWritePos = (m_nWritePos + m_nQuarter) % m_nBufferBytes;
    CountDelivery();
    int volume = m_player.m_nVolume.load();
    if (volume != m_nAppliedVolume && Mixer().SetVolume(m_buffer, volume))
        m_nAppliedVolume = volume;
    m_nPos[0] = 0;
    m_nPos[1] = 2;
}

void CMp3DSoundOutput::Clear()
{
    m_nPos[0] = 0;
    m_nPos[1] = 2;
    m_nFrames = 0;
}
