#pragma once
// The effect channels: one sound "device" on the platform mixer, a playing
// primary buffer, and 16 buffer slots (0..10 free effect slots, 11..15 the
// numbered channels 0..4).  Each play loads the effect's ".sss" file from the
// main pack into a fresh buffer and plays it once.  Main thread only.
#include <cstdint>

#include "platform/audio/AudioMixer.h"
#include "sound/SSoundSlot.h"

class IFileManager;

// The volume (hundredths of a dB) the next buffer creation applies.
extern int g_nEffectVolume;

class CSoundChannels {
public:
    static constexpr int SLOT_COUNT = 16;
    static constexpr int FREE_SLOTS = 11;
    static constexpr int CHANNEL_COUNT = 5;

    CSoundChannels();
    ~CSoundChannels();
    CSoundChannels(const CSoundChannels&) = delete;
    CSoundChannels& operator=(const CSoundChannels&) = delete;

    // window is kept for the interface's sake; the mixer needs none.
    bool Create(void* window, int soundCount);
    void CreateDevice(void* window);
    void PlayEffectFree(int fileId, int volume);
    void PlayOnChannel(int fileId, int volume, int channel);
    void PlayEffect(int fileId, int slot);
    bool LoadWave(int slot, int fileId);
    bool PlaySlot(int slot);
    bool IsChannelBusy(int channel) const;
    bool IsSlotBusy(int slot) const;
    void ReleaseFinished();
    void ReleaseSlot(int slot);
    void StopSlot(int slot);
    void ReleaseAll();
    void ReleaseDevice();
    plat::AudioDeviceId GetDirectSound() const { return m_pDS; }
    bool HasDevice() const { return m_pDS != 0; }
    int GetSpare() const { return m_nSpare; }
    void SetSpare(int v) { m_nSpare = v; }
    void Unused(int) {}
    // Why the last load refused its file as damaged (a wrong tag, a cut
    // file, a format that cannot be played), handed out once; null when no
    // file was refused since.  A load that fails for want of a device, a
    // slot or a buffer is no damage.
    const char* TakeDamage();
    // The pack the effect files are read from (the main pack unless set).
    void SetPack(IFileManager* pack) { m_pPack = pack; }
    const SSoundSlot& Slot(int slot) const { return m_Slot[slot]; }

    int m_nSoundCount = 0;

private:
    bool CreateBuffer(int slot);
    IFileManager* Pack() const;
    bool Damaged(const char* why);

    int m_nSpare = 0;
    SSoundSlot m_Slot[SLOT_COUNT];
    plat::AudioBufferId m_pPrimary = 0;
    plat::AudioDeviceId m_pDS = 0;
    IFileManager* m_pPack = nullptr;
    const char* m_pszDamage = nullptr;
};

extern CSoundChannels g_SoundChannels;
