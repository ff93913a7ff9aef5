#include "entities/ornaments/CIOGirl1.h"

// Binds CIOGirl1 to type 44 and its name, parent CIOrnament.
IMPLEMENT_RTCLASS_TYPE(CIOGirl1, CIOrnament, 44, "ETT_Object_Girl1")
