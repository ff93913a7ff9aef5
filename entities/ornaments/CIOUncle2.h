#pragma once
// The townsperson of type 58.
#include "entities/ornaments/CIOTownsperson.h"

class CIOUncle2 : public CIOTownsperson {
    DECLARE_RTCLASS(CIOUncle2)
};
