/*
 * Plays one narration sound at a time. Init makes the device at 2 channels, 22050 Hz, 16 bits.
 * PlayFile stops and deletes the current sound, builds a one-buffer sound from the file and starts
 * it. PlayVoice builds that file's path in the Voice folder under the program folder.
 */
#include "sound/CVoicePlayer.h"

#include <new>

#include "sound/CSoundDevice.h"
#include "sound/CVoiceBuffer.h"

CVoicePlayer::~CVoicePlayer()
{
    delete m_pSound;
    m_pSound = nullptr;
    delete m_pDevice;
    m_pDevice = nullptr;
}

HRESULT CVoicePlayer::Init(void* window)
{
    // The device object is kept across Init calls; Initialize replaces its mixer device.
    if (m_pDevice == nullptr)
        m_pDevice = new (std::nothrow) CSoundDevice;
    if (m_pDevice == nullptr)
        return E_OUTOFMEMORY;
    constexpr uint32_t DSSCL_PRIORITY = 2;
    return m_pDevice->Initialize(window, DSSCL_PRIORITY, 2, 22050, 16);
}

HRESULT CVoicePlayer::PlayFile(const std::string& path)
{
    if (m_pSound != nullptr && m_pSound->IsPlaying())
        m_pSound->Stop();
    // The old sound is deleted before loading, so a failed load leaves no sound at all.
    delete m_pSound;
    m_pSound = nullptr;
    if (m_pDevice == nullptr)
        return CO_E_NOTINITIALIZED;
    constexpr uint32_t DSBCAPS_CTRLVOLUME = 0x80;
    HRESULT hr = m_pDevice->Create(&m_pSound, path, DSBCAPS_CTRLVOLUME, 0, 1);
    if (FAILED(hr)) {
        m_pSound = nullptr;
        return hr;
    }
    return m_pSound->Play(0, 0);
}

HRESULT CVoicePlayer::PlayVoice(const std::string& programFolder, const std::string& name)
{
    Stop();
    std::string path = programFolder;
    // For example, the folder "C:\Game" and the name "a.wav" give "C:\Game\Voice\a.wav", while an
    // empty folder gives "Voice\a.wav".
    if (!path.empty() && path.back() != '\\' && path.back() != '/')
        path += '\\';
    path += "Voice\\";
    path += name;
    if (path.size() >= MAX_PATH_BYTES)
        return E_INVALIDARG;
    return PlayFile(path);
}

void CVoicePlayer::Stop()
{
    if (m_pSound != nullptr) {
        m_pSound->Stop();
        // The sound is kept and rewound, so a later Play starts from the beginning.
        m_pSound->Reset();
    }
}

HRESULT CVoicePlayer::SetVolume(int volume)
{
    if (m_pSound == nullptr)
        return CO_E_NOTINITIALIZED;
    int old = 0;
    // The previous volume is read but not returned.
    return m_pSound->SetVolume(volume, &old);
}

bool CVoicePlayer::IsPlaying() { return m_pSound != nullptr && m_pSound->IsPlaying(); }
