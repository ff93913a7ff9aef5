#include "entities/ornaments/CIOGirl2.h"

// Binds CIOGirl2 to type 45 and its name, parent CIOrnament.
IMPLEMENT_RTCLASS_TYPE(CIOGirl2, CIOrnament, 45, "ETT_Object_Girl2")
