#include "sound/CGBgmMp3.h"

#include <cstdio>

#include "core/CDataFileLog.h"
#include "core/GamePackFiles.h"
#include "core/Verify.h"
#include "sound/CSoundChannels.h"
#include "sound/Mp3Player.h"

IMPLEMENT_RTCLASS(CGBgmMp3, CGObj)

CGBgmMp3* g_pBgmMp3 = nullptr;

namespace {

// The tracks that have shown their damage box in this run.
CDataFileLog g_MusicFiles;

}  // namespace

CGBgmMp3::CGBgmMp3() { g_pBgmMp3 = this; }

CGBgmMp3::~CGBgmMp3()
{
    Mp3Shutdown();
    if (g_pBgmMp3 == this)
        g_pBgmMp3 = nullptr;
}

bool CGBgmMp3::Init()
{
    Mp3Init(nullptr, g_SoundChannels.GetDirectSound(), g_pMusicPackFile, false);
    return true;
}

void CGBgmMp3::PlayBgm(const char* name)
{
    Mp3Close();
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, "%s", name != nullptr ? name : "");
    m_Track = buffer;
    bool b = Mp3Open(buffer);
    if (!b) {
        // The failed check alone ("b") does not say which track: the box
        // names it.
        char what[512];
        std::snprintf(what, sizeof what, "b (the track \"%s\" is not in the music pack or has no playable frame)",
                      buffer);
        ErrorBox("VERIFY", 49, "GBgmMp3", what);
    }
    Mp3Play(0, static_cast<uint32_t>(Mp3GetLength()));
}

void CGBgmMp3::Act()
{
    // The decoding thread only leaves the player in state 2 with its reason;
    // it never shows a box (the game thread may be in one, or drawing).
    if (Mp3GetState() != MP3_STATE_ENDED)
        return;
    const char* why = Mp3GetDamage();
    const std::string reason = why != nullptr ? why : "it cannot be played on";
    Mp3Stop();
    g_MusicFiles.ReportDamage(m_Track, reason);
}

void CGBgmMp3::ForgetReports() { g_MusicFiles.Forget(); }

void CGBgmMp3::StopBgm() { Mp3Stop(); }

void CGBgmMp3::ShutdownBgm() { Mp3Shutdown(); }

void CGBgmMp3::EnableBgm(bool on) { Mp3SetVolume(on ? 0 : -10000); }
