#pragma once
// The townsperson of type 51.
#include "entities/ornaments/CIOTownsperson.h"

class CIOKisaeng3 : public CIOTownsperson {
    DECLARE_RTCLASS(CIOKisaeng3)
};
