#pragma once
// The townsperson of type 52.
#include "entities/ornaments/CIOTownsperson.h"

class CIOKisaeng4 : public CIOTownsperson {
    DECLARE_RTCLASS(CIOKisaeng4)
};
