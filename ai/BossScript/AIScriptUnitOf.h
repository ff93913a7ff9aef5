#pragma once
// The unit behind a script handle, or null (a handle without a unit makes
// the game's commands do nothing and its conditions answer false).
#include "ai/BossScript/IAIScriptUnit.h"
#include "ai/MirelAIScript/CAIScriptHandle.h"

inline IAIScriptUnit* AIScriptUnitOf(CAIScriptHandle* owner) { return owner ? owner->GetUnit() : nullptr; }
