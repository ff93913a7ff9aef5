#include "game/CGEvent.h"

IMPLEMENT_RTCLASS(CGEvent, CGObj)
