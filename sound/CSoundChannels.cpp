/*
 * Runs 16 effect slots on one mixer device. CreateDevice opens the device and starts a primary
 * buffer that keeps playing. PlayEffectFree takes the first idle slot among 0..10, and
 * PlayOnChannel maps channel n to slot 11+n. Both go through PlayEffect, which uses LoadWave to
 * read the effect file into a new buffer of the slot and then plays it once. ReleaseFinished frees
 * buffers that have stopped, and ReleaseAll stops everything and closes the device. Loads refused
 * for file damage leave a reason that TakeDamage hands out once.
 */
#include "sound/CSoundChannels.h"

#include <vector>

#include "core/GamePackFiles.h"
#include "packfile/IFileManager.h"
#include "sound/CSssHeader.h"
#include "sound/TheMixer.h"

// Each play stores its volume here just before loading; CreateBuffer applies it to the new buffer.
int g_nEffectVolume = 0;
CSoundChannels g_SoundChannels;

namespace {
constexpr uint32_t kPrimaryBytes = 4096;
}  // namespace

CSoundChannels::CSoundChannels() = default;

CSoundChannels::~CSoundChannels()
{
    for (int i = 0; i < SLOT_COUNT; ++i) {
        if (m_Slot[i].IsBusy()) {
            StopSlot(i);
            ReleaseSlot(i);
        }
    }
}

// With no pack set, or after SetPack(nullptr), reads come from the global main pack.
IFileManager* CSoundChannels::Pack() const { return m_pPack != nullptr ? m_pPack : g_pPackFile; }

bool CSoundChannels::Create(void* window, int soundCount)
{
    // Releases earlier slots and the earlier device first, so Create can be called again.
    ReleaseAll();
    CreateDevice(window);
    for (SSoundSlot& s : m_Slot)
        s.buffer = 0;
    m_nSoundCount = soundCount;
    // Success depends only on the device; a failed primary buffer does not fail Create.
    return m_pDS != 0;
}

void CSoundChannels::CreateDevice(void*)
{
    for (SSoundSlot& s : m_Slot) {
        s.nDataBytes = 0;
        s.buffer = 0;
    }
    m_pDS = Mixer().CreateDevice();
    if (m_pDS == 0)
        return;
    // The primary format: 2 channels, 22050 Hz, 16 bits, playing silence.
    plat::AudioFormat primary;
    primary.channels = 2;
    primary.rate = 22050;
    primary.bits = 16;
    Mixer().SetDeviceFormat(m_pDS, primary);
    m_pPrimary = Mixer().CreateBuffer(m_pDS, primary, kPrimaryBytes);
    if (m_pPrimary != 0)
        Mixer().Play(m_pPrimary, true);
}

void CSoundChannels::PlayEffectFree(int fileId, int volume)
{
    // Ids at or past the sound count are ignored. When all 11 free slots are busy, the effect is
    // dropped.
    if (m_pDS == 0 || fileId >= m_nSoundCount)
        return;
    g_nEffectVolume = volume;
    for (int i = 0; i < FREE_SLOTS; ++i) {
        if (!m_Slot[i].IsBusy()) {
            PlayEffect(fileId, i);
            return;
        }
    }
}

void CSoundChannels::PlayOnChannel(int fileId, int volume, int channel)
{
    if (m_pDS == 0 || channel < 0 || channel >= CHANNEL_COUNT)
        return;
    g_nEffectVolume = volume;
    // A channel that is still busy is not interrupted, because PlayEffect returns for a busy slot.
    PlayEffect(fileId, FREE_SLOTS + channel);
}

void CSoundChannels::PlayEffect(int fileId, int slot)
{
    if (m_pDS == 0 || slot < 0 || slot >= SLOT_COUNT || m_Slot[slot].IsBusy())
        return;
    // LoadWave releases the slot on its own failures after buffer creation; only a failed start is
    // released here.
    if (LoadWave(slot, fileId) && !PlaySlot(slot))
        ReleaseSlot(slot);
}

bool CSoundChannels::CreateBuffer(int slot)
{
    SSoundSlot& s = m_Slot[slot];
    // The buffer is sized exactly to the file's N data bytes, in the file's format.
    s.buffer = Mixer().CreateBuffer(m_pDS, s.format.ToAudio(), s.nDataBytes);
    if (s.buffer == 0)
        return false;
    // On failure the freshly created buffer is released again, leaving the slot idle.
    if (!Mixer().SetPosition(s.buffer, 0) || !Mixer().SetVolume(s.buffer, g_nEffectVolume)) {
        ReleaseSlot(slot);
        return false;
    }
    return true;
}

