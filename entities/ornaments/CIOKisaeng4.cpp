#include "entities/ornaments/CIOKisaeng4.h"

// Binds CIOKisaeng4 to type 52 and its name, parent CIOrnament.
IMPLEMENT_RTCLASS_TYPE(CIOKisaeng4, CIOrnament, 52, "ETT_Object_Kisaeng4")
