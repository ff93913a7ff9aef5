#pragma once
// The townsperson of type 57.
#include "entities/ornaments/CIOTownsperson.h"

class CIOUncle1 : public CIOTownsperson {
    DECLARE_RTCLASS(CIOUncle1)
};
