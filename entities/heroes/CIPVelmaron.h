#pragma once
// The second hero (type 2); all its behaviour is CIPlayer's.
#include "entities/heroes/CIPlayer.h"

class CIPVelmaron : public CIPlayer {
    DECLARE_RTCLASS(CIPVelmaron)
};
