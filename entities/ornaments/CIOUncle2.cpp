#include "entities/ornaments/CIOUncle2.h"

IMPLEMENT_RTCLASS_TYPE(CIOUncle2, CIOTownsperson, 58, "ETT_Object_Uncle2")
