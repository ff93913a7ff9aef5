/*
 * Registers the JapanA thug as entity type 12, reading the "JapanA" patterns.
 */
#include "entities/enemies/CIECJapanA.h"

IMPLEMENT_RTCLASS_TYPE(CIECJapanA, CIECommon, 12, "ETT_JapanAE")

CIECJapanA::CIECJapanA() { LoadPattern("JapanA"); }
