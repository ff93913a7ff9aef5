#include "entities/ornaments/CIOBeggr2.h"

// Binds CIOBeggr2 to type 35 and its name, parent CIOrnament.
IMPLEMENT_RTCLASS_TYPE(CIOBeggr2, CIOrnament, 35, "ETT_Object_Beggar2")
