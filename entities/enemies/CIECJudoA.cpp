/*
 * Registers the JudoA thug as entity type 9, reading the "JudoA" patterns.
 */
#include "entities/enemies/CIECJudoA.h"

IMPLEMENT_RTCLASS_TYPE(CIECJudoA, CIECommon, 9, "ETT_JudoAE")

CIECJudoA::CIECJudoA() { LoadPattern("JudoA"); }
