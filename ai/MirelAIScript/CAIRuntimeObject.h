#pragma once
// Root of every AI-script command and condition.
#include "ai/MirelAIScript/SAITypeRecord.h"

class CAIRuntimeObject {
public:
    virtual ~CAIRuntimeObject() = default;
    virtual const SAITypeRecord* GetTypeRecord() const { return &g_AIRootRecord; }
};
