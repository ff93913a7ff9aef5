/*
 * Registers the middle pipe enemy as entity type 18, reading "M_Pipe" as the pipe kind.
 */
#include "entities/enemies/CIEMPipe.h"

IMPLEMENT_RTCLASS_TYPE(CIEMPipe, CIEMiddle, 18, "ETT_PipeEE")

CIEMPipe::CIEMPipe() { LoadPattern("M_Pipe", CMUnitPatternAX::KIND_PIPE); }
