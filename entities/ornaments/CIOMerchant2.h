#pragma once
// The townsperson of type 55.
#include "entities/ornaments/CIOTownsperson.h"

class CIOMerchant2 : public CIOTownsperson {
    DECLARE_RTCLASS(CIOMerchant2)
};
