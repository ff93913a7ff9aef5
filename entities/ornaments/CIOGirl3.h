#pragma once
// The townsperson of type 46.
#include "entities/ornaments/CIOTownsperson.h"

class CIOGirl3 : public CIOTownsperson {
    DECLARE_RTCLASS(CIOGirl3)
};
