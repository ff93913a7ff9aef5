#include "entities/ornaments/CIOBoy3.h"

// Binds CIOBoy3 to type 38 and its name, parent CIOrnament.
IMPLEMENT_RTCLASS_TYPE(CIOBoy3, CIOrnament, 38, "ETT_Object_Boy3")
