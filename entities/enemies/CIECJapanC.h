#pragma once
// The common thug of type 14 ("JapanC" attack patterns).
#include "entities/enemies/CIECommon.h"

class CIECJapanC : public CIECommon {
    DECLARE_RTCLASS(CIECJapanC)

public:
    CIECJapanC();
};
