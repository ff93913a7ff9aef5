#pragma once
// The base of the short-lived effects: in the stage's effect list (drawn
// last, unsorted); steps its animation like a unit, without end calls.
#include "entities/CIEntity.h"

class CIFfect : public CIEntity {
    DECLARE_RTCLASS(CIFfect)

public:
    // EF_ACTOR; the handle appended to the effect list.
    CIFfect();
    ~CIFfect() override;
    void Act() override;
    // At (x, y), normal mode, level 0.
    void Draw(uint32_t mode) override;
};
