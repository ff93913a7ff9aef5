#pragma once
// The drum (drops 20- or 50-percent food): one blow breaks it and it leaves
// its item. Units can stand on it; it vanishes when the stage is cleared.
#include "entities/CIOrnament.h"

class CIODrumTong : public CIOrnament {
    DECLARE_RTCLASS(CIODrumTong)

public:
    // Depth sorted.
    CIODrumTong();
    // The floor line := y; durability 1.
    void Init(uint32_t param) override;
    // Gone when the stage is cleared (MSG_DYING).
    void OnMessage(SMessage* msg) override;
};
