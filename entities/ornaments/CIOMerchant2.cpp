#include "entities/ornaments/CIOMerchant2.h"

// Binds CIOMerchant2 to type 55 and its name, parent CIOrnament.
IMPLEMENT_RTCLASS_TYPE(CIOMerchant2, CIOrnament, 55, "ETT_Object_Merchant2")
