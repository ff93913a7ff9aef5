// Data-set module: the bosses' AI scripts in the program folder.  Each
// source ships as written ("Quen3.txt") together with its compiled code
// ("res\26.dat"), compiled here by the game's own compiler.  With a source
// present the game compiles that at the first boss's Init (writing ".out"
// and ".err" beside it); the compiled file serves an install whose sources
// were removed.
#include <cstdio>
#include <string>
#include <vector>

#include "ai/MirelAIScript/CAIBufferWriter.h"
#include "ai/MirelAIScript/CAICode.h"
#include "ai/MirelAIScript/CAIMessageLog.h"
#include "ai/MirelAIScript/CAIScriptCompiler.h"
#include "tools/lib/dataset-texts/DataSetModule.h"
#include "tools/lib/scripts/CBossScriptSources.h"

namespace {

bool BuildBossScripts(DataSetWriter& out)
{
    for (const CBossScriptSources::SFile& f : CBossScriptSources::Files()) {
        std::string_view text = CBossScriptSources::Text(f.source);
        if (text.empty()) {
            std::fprintf(stderr, "data: no boss script %s\n", f.source.c_str());
            return false;
        }
        CAICode code;
        CAIMessageLog log;
        CAIBufferWriter compiled;
        if (!CompileScriptText(text.data(), text.size(), code, log) || !code.Save(compiled)) {
            // The log ends with the line that failed and the error.
            const auto& lines = log.Lines();
            size_t from = lines.size() > 2 ? lines.size() - 2 : 0;
            std::fprintf(stderr, "data: boss script %s does not compile:\n", f.source.c_str());
            for (size_t i = from; i < lines.size(); ++i)
                std::fprintf(stderr, "  %s\n", lines[i].c_str());
            return false;
        }
        const std::string& bytes = compiled.Data();
        if (!out.AddDiskFile(f.source, std::vector<uint8_t>(text.begin(), text.end())) ||
            !out.AddDiskFile(CBossScriptSources::CompiledName(f.fileNumber),
                             std::vector<uint8_t>(bytes.begin(), bytes.end())))
            return false;
    }
    return true;
}

DataSetModule s_scripts{"scripts", 35, &BuildBossScripts};

}  // namespace
