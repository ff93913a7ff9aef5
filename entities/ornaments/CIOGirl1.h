#pragma once
// The townsperson of type 44.
#include "entities/ornaments/CIOTownsperson.h"

class CIOGirl1 : public CIOTownsperson {
    DECLARE_RTCLASS(CIOGirl1)
};
