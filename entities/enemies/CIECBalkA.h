#pragma once
// The common thug of type 6 ("BalkA" attack patterns).
#include "entities/enemies/CIECommon.h"

class CIECBalkA : public CIECommon {
    DECLARE_RTCLASS(CIECBalkA)

public:
    CIECBalkA();
};
