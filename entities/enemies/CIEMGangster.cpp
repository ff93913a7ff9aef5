/*
 * Registers the middle gangster as entity type 21, reading "M_Gangster" as the gangster kind.
 */
#include "entities/enemies/CIEMGangster.h"

IMPLEMENT_RTCLASS_TYPE(CIEMGangster, CIEMiddle, 21, "ETT_GangsterEE")

CIEMGangster::CIEMGangster() { LoadPattern("M_Gangster", CMUnitPatternAX::KIND_GANGSTER); }
