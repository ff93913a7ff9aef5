#include "entities/ornaments/CIOGirl3.h"

// Binds CIOGirl3 to type 46 and its name, parent CIOrnament.
IMPLEMENT_RTCLASS_TYPE(CIOGirl3, CIOrnament, 46, "ETT_Object_Girl3")
