#pragma once
// The common thug of type 4 ("KnifeB" attack patterns).
#include "entities/enemies/CIECommon.h"

class CIECKnifeB : public CIECommon {
    DECLARE_RTCLASS(CIECKnifeB)

public:
    CIECKnifeB();
};
