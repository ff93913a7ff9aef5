#pragma once
// The scene after the final stage: the ending and the credits movies, then
// the ranking.
#include "game/CProcess.h"

class CPGameClear : public CProcess {
    DECLARE_RTCLASS(CPGameClear)

public:
    bool Init() override { return true; }
    void Act() override;
    void Draw(int) override {}

private:
    bool m_bPlayed = false;
};
