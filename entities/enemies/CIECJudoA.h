#pragma once
// The common thug of type 9 ("JudoA" attack patterns).
#include "entities/enemies/CIECommon.h"

class CIECJudoA : public CIECommon {
    DECLARE_RTCLASS(CIECJudoA)

public:
    CIECJudoA();
};
