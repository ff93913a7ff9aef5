#pragma once
// The common thug of type 16 ("ScampB" attack patterns).
#include "entities/enemies/CIECommon.h"

class CIECScampB : public CIECommon {
    DECLARE_RTCLASS(CIECScampB)

public:
    CIECScampB();
};
