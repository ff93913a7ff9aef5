#pragma once
// The common thug of type 12 ("JapanA" attack patterns).
#include "entities/enemies/CIECommon.h"

class CIECJapanA : public CIECommon {
    DECLARE_RTCLASS(CIECJapanA)

public:
    CIECJapanA();
};
