#pragma once
// The townsperson of type 42.
#include "entities/ornaments/CIOTownsperson.h"

class CIOGentle3 : public CIOTownsperson {
    DECLARE_RTCLASS(CIOGentle3)
};
