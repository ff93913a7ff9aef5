#include "entities/heroes/CIPBrask.h"

#include "entities/EntityTypes.h"

IMPLEMENT_RTCLASS_TYPE(CIPBrask, CIPlayer, ETT_BRASK, "ETT_Brask")
