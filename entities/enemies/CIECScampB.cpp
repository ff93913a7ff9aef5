/*
 * Registers the ScampB thug as entity type 16, reading the "ScampB" patterns.
 */
#include "entities/enemies/CIECScampB.h"

IMPLEMENT_RTCLASS_TYPE(CIECScampB, CIECommon, 16, "ETT_ScampBE")

CIECScampB::CIECScampB() { LoadPattern("ScampB"); }
