#pragma once
// A townsperson: a figure that only plays its animation.  It cannot be
// struck, is drawn behind every unit (not depth sorted) and ignores every
// message.  Each figure and each facing of a figure is its own type.
// Shared code only, with no record of its own: the figures are the classes
// of the table in TownspeopleTable.cpp, which the class registry knows as
// derived from CIOrnament.
#include "entities/CIOrnament.h"

class CIOTownsperson : public CIOrnament {
public:
    // Animation 0; the floor line is left as it is.
    void Init(uint32_t param) override;
    // The looping animation step.
    void Act() override;
};
