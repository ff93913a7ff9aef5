#include "entities/ornaments/CIOSister.h"

// Binds CIOSister to type 56 and its name, parent CIOrnament.
IMPLEMENT_RTCLASS_TYPE(CIOSister, CIOrnament, 56, "ETT_Object_Sister")
