#include "entities/ornaments/CIOSister.h"

IMPLEMENT_RTCLASS_TYPE(CIOSister, CIOTownsperson, 56, "ETT_Object_Sister")
