#include "entities/ornaments/CIOGentle4.h"

// Binds CIOGentle4 to type 43 and its name, parent CIOrnament.
IMPLEMENT_RTCLASS_TYPE(CIOGentle4, CIOrnament, 43, "ETT_Object_Gentle4")
