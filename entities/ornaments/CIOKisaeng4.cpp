#include "entities/ornaments/CIOKisaeng4.h"

IMPLEMENT_RTCLASS_TYPE(CIOKisaeng4, CIOTownsperson, 52, "ETT_Object_Kisaeng4")
