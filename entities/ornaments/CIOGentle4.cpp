#include "entities/ornaments/CIOGentle4.h"

IMPLEMENT_RTCLASS_TYPE(CIOGentle4, CIOTownsperson, 43, "ETT_Object_Gentle4")
