#include "entities/ornaments/CIOBeggar1.h"

// Binds CIOBeggar1 to type 34 and its name, parent CIOrnament.
IMPLEMENT_RTCLASS_TYPE(CIOBeggar1, CIOrnament, 34, "ETT_Object_Beggar1")
