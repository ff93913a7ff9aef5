#include "sound/CGWave.h"

#include <cstdio>
#include <string>

#include "core/CDataFileLog.h"
#include "core/GamePackFiles.h"
#include "core/Verify.h"
#include "packfile/IFileManager.h"
#include "sound/CSoundChannels.h"

IMPLEMENT_RTCLASS(CGWave, CGObj)

CGWave* g_pWave = nullptr;
CGWave::EffectSwitch CGWave::s_pfnEffectOff = nullptr;

namespace {

// The effect files that have shown their damage box in this run.
CDataFileLog g_EffectFiles;

std::string EffectPath(const SEffectRow& row) { return std::string("Effect\\") + row.szName + ".sss"; }

}  // namespace

CGWave::CGWave()
{
    g_pWave = this;
    for (int32_t& id : m_nFileId)
        id = 0;
    // A missing file (the pack reports it) moves the later files' ids down
    // by one; that is expected, and the check is shown at most once.
    int missing = 0;
    bool reported = false;
    for (const SEffectRow& row : EFFECT_TABLE) {
        const std::string file = EffectPath(row);
        const char* path = file.c_str();
        int id = g_pPackFile != nullptr ? g_pPackFile->OpenFile(path, GENERIC_READ, 0) : -1;
        m_nFileId[row.nId] = id;
        if (id == -1) {
            ++missing;
            continue;
        }
        // The channels refuse file ids from 59 on: the effect files must be
        // the first files opened in the main pack, so that their ids equal
        // the effect ids.
        if (!reported)
            reported = !VERIFYMSG(id == row.nId - missing,
                                  "%s: file id %d, expected %d (the main pack was used before the effects)", path, id,
                                  row.nId - missing);
    }
    SetMute(false);
    ClearQueue();
    SetVolumeLevel(4);
}

CGWave::~CGWave()
{
    if (g_pWave == this)
        g_pWave = nullptr;
}

bool CGWave::Init()
{
    g_SoundChannels.Create(nullptr, SOUND_COUNT);
    return true;
}

bool CGWave::Exit()
{
    g_SoundChannels.ReleaseAll();
    return true;
}

void CGWave::SetEffectSwitch(EffectSwitch isOff) { s_pfnEffectOff = isOff; }

void CGWave::ClearQueue()
{
    m_nQueue = 0;
    for (uint16_t& c : m_wCooldown)
        c = 0;
}

void CGWave::SetVolumeLevel(int level)
{
    if (level < 0)
        level = 0;
    if (level > 4)
        level = 4;
    m_fVolume = static_cast<float>(level) * 0.175f + 0.3f;
}

void CGWave::PlayEffect(int id, int volume)
{
    if (s_pfnEffectOff != nullptr && s_pfnEffectOff())
        return;
    if (id < 1 || id >= SOUND_COUNT)
        return;
    // In double precision: the single-precision product lands one above
    // the intended values at levels 2 and 3.
    int v = static_cast<int>(static_cast<double>(volume) * m_fVolume);
    if (v <= 0)
        return;
    if (m_wCooldown[id] != 0 || m_nQueue >= MAX_QUEUE)
        return;
    m_wCooldown[id] = COOLDOWN_STEPS;
    m_Queue[m_nQueue].nId = id;
    m_Queue[m_nQueue].nVolume = v;
    ++m_nQueue;
}

void CGWave::PlayOnChannel(int id, int channel, int volume)
{
    if (id < 1 || id >= SOUND_COUNT)
        return;
    int v = static_cast<int>(static_cast<double>(volume) * m_fVolume);
    if (v < 1)
        return;
    if (!m_bMute) {
        g_SoundChannels.PlayOnChannel(m_nFileId[id], v - 5000, channel);
        SayDamage(id);
    }
}

void CGWave::SayDamage(int id)
{
    // The request is dropped either way; a damaged file says so once.
    if (const char* why = g_SoundChannels.TakeDamage())
        g_EffectFiles.ReportDamage(EffectPath(EFFECT_TABLE[id - 1]), why);
}

void CGWave::ForgetReports() { g_EffectFiles.Forget(); }

void CGWave::Act()
{
    g_SoundChannels.ReleaseFinished();
    if (!m_bMute)
        for (int i = 0; i < m_nQueue; ++i) {
            g_SoundChannels.PlayEffectFree(m_nFileId[m_Queue[i].nId], m_Queue[i].nVolume - 5000);
            SayDamage(m_Queue[i].nId);
        }
    m_nQueue = 0;
    for (uint16_t& c : m_wCooldown)
        if (c != 0)
            --c;
}
