#include "entities/ornaments/CIOGentle2.h"

// Binds CIOGentle2 to type 41 and its name, parent CIOrnament.
IMPLEMENT_RTCLASS_TYPE(CIOGentle2, CIOrnament, 41, "ETT_Object_Gentle2")
