#include "entities/ornaments/CIOKisaeng1.h"

// Binds CIOKisaeng1 to type 49 and its name, parent CIOrnament.
IMPLEMENT_RTCLASS_TYPE(CIOKisaeng1, CIOrnament, 49, "ETT_Object_Kisaeng1")
