#pragma once
// The townsperson of type 48.
#include "entities/ornaments/CIOTownsperson.h"

class CIOGirl5 : public CIOTownsperson {
    DECLARE_RTCLASS(CIOGirl5)
};
