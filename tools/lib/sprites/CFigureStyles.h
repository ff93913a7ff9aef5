#pragma once
// The look and the fighting style of every person of the cast, by sprite
// set id: the heroes, the common thugs, the middle enemies, the bosses and
// the townspeople.
#include <cstdint>

#include "tools/lib/art/SFigureStyle.h"

class CFigureStyles {
public:
    static SFigureStyle For(uint32_t setId);
    // CFigurePoser::Style of the set.
    static int FightingStyle(uint32_t setId);
};
