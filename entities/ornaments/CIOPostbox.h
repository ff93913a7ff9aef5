#pragma once
// The post box: a blow knocks out 40- or 60-percent food and sends it
// flying.
#include "entities/ornaments/CIOFlyingProp.h"

class CIOPostbox : public CIOFlyingProp {
    DECLARE_RTCLASS(CIOPostbox)

protected:
    void DropOnBlow() override;
};
