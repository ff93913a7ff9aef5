#include "entities/ornaments/CIOKisaeng2.h"

// Binds CIOKisaeng2 to type 50 and its name, parent CIOrnament.
IMPLEMENT_RTCLASS_TYPE(CIOKisaeng2, CIOrnament, 50, "ETT_Object_Kisaeng2")
