#pragma once
// The townsperson of type 36.
#include "entities/ornaments/CIOTownsperson.h"

class CIOBoy1 : public CIOTownsperson {
    DECLARE_RTCLASS(CIOBoy1)
};
