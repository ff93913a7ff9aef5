#pragma once
// The townsperson of type 38.
#include "entities/ornaments/CIOTownsperson.h"

class CIOBoy3 : public CIOTownsperson {
    DECLARE_RTCLASS(CIOBoy3)
};
