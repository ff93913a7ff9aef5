#pragma once
// The second hero (ETT_VELMARON); all its behaviour is CIPlayer's.
#include "entities/heroes/CIPlayer.h"

class CIPVelmaron : public CIPlayer {
    DECLARE_RTCLASS(CIPVelmaron)
};
