/*
 * Owns one mixer device for narration and builds CVoiceBuffer sounds on it. Initialize replaces
 * any earlier device and sets its format. Create opens the WAVE file with CWavReader and makes
 * count buffers of the file's data size. It hands them, together with the reader, to a new
 * CVoiceBuffer, whose constructor fills the first buffer; the first buffer's bytes are then copied
 * into the rest.
 */
#include "sound/CSoundDevice.h"

#include <memory>
#include <new>
#include <vector>

#include "sound/CVoiceBuffer.h"
#include "sound/CWavReader.h"
#include "sound/TheMixer.h"

CSoundDevice::~CSoundDevice() { Release(); }

void CSoundDevice::Release()
{
    if (m_pDS != 0)
        Mixer().ReleaseDevice(m_pDS);
    m_pDS = 0;
}

HRESULT CSoundDevice::Initialize(void*, uint32_t, uint16_t channels, uint32_t rate, uint16_t bits)
{
    // Releasing the earlier device first lets Initialize be called again without leaking it.
    Release();
    m_pDS = Mixer().CreateDevice();
    if (m_pDS == 0)
        return E_FAIL;
    return SetPrimaryFormat(channels, rate, bits);
}

HRESULT CSoundDevice::SetPrimaryFormat(uint16_t channels, uint32_t rate, uint16_t bits)
{
    if (m_pDS == 0)
        return CO_E_NOTINITIALIZED;
    plat::AudioFormat f;
    f.channels = channels;
    f.rate = rate;
    f.bits = bits;
    // A refused format returns E_INVALIDARG but leaves the device open.
    return Mixer().SetDeviceFormat(m_pDS, f) ? S_OK : E_INVALIDARG;
}

HRESULT CSoundDevice::Create(CVoiceBuffer** out, const std::string& path, uint32_t, int, uint32_t count)
{
    if (m_pDS == 0)
        return CO_E_NOTINITIALIZED;
    if (out == nullptr || path.empty() || count == 0)
        return E_INVALIDARG;
    *out = nullptr;
    auto reader = std::unique_ptr<CWavReader>(new (std::nothrow) CWavReader);
    if (reader == nullptr)
        return E_OUTOFMEMORY;
    HRESULT hr = reader->Open(path, CWavReader::WAVEFILE_READ);
    if (FAILED(hr))
        return hr;
    uint32_t size = reader->GetSize();
    // Empty files and formats that are not playable PCM are refused.
    if (size == 0 || !reader->GetFormat().IsPlayablePcm())
        return E_FAIL;
    std::vector<plat::AudioBufferId> buffers;
    for (uint32_t i = 0; i < count; ++i) {
        plat::AudioBufferId b = Mixer().CreateBuffer(m_pDS, reader->GetFormat().ToAudio(), size);
        if (b == 0) {
            for (plat::AudioBufferId x : buffers)
                Mixer().ReleaseBuffer(x);
            // Buffers made so far are released. For example, with count 3, a failure on the third
            // buffer frees two and returns E_OUTOFMEMORY, while a failure on the first returns
            // E_FAIL.
            return i == 0 ? E_FAIL : E_OUTOFMEMORY;
        }
        buffers.push_back(b);
    }
    // On success the buffers and the reader belong to the CVoiceBuffer.
    CVoiceBuffer* sound = new (std::nothrow) CVoiceBuffer(buffers, size, std::move(reader));
    if (sound == nullptr) {
        for (plat::AudioBufferId x : buffers)
            Mixer().ReleaseBuffer(x);
        return E_OUTOFMEMORY;
    }
    // Every further buffer is a duplicate of the first.
    if (count > 1) {
        std::vector<uint8_t> bytes(size);
        // If the read fails, the further buffers are left unwritten; write results are not
        // checked.
        if (Mixer().Read(buffers[0], 0, bytes.data(), size))
            for (uint32_t i = 1; i < count; ++i)
                Mixer().Write(buffers[i], 0, bytes.data(), size);
    }
    *out = sound;
    return S_OK;
}
