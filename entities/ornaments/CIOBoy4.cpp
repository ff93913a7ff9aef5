#include "entities/ornaments/CIOBoy4.h"

// Binds CIOBoy4 to type 39 and its name, parent CIOrnament.
IMPLEMENT_RTCLASS_TYPE(CIOBoy4, CIOrnament, 39, "ETT_Object_Boy4")
