#pragma once
// The first hero (type 1); all its behaviour is CIPlayer's.
#include "entities/heroes/CIPlayer.h"

class CIPBrask : public CIPlayer {
    DECLARE_RTCLASS(CIPBrask)
};
