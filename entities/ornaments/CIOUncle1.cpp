#include "entities/ornaments/CIOUncle1.h"

// Binds CIOUncle1 to type 57 and its name, parent CIOrnament.
IMPLEMENT_RTCLASS_TYPE(CIOUncle1, CIOrnament, 57, "ETT_Object_Uncle1")
