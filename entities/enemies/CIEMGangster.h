#pragma once
// The middle enemy of type 21 ("M_Gangster" attack patterns, kind KIND_GANGSTER).
#include "entities/enemies/CIEMiddle.h"

class CIEMGangster : public CIEMiddle {
    DECLARE_RTCLASS(CIEMGangster)

public:
    CIEMGangster();
};
