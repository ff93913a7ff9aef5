#pragma once
// The townsperson of type 56.
#include "entities/ornaments/CIOTownsperson.h"

class CIOSister : public CIOTownsperson {
    DECLARE_RTCLASS(CIOSister)
};
