/*
 * Registers the ScampC thug as entity type 17, reading the "ScampC" patterns.
 */
#include "entities/enemies/CIECScampC.h"

IMPLEMENT_RTCLASS_TYPE(CIECScampC, CIECommon, 17, "ETT_ScampCE")

CIECScampC::CIECScampC() { LoadPattern("ScampC"); }
