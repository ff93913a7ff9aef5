#pragma once
// The townsperson of type 45.
#include "entities/ornaments/CIOTownsperson.h"

class CIOGirl2 : public CIOTownsperson {
    DECLARE_RTCLASS(CIOGirl2)
};
