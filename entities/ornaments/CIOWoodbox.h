#pragma once
// The wooden box (drops 80-percent food): one blow breaks it and it leaves
// its item. Units can stand on it; it vanishes when the stage is cleared.
#include "entities/CIOrnament.h"

class CIOWoodbox : public CIOrnament {
    DECLARE_RTCLASS(CIOWoodbox)

public:
    // Depth sorted.
    CIOWoodbox();
    // The floor line := y; durability 1.
    void Init(uint32_t param) override;
    // Gone when the stage is cleared (MSG_DYING).
    void OnMessage(SMessage* msg) override;
};
