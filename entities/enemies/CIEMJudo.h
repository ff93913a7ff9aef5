#pragma once
// The middle enemy of type 20 ("M_Judo" attack patterns, kind KIND_JUDO).
#include "entities/enemies/CIEMiddle.h"

class CIEMJudo : public CIEMiddle {
    DECLARE_RTCLASS(CIEMJudo)

public:
    CIEMJudo();
};
