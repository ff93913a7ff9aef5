#pragma once
// The townsperson of type 50.
#include "entities/ornaments/CIOTownsperson.h"

class CIOKisaeng2 : public CIOTownsperson {
    DECLARE_RTCLASS(CIOKisaeng2)
};
