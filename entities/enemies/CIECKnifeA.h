#pragma once
// The common thug of type 3 ("KnifeA" attack patterns).
#include "entities/enemies/CIECommon.h"

class CIECKnifeA : public CIECommon {
    DECLARE_RTCLASS(CIECKnifeA)

public:
    CIECKnifeA();
};
