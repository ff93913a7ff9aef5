/*
 * Registers the JapanB thug as entity type 13, reading the "JapanB" patterns.
 */
#include "entities/enemies/CIECJapanB.h"

IMPLEMENT_RTCLASS_TYPE(CIECJapanB, CIECommon, 13, "ETT_JapanBE")

CIECJapanB::CIECJapanB() { LoadPattern("JapanB"); }
