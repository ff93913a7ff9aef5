#include "entities/ornaments/CIOUncle2.h"

// Binds CIOUncle2 to type 58 and its name, parent CIOrnament.
IMPLEMENT_RTCLASS_TYPE(CIOUncle2, CIOrnament, 58, "ETT_Object_Uncle2")
