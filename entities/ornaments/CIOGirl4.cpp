#include "entities/ornaments/CIOGirl4.h"

// Binds CIOGirl4 to type 47 and its name, parent CIOrnament.
IMPLEMENT_RTCLASS_TYPE(CIOGirl4, CIOrnament, 47, "ETT_Object_Girl4")
