#pragma once
// The common thug of type 5 ("KnifeC" attack patterns).
#include "entities/enemies/CIECommon.h"

class CIECKnifeC : public CIECommon {
    DECLARE_RTCLASS(CIECKnifeC)

public:
    CIECKnifeC();
};
