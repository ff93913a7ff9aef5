#pragma once
// The townsperson of type 35.
#include "entities/ornaments/CIOTownsperson.h"

class CIOBeggr2 : public CIOTownsperson {
    DECLARE_RTCLASS(CIOBeggr2)
};
