#pragma once
// The townsperson of type 53.
#include "entities/ornaments/CIOTownsperson.h"

class CIOKisaeng5 : public CIOTownsperson {
    DECLARE_RTCLASS(CIOKisaeng5)
};
