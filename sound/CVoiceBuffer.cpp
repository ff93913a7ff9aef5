/*
 * Holds N mixer buffers of one sound, with the WAVE reader as its data source. The constructor
 * fills the first buffer and rewinds them all. Fill reads the whole data size from the start,
 * optionally repeating a short file, and pads the rest with silence. Play starts an idle buffer,
 * or a random one when all are busy. Stop, Reset and SetVolume act on every buffer.
 */
#include "sound/CVoiceBuffer.h"

#include <cstdlib>

#include "sound/TheMixer.h"

CVoiceBuffer::CVoiceBuffer(std::vector<plat::AudioBufferId> buffers, uint32_t size, std::unique_ptr<CWavReader> reader)
    : m_Buffers(std::move(buffers)), m_dwSize(size), m_pReader(std::move(reader))
{
    // Only the first buffer is filled here; CSoundDevice copies it into the others.
    if (!m_Buffers.empty())
        Fill(m_Buffers[0], false);
    Reset();
}

CVoiceBuffer::~CVoiceBuffer()
{
    for (plat::AudioBufferId b : m_Buffers)
        Mixer().ReleaseBuffer(b);
}

HRESULT CVoiceBuffer::Restore(plat::AudioBufferId buffer, bool* restored)
{
    if (restored != nullptr)
        *restored = false;
    // Mixer buffers are never lost; a released one cannot come back, and the
    // tries are bounded either way.
    for (int i = 0; i < MAX_RESTORE_TRIES; ++i) {
        if (Mixer().IsBuffer(buffer))
            return S_OK;
    }
    return E_FAIL;
}

HRESULT CVoiceBuffer::Fill(plat::AudioBufferId buffer, bool repeatIfShorter)
{
    if (buffer == 0 || m_pReader == nullptr)
        return CO_E_NOTINITIALIZED;
    HRESULT hr = Restore(buffer, nullptr);
    if (FAILED(hr))
        return hr;
    std::vector<uint8_t> data;
    try {
        data.resize(m_dwSize);
    } catch (...) {
        return E_OUTOFMEMORY;
    }
    // Rewinding first makes every fill read from the start of the data.
    hr = m_pReader->Rewind();
    if (FAILED(hr))
        return hr;
    uint32_t got = 0;
    hr = m_pReader->Read(data.data(), m_dwSize, &got);
    if (FAILED(hr))
        return hr;
    if (got < m_dwSize) {
        // Repeats the sound to fill the buffer. With a size of 1000 and 400 bytes per pass, three
        // reads give 400, 400 and 200 bytes. A read of 0 ends the loop.
        if (repeatIfShorter && got > 0) {
            uint32_t at = got;
            while (at < m_dwSize) {
                m_pReader->Rewind();
                uint32_t n = 0;
                m_pReader->Read(data.data() + at, m_dwSize - at, &n);
                if (n == 0)
                    break;
                at += n;
            }
            got = at;
        }
        // 8-bit PCM is unsigned, so its silence is 0x80; other sample sizes use 0.
        uint8_t silence = m_pReader->GetFormat().wBitsPerSample == 8 ? 0x80 : 0;
        for (uint32_t i = got; i < m_dwSize; ++i)
            data[i] = silence;
    }
    return Mixer().Write(buffer, 0, data.data(), m_dwSize) ? S_OK : E_FAIL;
}

HRESULT CVoiceBuffer::Play(uint32_t, uint32_t flags)
{
    if (m_Buffers.empty())
        return CO_E_NOTINITIALIZED;
    plat::AudioBufferId pick = 0;
    for (plat::AudioBufferId b : m_Buffers) {
        if (!Mixer().IsPlaying(b)) {
            pick = b;
            break;
        }
    }
    if (pick == 0)
        pick = m_Buffers[static_cast<size_t>(std::rand()) % m_Buffers.size()];
    bool restored = false;
    HRESULT hr = Restore(pick, &restored);
    if (FAILED(hr))
        return hr;
    if (restored) {
        hr = Fill(pick, false);
        if (FAILED(hr))
            return hr;
        Reset();
    }
    // Bit 0 of flags asks for looping playback.
    constexpr uint32_t DSBPLAY_LOOPING = 1;
    return Mixer().Play(pick, (flags & DSBPLAY_LOOPING) != 0) ? S_OK : E_FAIL;
}

HRESULT CVoiceBuffer::Stop()
{
    HRESULT hr = S_OK;
    // Every buffer is tried; the result is E_FAIL if any of them refused.
    for (plat::AudioBufferId b : m_Buffers)
        if (!Mixer().Stop(b))
            hr = E_FAIL;
    return hr;
}

HRESULT CVoiceBuffer::Reset()
{
    HRESULT hr = S_OK;
    for (plat::AudioBufferId b : m_Buffers)
        if (!Mixer().SetPosition(b, 0))
            hr = E_FAIL;
    return hr;
}

bool CVoiceBuffer::IsPlaying()
{
    for (plat::AudioBufferId b : m_Buffers)
        if (Mixer().IsPlaying(b))
            return true;
    return false;
}

plat::AudioBufferId CVoiceBuffer::GetBuffer(uint32_t index) const
{
    // An out-of-range index yields 0.
    return index < m_Buffers.size() ? m_Buffers[index] : 0;
}

HRESULT CVoiceBuffer::SetVolume(int volume, int* old)
{
    if (m_Buffers.empty())
        return CO_E_NOTINITIALIZED;
    // The old volume comes from the first buffer only. A failed set stops the loop, leaving
    // earlier buffers changed.
    if (old != nullptr && !Mixer().GetVolume(m_Buffers[0], old))
        return E_FAIL;
    for (plat::AudioBufferId b : m_Buffers)
        if (!Mixer().SetVolume(b, volume))
            return E_INVALIDARG;
    return S_OK;
}
