#pragma once
// The townsperson of type 39.
#include "entities/ornaments/CIOTownsperson.h"

class CIOBoy4 : public CIOTownsperson {
    DECLARE_RTCLASS(CIOBoy4)
};
