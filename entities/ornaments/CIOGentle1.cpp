#include "entities/ornaments/CIOGentle1.h"

// Binds CIOGentle1 to type 40 and its name, parent CIOrnament.
IMPLEMENT_RTCLASS_TYPE(CIOGentle1, CIOrnament, 40, "ETT_Object_Gentle1")
