#include "entities/ornaments/CIOKisaeng3.h"

// Binds CIOKisaeng3 to type 51 and its name, parent CIOrnament.
IMPLEMENT_RTCLASS_TYPE(CIOKisaeng3, CIOrnament, 51, "ETT_Object_Kisaeng3")
