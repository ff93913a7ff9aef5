#pragma once
// The common thug of type 7 ("BalkB" attack patterns).
#include "entities/enemies/CIECommon.h"

class CIECBalkB : public CIECommon {
    DECLARE_RTCLASS(CIECBalkB)

public:
    CIECBalkB();
};
