#include "entities/enemies/CIECBalkC.h"

// Registers the BalkC thug as entity type 8, reading the "BalkC" patterns.
IMPLEMENT_RTCLASS_TYPE(CIECBalkC, CIECommon, 8, "ETT_BalkCE")

CIECBalkC::CIECBalkC() { LoadPattern("BalkC"); }
