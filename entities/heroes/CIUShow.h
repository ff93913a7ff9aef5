#pragma once
// A hero figure of the character-select scene.  It plays the hero's
// attacks one after another at random; once chosen it follows the scene's
// jump and holds the last frame of each move.  It lives outside any stage:
// no handle list, no world and no entity table are touched.
//
// Virtual operations in slot order: GetClass, the deleting destructor,
// GetBaseClass, Init, Exit (the entity's), Act, Draw, OnMessage,
// OnActionEnd (the unit's), GetParam.
#include <cstdint>

#include "entities/units/CIUnit.h"

class CIUShow : public CIUnit {
    DECLARE_RTCLASS(CIUShow)

public:
    // The remembered x := x, the floor line := y; "Attack-N1" sequence 0.
    void Init(uint32_t param) override;
    // Moves by the frames' motion (sideways only once chosen, never below
    // y 457) and plays the next move at the end of each sequence.
    void Act() override;
    // The next sequence of a combo, or a move drawn at random.
    void NextMove();

    int32_t m_nMoreSeqs = 0;  // further sequences of the current move
    uint8_t m_bChosen = 0;    // the player chose this hero
};