bool CSoundChannels::LoadWave(int slot, int fileId)
{
    IFileManager* pack = Pack();
    // An id of -1 means no file and is not counted as damage.
    if (fileId == -1 || pack == nullptr || slot < 0 || slot >= SLOT_COUNT)
        return false;
    // An unreadable pack file is recorded as damage, unlike the device and slot failures.
    if (pack->SetFilePointer(fileId, 0, FILE_BEGIN) == -1)
        return Damaged("the file cannot be read");
    uint8_t header[CSssHeader::SIZE];
    uint32_t got = 0;
    if (!pack->ReadFile(fileId, header, sizeof header, &got))
        return Damaged("the file cannot be read");
    CSssHeader h;
    uint32_t high = 0;
    // Only the low 32 bits of the file size take part in Parse's bounds check.
    if (!h.Parse(header, got, pack->GetFileSize(fileId, &high)))
        return Damaged(h.m_pszWhy);
    SSoundSlot& s = m_Slot[slot];
    s.nDataBytes = h.m_nDataBytes;
    s.format = h.m_Format;
    s.buffer = 0;
    if (!CreateBuffer(slot))
        return false;
    std::vector<uint8_t> data;
    // Parse has already bounded N by the file size, but the allocation can still fail; that is
    // caught and the slot is freed.
    try {
        data.resize(s.nDataBytes);
    } catch (...) {
        ReleaseSlot(slot);
        return false;
    }
    got = 0;
    // A short read counts as damage, since the header promised N bytes.
    if (!pack->ReadFile(fileId, data.data(), s.nDataBytes, &got) || got < s.nDataBytes) {
        ReleaseSlot(slot);
        return Damaged("the file cannot be read whole");
    }
    if (!Mixer().Write(s.buffer, 0, data.data(), s.nDataBytes)) {
        ReleaseSlot(slot);
        return false;
    }
    return true;
}

// Records the reason and returns false, so a caller can refuse with a single return Damaged(...).
bool CSoundChannels::Damaged(const char* why)
{
    m_pszDamage = why;
    return false;
}

// The reason is cleared as it is taken, so each refusal is reported once.
const char* CSoundChannels::TakeDamage()
{
    const char* why = m_pszDamage;
    m_pszDamage = nullptr;
    return why;
}

bool CSoundChannels::PlaySlot(int slot) { return Mixer().Play(m_Slot[slot].buffer, false); }

bool CSoundChannels::IsChannelBusy(int channel) const
{
    return m_pDS != 0 && channel >= 0 && channel < CHANNEL_COUNT && m_Slot[FREE_SLOTS + channel].IsBusy();
}

bool CSoundChannels::IsSlotBusy(int slot) const
{
    return m_pDS != 0 && slot >= 0 && slot < SLOT_COUNT && m_Slot[slot].IsBusy();
}

void CSoundChannels::ReleaseFinished()
{
    // Slots whose buffers have stopped playing are released, making free slots available to
    // PlayEffectFree again.
    for (int i = 0; i < SLOT_COUNT; ++i)
        if (m_Slot[i].IsBusy() && !Mixer().IsPlaying(m_Slot[i].buffer))
            ReleaseSlot(i);
}

void CSoundChannels::ReleaseSlot(int slot)
{
    // Out-of-range or idle slots are ignored, so releasing a slot twice does nothing.
    if (slot < 0 || slot >= SLOT_COUNT || !m_Slot[slot].IsBusy())
        return;
    Mixer().ReleaseBuffer(m_Slot[slot].buffer);
    m_Slot[slot].buffer = 0;
}

void CSoundChannels::StopSlot(int slot)
{
    if (slot >= 0 && slot < SLOT_COUNT && m_Slot[slot].IsBusy())
        Mixer().Stop(m_Slot[slot].buffer);
}

void CSoundChannels::ReleaseAll()
{
    for (int i = 0; i < SLOT_COUNT; ++i) {
        if (m_Slot[i].IsBusy()) {
            StopSlot(i);
            ReleaseSlot(i);
        }
    }
    ReleaseDevice();
}

void CSoundChannels::ReleaseDevice()
{
    for (int i = 0; i < SLOT_COUNT; ++i)
        ReleaseSlot(i);
    // The primary buffer is stopped before it is released; the device goes last.
    if (m_pPrimary != 0) {
        Mixer().Stop(m_pPrimary);
        Mixer().ReleaseBuffer(m_pPrimary);
        m_pPrimary = 0;
    }
    if (m_pDS != 0)
        Mixer().ReleaseDevice(m_pDS);
    m_pDS = 0;
}
