#include "entities/ornaments/CIOBoy1.h"

// Binds CIOBoy1 to type 36 and its name, parent CIOrnament.
IMPLEMENT_RTCLASS_TYPE(CIOBoy1, CIOrnament, 36, "ETT_Object_Boy1")
