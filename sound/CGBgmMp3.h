#pragma once
// The music object: plays a track of the music pack in a loop, stops it,
// and switches it on and off, through the Mp3* player interface.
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
    void PlayBgm(const char* name);
    void StopBgm();
    void ShutdownBgm();
    void EnableBgm(bool on);
};
