#include "entities/ornaments/CIOGentle3.h"

IMPLEMENT_RTCLASS_TYPE(CIOGentle3, CIOTownsperson, 42, "ETT_Object_Gentle3")
