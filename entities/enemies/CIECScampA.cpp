/*
 * Registers the ScampA thug as entity type 15, reading the "ScampA" patterns.
 */
#include "entities/enemies/CIECScampA.h"

IMPLEMENT_RTCLASS_TYPE(CIECScampA, CIECommon, 15, "ETT_ScampAE")

CIECScampA::CIECScampA() { LoadPattern("ScampA"); }
