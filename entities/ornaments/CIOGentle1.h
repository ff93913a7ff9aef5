#pragma once
// The townsperson of type 40.
#include "entities/ornaments/CIOTownsperson.h"

class CIOGentle1 : public CIOTownsperson {
    DECLARE_RTCLASS(CIOGentle1)
};
