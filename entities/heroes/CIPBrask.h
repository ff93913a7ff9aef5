#pragma once
// The first hero (ETT_BRASK); all its behaviour is CIPlayer's.
#include "entities/heroes/CIPlayer.h"

class CIPBrask : public CIPlayer {
    DECLARE_RTCLASS(CIPBrask)
};
