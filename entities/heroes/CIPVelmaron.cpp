#include "entities/heroes/CIPVelmaron.h"

#include "entities/EntityTypes.h"

IMPLEMENT_RTCLASS_TYPE(CIPVelmaron, CIPlayer, ETT_VELMARON, "ETT_Velmaron")
