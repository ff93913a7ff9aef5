#pragma once
// The common thug of type 17 ("ScampC" attack patterns).
#include "entities/enemies/CIECommon.h"

class CIECScampC : public CIECommon {
    DECLARE_RTCLASS(CIECScampC)

public:
    CIECScampC();
};
