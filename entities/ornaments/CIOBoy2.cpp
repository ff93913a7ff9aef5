#include "entities/ornaments/CIOBoy2.h"

// Binds CIOBoy2 to type 37 and its name, parent CIOrnament.
IMPLEMENT_RTCLASS_TYPE(CIOBoy2, CIOrnament, 37, "ETT_Object_Boy2")
