#pragma once
// The common thug of type 15 ("ScampA" attack patterns).
#include "entities/enemies/CIECommon.h"

class CIECScampA : public CIECommon {
    DECLARE_RTCLASS(CIECScampA)

public:
    CIECScampA();
};
