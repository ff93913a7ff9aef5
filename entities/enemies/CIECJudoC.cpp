/*
 * Registers the JudoC thug as entity type 11, reading the "JudoC" patterns.
 */
#include "entities/enemies/CIECJudoC.h"

IMPLEMENT_RTCLASS_TYPE(CIECJudoC, CIECommon, 11, "ETT_JudoCE")

CIECJudoC::CIECJudoC() { LoadPattern("JudoC"); }
