// Any bytes as a compiled AI code: loaded; what loads must save in a form
// that loads back to the same bytes, dump as source and run on the test unit.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "ai/BossScript/CAITestUnit.h"
#include "ai/MirelAIScript/AIScriptFormat.h"
#include "ai/MirelAIScript/CAIBufferWriter.h"
#include "ai/MirelAIScript/CAICode.h"
#include "ai/MirelAIScript/CAIMemoryReader.h"
#include "ai/MirelAIScript/CAIMessageLog.h"
#include "ai/MirelAIScript/CAIScriptCompiler.h"
#include "fuzz/driver/AICodeChecks.h"
#include "platform/dialog/MessageBox.h"

// Each seed is compiled from source and then saved, so the corpus starts from compiled codes that
// load; a source that no longer compiles aborts seed writing rather than silently leaving a seed
// out.
void TavuFuzzSeeds(std::vector<std::string>& seeds)
{
    const std::string header = "#MirelAIScriptFilesVer1--\n#PatternData--\n";
    const char* sources[] = {
        "0:(wait:10)(attack:1)\n",
        "0:(run:5)(moveline:3)(moverotate:-20)(jump:5,60,3,1,0,100)(settarget:u,w)(setdest:a,10,20)\n"
        "(setdest:tx,5)(faceto:t)(defense:150)(invincible:1)(hyperspeed:1.25)(shadow:12)(color:aurora,4)\n"
        "(regen:5,100,2,0,14)(setcount:99,7)(addcount:0,-1)(wait:2)\n"
        "(if:((tdd:0,80)&(tdx:-5,5)|(tdy:1,2)),((wait:1)(end:)),(call:5))\n"
        "(if:!((tfm:)&(rnd:50)),(goto:5))(interrupt:((cnt:1,2)|!(cnr:3,0,9)),(return:))\n"
        "5:(wait:1)(reset:)\n100:(end:)\n",
        "0:(((wait:1)))(call:7)(goto:8)\n7:(attack:2)(return:)\n8:(wait:0)\n",
    };
    for (const char* s : sources) {
        std::string text = header + s;
        CAICode code;
        CAIMessageLog log;
        if (!CompileScriptText(text.data(), text.size(), code, log))
            std::abort();
        CAIBufferWriter w;
        code.Save(w);
        seeds.push_back(w.Data());
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A function-local static is initialised once per process, so the headless YES answer is set
    // on the first input only and then holds for the rest of the run.
    static bool s_init = [] {
        plat::MessageBoxService::SetHeadlessAnswer(plat::IDYES);
        return true;
    }();
    (void)s_init;
    plat::MessageBoxService::ClearRecord();

    CAICode code;
    CAIMemoryReader reader(data, size);
    // Bytes that do not load end the input here; only code that loaded goes on to the save, dump
    // and run checks.
    if (!code.Load(reader)) {
        if (code.Count() != 0)
            std::abort();  // a failed load leaves nothing behind
        return 0;
    }

    // This target dumps and runs the code loaded from the input, while the compiler target instead
    // runs the copy passed to CheckSavedCodeLoadsBack.
    CAICode loaded;
    CheckSavedCodeLoadsBack(code, loaded);
    DumpAndRunCode(code, 110);
    return 0;
}
