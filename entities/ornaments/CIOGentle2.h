#pragma once
// The townsperson of type 41.
#include "entities/ornaments/CIOTownsperson.h"

class CIOGentle2 : public CIOTownsperson {
    DECLARE_RTCLASS(CIOGentle2)
};
