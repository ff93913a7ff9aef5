#include "entities/ornaments/CIOGentle3.h"

// Binds CIOGentle3 to type 42 and its name, parent CIOrnament.
IMPLEMENT_RTCLASS_TYPE(CIOGentle3, CIOrnament, 42, "ETT_Object_Gentle3")
