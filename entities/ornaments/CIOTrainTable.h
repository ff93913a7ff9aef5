#pragma once
// The train table (drops treasure): one blow breaks it and it leaves
// its item.
#include "entities/CIOrnament.h"

class CIOTrainTable : public CIOrnament {
    DECLARE_RTCLASS(CIOTrainTable)

public:
    // Depth sorted.
    CIOTrainTable();
    // The floor line := y; durability 1.
    void Init(uint32_t param) override;
};
