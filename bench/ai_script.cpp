// The AI-script compiler on a generated 64 KB source of about 1,000
// patterns (target: under 30 ms), and the executor over 10^6 steps.  Each
// has a baseline measured in the same run: scanning the same source line by
// line as the compiler does before parsing, and a million plain virtual calls
// on the unit.
#include <benchmark/benchmark.h>

#include <cctype>
#include <string>

#include "ai/BossScript/CAITestUnit.h"
#include "ai/MirelAIScript/CAICode.h"
#include "ai/MirelAIScript/CAIMessageLog.h"
#include "ai/MirelAIScript/CAIScriptCompiler.h"
#include "ai/StdRandom.h"
#include "platform/dialog/MessageBox.h"
#include "platform/dialog/Platform.h"

namespace {

// About 64 KB: a header, then patterns mixing every kind of construct.
const std::string& Source()
{
    static const std::string s = [] {
        std::string out = "#MirelAIScriptFilesVer1--\n// generated\n#PatternData--\n";
        for (int n = 0; out.size() < 64 * 1024; ++n) {
            std::string k = std::to_string(1 + n % 97);  // waits and runs last at least a step
            switch (n % 4) {
            case 0:
                out += std::to_string(n) + ":(if:((tdd:0," + k + ")&(rnd:50)|(mdm:)),(attack:1),(wait:" + k + "))\n";
                break;
            case 1:
                out += std::to_string(n) + ":(setdest:tx,80)(moveline:3)(run:" + k + ")(call:" + std::to_string(n + 1) +
                       ")\n";
                break;
            case 2:
                out += std::to_string(n) + ":((faceto:t)(jump:5,45))(addcount:" + k + ",1)(return:)\n";
                break;
            default:
                out += std::to_string(n) + ":(if:!(cnr:" + k + ",0,9),(setcount:" + k + ",0)(goto:0))(end:)\n";
                break;
            }
        }
        return out;
    }();
    return s;
}

void BM_CompileSource64K(benchmark::State& state)
{
    const std::string& src = Source();
    int patterns = 0;
    for (auto _ : state) {
        CAICode code;
        CAIMessageLog log;
        if (!CompileScriptText(src.data(), src.size(), code, log))
            state.SkipWithError("the generated source did not compile");
        patterns = code.Count();
        benchmark::DoNotOptimize(code);
    }
    state.counters["patterns"] = patterns;
    state.counters["source_bytes"] = static_cast<double>(src.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * src.size()));
}
BENCHMARK(BM_CompileSource64K)->Unit(benchmark::kMillisecond);

// Baseline: the compiler's first pass alone (drop blanks, split, lower-case).
void BM_ScanSourceBaseline(benchmark::State& state)
{
    const std::string& src = Source();
    for (auto _ : state) {
        std::string line;
        size_t lines = 0;
        for (char c : src) {
            if (c == ' ' || c == '\t' || c == '\r')
                continue;
            if (c == '\n') {
                for (char& ch : line)
                    ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
                benchmark::DoNotOptimize(line.data());
                line.clear();
                ++lines;
                continue;
            }
            line += c;
        }
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * src.size()));
}
BENCHMARK(BM_ScanSourceBaseline)->Unit(benchmark::kMillisecond);

void BM_Execute1MSteps(benchmark::State& state)
{
    plat::Platform::Force(plat::Backend::Headless);
    CAICode code;
    CAIMessageLog log;
    const std::string& src = Source();
    CompileScriptText(src.data(), src.size(), code, log);
    CAITestUnit unit;
    unit.m_nJumpSteps = 3;
    unit.m_nAttackSteps = 2;
    StdSrand(1);
    for (auto _ : state) {
        unit.Handle().Attach(&code);
        for (int step = 0; step < 1000000; ++step) {
            unit.Handle().Update();
            if ((step & 1023) == 0)
                unit.TakeCalls();
        }
        unit.TakeCalls();
    }
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_Execute1MSteps)->Unit(benchmark::kMillisecond);

// Baseline: a million steps that only make one virtual call on the unit.
void BM_UnitCallBaseline(benchmark::State& state)
{
    CAITestUnit unit;
    IAIScriptUnit* p = &unit;
    for (auto _ : state) {
        int sum = 0;
        for (int step = 0; step < 1000000; ++step) {
            benchmark::DoNotOptimize(p);
            sum += p->GetState();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_UnitCallBaseline)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
