#pragma once
// Plays its animation once and deletes itself.
#include "entities/effects/CIFfect.h"

class CIFOneAnimation : public CIFfect {
    DECLARE_RTCLASS(CIFOneAnimation)

public:
    void Act() override;
    void Draw(uint32_t mode) override;
};
