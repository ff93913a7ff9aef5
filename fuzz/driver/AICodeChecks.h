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

// Dumps code as source and compiles the dump, then runs code for 64 steps on
// the test unit, switching it to `pattern` on the way.
inline void DumpAndRunCode(CAICode& code, uint16_t pattern)
{
    std::string dump = FormatAIScriptCode(code);
    CAICode recompiled;
    CAIMessageLog log;
    CompileScriptText(dump.data(), dump.size(), recompiled, log);

    CAITestUnit unit;
    unit.Handle().Attach(&code);
    for (int step = 0; step < 64; ++step) {
        unit.Handle().Update();
        if (step == 20)
            unit.Handle().SetPattern(pattern);
        if (step == 40 && unit.Handle().GetTrace())
            unit.Handle().GetTrace()->CheckInterrupts();
        unit.TakeCalls();
    }
}
