#pragma once
// The townsperson of type 47.
#include "entities/ornaments/CIOTownsperson.h"

class CIOGirl4 : public CIOTownsperson {
    DECLARE_RTCLASS(CIOGirl4)
};
