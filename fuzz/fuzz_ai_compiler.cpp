// Any bytes as an AI-script source: compiled in memory; what compiles must
// save, load back to the same bytes, dump as source and run on the test unit.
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

// These seeds are source text, not compiled code; each one shares a header with an
// initializing-information section before the pattern data, and the second seed touches most
// commands and conditions, with negations and interrupts.
void TavuFuzzSeeds(std::vector<std::string>& seeds)
{
    const std::string header = "#MirelAIScriptFilesVer1--\n#InitializingInformation--\nx\n#PatternData--\n";
    seeds.push_back(header + "0:(wait:10)(attack:1)\n");
    seeds.push_back(header +
                    "0:(run:5)(moveline:3)(moverotate:-20)(jump:5,45)(jump:5,60,3,1,0,100)(wait:10)\n"
                    "(settarget:u,w)(setdest:a,10,20)(setdest:tx,5)(faceto:t)(defense:150)(superdefense:-5)\n"
                    "(invincible:1)(dash:0)(hyperspeed:1.25)(shadow:12)(color:aurora,4)(regen:5,100,2,0,14)\n"
                    "(setcount:99,7)(addcount:0,-1)(if:((tdd:0,80)&(tdx:-5,5)|(tdy:1,2)),((wait:1)(end:)),(call:5))\n"
                    "(if:(!(tfm:)&(tam:)&(tlm:)&(tdm:)&(tdw:)&(tjp:)&(tsu:)),(goto:5))\n"
                    "(if:((tds:)|(pox:0,10)|(poy:330,480)|(mdm:)|(mdw:)),(reset:))\n"
                    "(interrupt:((men:0,50)|(ddd:0,10)|(rnd:50)|(atk:)|(cnt:1,2)|!(cnr:3,0,9)),(return:))\n"
                    "5:(wait:1)\n100:(end:)\n");
    // Five nested parentheses, a call to its own label 0, a goto to label 77 that the text never
    // defines, and a last line starting with //.
    seeds.push_back(header + "0:(((((wait:1)))))(call:0)\n1:(goto:77)\n// c\n");
    // Numbers at and beyond what their fields hold.
    seeds.push_back(header + "0:(wait:2147483647)(call:70000)(shadow:-2147483648)\n1:(wait:99999999999)\n" +
                    "2:(if:(tdd:0,-2147483649),(hyperspeed:1e39))\n4294967296:(shadow:inf)\n");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool s_init = [] {
        plat::MessageBoxService::SetHeadlessAnswer(plat::IDYES);
        return true;
    }();
    (void)s_init;
    plat::MessageBoxService::ClearRecord();

    CAICode code;
    CAIMessageLog log;
    // The bytes are passed together with their size, so the input need not end in a nul.
    bool ok = CompileScriptText(reinterpret_cast<const char*>(data), size, code, log);
    char line[1024];
    // The log is read to its end in 1024-byte lines even when compiling failed, so reading back
    // the messages of any input is exercised too.
    while (log.GetLine(line, sizeof line)) {
    }
    if (!ok)
        return 0;

    CAICode loaded;
    CheckSavedCodeLoadsBack(code, loaded);
    // Unlike the compiled-code target, what is dumped and run here is the copy passed to
    // CheckSavedCodeLoadsBack, not the code compiled from the input.
    DumpAndRunCode(loaded, 100);
    return 0;
}
