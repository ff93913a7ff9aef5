#include "entities/enemies/CIECBalkB.h"

// Registers the BalkB thug as entity type 7, reading the "BalkB" patterns.
IMPLEMENT_RTCLASS_TYPE(CIECBalkB, CIECommon, 7, "ETT_BalkBE")

CIECBalkB::CIECBalkB() { LoadPattern("BalkB"); }
