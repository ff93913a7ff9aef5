/*
 * Registers the JapanC thug as entity type 14, reading the "JapanC" patterns.
 */
#include "entities/enemies/CIECJapanC.h"

IMPLEMENT_RTCLASS_TYPE(CIECJapanC, CIECommon, 14, "ETT_JapanCE")

CIECJapanC::CIECJapanC() { LoadPattern("JapanC"); }
