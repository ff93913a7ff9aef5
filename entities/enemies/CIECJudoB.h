#pragma once
// The common thug of type 10 ("JudoB" attack patterns).
#include "entities/enemies/CIECommon.h"

class CIECJudoB : public CIECommon {
    DECLARE_RTCLASS(CIECJudoB)

public:
    CIECJudoB();
};
