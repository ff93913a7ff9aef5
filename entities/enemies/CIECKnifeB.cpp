/*
 * Registers the KnifeB thug as entity type 4, reading the "KnifeB" patterns.
 */
#include "entities/enemies/CIECKnifeB.h"

IMPLEMENT_RTCLASS_TYPE(CIECKnifeB, CIECommon, 4, "ETT_KnifeBE")

CIECKnifeB::CIECKnifeB() { LoadPattern("KnifeB"); }
