/*
 * Registers the KnifeA thug as entity type 3, reading the "KnifeA" patterns.
 */
#include "entities/enemies/CIECKnifeA.h"

IMPLEMENT_RTCLASS_TYPE(CIECKnifeA, CIECommon, 3, "ETT_KnifeAE")

CIECKnifeA::CIECKnifeA() { LoadPattern("KnifeA"); }
