#pragma once
// Shows its current frame, without stepping, until its countdown runs out.
#include <cstdint>

#include "entities/effects/CIFfect.h"

class CIFOneDraw : public CIFfect {
    DECLARE_RTCLASS(CIFOneDraw)

public:
    void Act() override;
    void Draw(uint32_t mode) override;

    int32_t m_nCountdown = 0;
};
