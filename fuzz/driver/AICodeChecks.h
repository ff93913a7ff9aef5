#pragma once
// Checks shared by the fuzz targets of compiled AI code: what loads or
// compiles must save in a form that loads back to the same bytes, dump as
// source that compiles, and run on the test unit.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ai/BossScript/CAITestUnit.h"
#include "ai/MirelAIScript/AIScriptFormat.h"
#include "ai/MirelAIScript/CAIBufferWriter.h"
#include "ai/MirelAIScript/CAICode.h"
#include "ai/MirelAIScript/CAIMemoryReader.h"
#include "ai/MirelAIScript/CAIMessageLog.h"
#include "ai/MirelAIScript/CAIScriptCompiler.h"

// Saves code, loads the bytes into `loaded` and saves that again: the two
// saves must give the same bytes.
inline void CheckSavedCodeLoadsBack(const CAICode& code, CAICode& loaded)
{
    CAIBufferWriter first;
    if (!code.Save(first))
        std::abort();  // what loads or compiles must be storable
    CAIMemoryReader reader(first.Data().data(), first.Data().size());
    if (!loaded.Load(reader))
        std::abort();
    CAIBufferWriter second;
    if (!loaded.Save(second) || second.Data() != first.Data())
        std::abort();
}

// Dumps code as source and compiles the dump, then runs code for a few steps
// on the test unit, switching it to `pattern` on the way.  A few steps bound
// an input's work: on a path of only instant commands each step makes its
// full count of hand-overs.  The unit records the calls of the first step
// only; formatting them would be most of the work of every later one.
inline void DumpAndRunCode(CAICode& code, uint16_t pattern)
{
    std::string dump = FormatAIScriptCode(code);
    CAICode recompiled;
    CAIMessageLog log;
    CompileScriptText(dump.data(), dump.size(), recompiled, log);

    CAITestUnit unit;
    unit.Handle().Attach(&code);
    for (int step = 0; step < 16; ++step) {
        unit.Handle().Update();
        unit.TakeCalls();
        unit.SetRecording(false);
        if (step == 5)
            unit.Handle().SetPattern(pattern);
        if (step == 10 && unit.Handle().GetTrace())
            unit.Handle().GetTrace()->CheckInterrupts();
    }
}
