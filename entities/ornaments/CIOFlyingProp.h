#pragma once
// A prop that one blow sends flying (the post box and the signboard): it
// leaves its item where it stood and flies off at 40 pixels a step in the
// direction the hero faced, gone once it is 100 pixels beyond the camera.
// Shared code only, with no record of its own: the class registry knows both
// props as derived from CIOrnament.
#include "entities/CIOrnament.h"

class CIOFlyingProp : public CIOrnament {
public:
    enum : int32_t { FLIGHT_NONE = 0, FLIGHT_RIGHT = 1, FLIGHT_LEFT = 2 };

    // Depth sorted.
    CIOFlyingProp();
    // The floor line := y; durability 1.
    void Init(uint32_t param) override;
    // Flying, struck (item and flight) or the breakable step.
    void Act() override;

    int32_t m_nFlight = FLIGHT_NONE;

protected:
    // The item the blow knocks out of the prop.
    virtual void DropOnBlow() = 0;
};
