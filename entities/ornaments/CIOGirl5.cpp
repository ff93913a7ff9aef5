#include "entities/ornaments/CIOGirl5.h"

// Binds CIOGirl5 to type 48 and its name, parent CIOrnament.
IMPLEMENT_RTCLASS_TYPE(CIOGirl5, CIOrnament, 48, "ETT_Object_Girl5")
