#pragma once
// The townsperson of type 54.
#include "entities/ornaments/CIOTownsperson.h"

class CIOMerchant1 : public CIOTownsperson {
    DECLARE_RTCLASS(CIOMerchant1)
};
