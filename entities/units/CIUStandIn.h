#pragma once
// A stand-in for a hero whose class the program does not have yet: it
// takes the hero's sprite set and parameter row, files itself as a player
// and walks the walkable stretch back and forth on its own, so the camera
// follows it (stepping by itself where the set's walking frames carry no
// motion).
#include "entities/units/CIUnit.h"

class CIUStandIn : public CIUnit {
    DECLARE_RTCLASS(CIUStandIn)

public:
    // The handle appended to the player list.
    CIUStandIn();
    ~CIUStandIn() override;
    void Act() override;

    uint8_t m_bLeftward = 0;
};
