#pragma once
// The common thug of type 11 ("JudoC" attack patterns).
#include "entities/enemies/CIECommon.h"

class CIECJudoC : public CIECommon {
    DECLARE_RTCLASS(CIECJudoC)

public:
    CIECJudoC();
};
