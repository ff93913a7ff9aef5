#pragma once
// The music object: plays a track of the music pack in a loop, stops it,
// and switches it on and off, through the Mp3* player interface.  A track
// the decoding thread gives up as damaged is said here, on the game thread,
// once in the run (Act, every logic step).
#include <string>

#include "core/CGObj.h"
#include "core/RuntimeClass.h"

class CGBgmMp3;
extern CGBgmMp3* g_pBgmMp3;

class CGBgmMp3 : public CGObj {
    DECLARE_RTCLASS(CGBgmMp3)

public:
    CGBgmMp3();
    ~CGBgmMp3() override;

    bool Init() override;
    // A track the player gave up (state 2): its box, and the music stays off
    // until the next track.
    void Act() override;
    void PlayBgm(const char* name);
    void StopBgm();
    void ShutdownBgm();
    void EnableBgm(bool on);
    // Forgets which tracks have shown their damage box (tests: each a run of
    // its own).
    static void ForgetReports();

private:
    std::string m_Track;  // the track PlayBgm asked for last
};
