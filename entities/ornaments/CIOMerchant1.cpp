#include "entities/ornaments/CIOMerchant1.h"

// Binds CIOMerchant1 to type 54 and its name, parent CIOrnament.
IMPLEMENT_RTCLASS_TYPE(CIOMerchant1, CIOrnament, 54, "ETT_Object_Merchant1")
