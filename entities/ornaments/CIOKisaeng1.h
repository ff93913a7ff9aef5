#pragma once
// The townsperson of type 49.
#include "entities/ornaments/CIOTownsperson.h"

class CIOKisaeng1 : public CIOTownsperson {
    DECLARE_RTCLASS(CIOKisaeng1)
};
