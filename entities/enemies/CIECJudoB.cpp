/*
 * Registers the JudoB thug as entity type 10, reading the "JudoB" patterns.
 */
#include "entities/enemies/CIECJudoB.h"

IMPLEMENT_RTCLASS_TYPE(CIECJudoB, CIECommon, 10, "ETT_JudoBE")

CIECJudoB::CIECJudoB() { LoadPattern("JudoB"); }
