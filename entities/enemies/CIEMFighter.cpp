/*
 * Registers the middle fighter as entity type 19, reading "M_Fighter" as the fighter kind.
 */
#include "entities/enemies/CIEMFighter.h"

IMPLEMENT_RTCLASS_TYPE(CIEMFighter, CIEMiddle, 19, "ETT_FighterEE")

CIEMFighter::CIEMFighter() { LoadPattern("M_Fighter", CMUnitPatternAX::KIND_FIGHTER); }
