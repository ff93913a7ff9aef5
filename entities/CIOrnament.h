#pragma once
// Props, townspeople and the thrown weapon; also the class every scene
// sprite type number (75 to 274) is bound to.
#include "entities/CIEntity.h"

class CIOrnament : public CIEntity {
    DECLARE_RTCLASS(CIOrnament)

public:
    // Enters the mission's ornament list at the end.
    CIOrnament();
    ~CIOrnament() override;
};
