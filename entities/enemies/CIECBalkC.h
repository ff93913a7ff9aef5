#pragma once
// The common thug of type 8 ("BalkC" attack patterns).
#include "entities/enemies/CIECommon.h"

class CIECBalkC : public CIECommon {
    DECLARE_RTCLASS(CIECBalkC)

public:
    CIECBalkC();
};
