#pragma once
// The signboard: a blow knocks out treasure (3000 to 7000 points) and
// sends it flying.
#include "entities/ornaments/CIOFlyingProp.h"

class CIOGanpan : public CIOFlyingProp {
    DECLARE_RTCLASS(CIOGanpan)

protected:
    void DropOnBlow() override;
};
