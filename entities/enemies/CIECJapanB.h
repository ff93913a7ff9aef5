#pragma once
// The common thug of type 13 ("JapanB" attack patterns).
#include "entities/enemies/CIECommon.h"

class CIECJapanB : public CIECommon {
    DECLARE_RTCLASS(CIECJapanB)

public:
    CIECJapanB();
};
