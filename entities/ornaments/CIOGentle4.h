#pragma once
// The townsperson of type 43.
#include "entities/ornaments/CIOTownsperson.h"

class CIOGentle4 : public CIOTownsperson {
    DECLARE_RTCLASS(CIOGentle4)
};
