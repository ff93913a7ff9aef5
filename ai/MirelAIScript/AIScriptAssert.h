#pragma once
// Programming-error checks of the AI-script library: an assertion box with
// the caption "ASSERT", the source name and the failed expression.  Answers
// the condition's truth, so the caller can take the safe path after a YES.
#include "core/Verify.h"

inline bool AIScriptAssert(bool cond, const char* expression, const char* source, int line)
{
    if (!cond)
        ErrorBox("ASSERT", line, source, expression);
    return cond;
}

#define AI_ASSERT(cond, text, source) AIScriptAssert(static_cast<bool>(cond), (text), (source), __LINE__)
