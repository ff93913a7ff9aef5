#pragma once
// The hit spark: plays its animation once in the glow mode and deletes
// itself.
#include "entities/effects/CIFfect.h"

class CIFDamage : public CIFfect {
    DECLARE_RTCLASS(CIFDamage)

public:
    void Act() override;
    void Draw(uint32_t mode) override;
};
