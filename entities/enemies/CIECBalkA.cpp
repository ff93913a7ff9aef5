/*
 * Registers the BalkA thug as entity type 6, reading the "BalkA" patterns.
 */
#include "entities/enemies/CIECBalkA.h"

IMPLEMENT_RTCLASS_TYPE(CIECBalkA, CIECommon, 6, "ETT_BalkAE")

CIECBalkA::CIECBalkA() { LoadPattern("BalkA"); }
