/*
 * Registers the middle judo enemy as entity type 20, reading "M_Judo" as the judo kind.
 */
#include "entities/enemies/CIEMJudo.h"

IMPLEMENT_RTCLASS_TYPE(CIEMJudo, CIEMiddle, 20, "ETT_JudoEE")

CIEMJudo::CIEMJudo() { LoadPattern("M_Judo", CMUnitPatternAX::KIND_JUDO); }
