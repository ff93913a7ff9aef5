#pragma once
// The stage world of an RGB 555 screen: converts its tiles once after
// loading.  Its class record names CGObj as its base.
#include "sprites/CGWorld.h"

class CGWorld555 : public CGWorld {
    DECLARE_RTCLASS(CGWorld555)

public:
    CGWorld555() = default;
    ~CGWorld555() override = default;
    bool Init() override;
};
