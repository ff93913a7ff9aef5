#pragma once
// The townsperson of type 34.
#include "entities/ornaments/CIOTownsperson.h"

class CIOBeggar1 : public CIOTownsperson {
    DECLARE_RTCLASS(CIOBeggar1)
};
