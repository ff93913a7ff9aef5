#pragma once
// The middle enemy of type 18 ("M_Pipe" attack patterns, kind KIND_PIPE).
#include "entities/enemies/CIEMiddle.h"

class CIEMPipe : public CIEMiddle {
    DECLARE_RTCLASS(CIEMPipe)

public:
    CIEMPipe();
};
