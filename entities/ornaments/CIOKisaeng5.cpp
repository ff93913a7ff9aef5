#include "entities/ornaments/CIOKisaeng5.h"

// Binds CIOKisaeng5 to type 53 and its name, parent CIOrnament.
IMPLEMENT_RTCLASS_TYPE(CIOKisaeng5, CIOrnament, 53, "ETT_Object_Kisaeng5")
