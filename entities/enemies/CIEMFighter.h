#pragma once
// The middle enemy of type 19 ("M_Fighter" attack patterns, kind KIND_FIGHTER).
#include "entities/enemies/CIEMiddle.h"

class CIEMFighter : public CIEMiddle {
    DECLARE_RTCLASS(CIEMFighter)

public:
    CIEMFighter();
};
