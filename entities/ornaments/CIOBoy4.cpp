#include "entities/ornaments/CIOBoy4.h"

IMPLEMENT_RTCLASS_TYPE(CIOBoy4, CIOTownsperson, 39, "ETT_Object_Boy4")
