#pragma once
// The townsperson of type 37.
#include "entities/ornaments/CIOTownsperson.h"

class CIOBoy2 : public CIOTownsperson {
    DECLARE_RTCLASS(CIOBoy2)
};
