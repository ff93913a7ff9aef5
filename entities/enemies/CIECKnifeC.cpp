/*
 * Registers the KnifeC thug as entity type 5, reading the "KnifeC" patterns.
 */
#include "entities/enemies/CIECKnifeC.h"

IMPLEMENT_RTCLASS_TYPE(CIECKnifeC, CIECommon, 5, "ETT_KnifeCE")

CIECKnifeC::CIECKnifeC() { LoadPattern("KnifeC"); }
