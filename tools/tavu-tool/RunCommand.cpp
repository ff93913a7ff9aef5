// tavu-tool run: runs a compiled AI code on a stand-in unit and prints, step
// by step, the commands begun ("+wait") and the operations they called on
// the unit ("AttackStart(1)"), for a person debugging a boss script.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ReadableFile.h"
#include "ToolArgs.h"
#include "ToolCommand.h"
#include "ai/BossScript/CAITestUnit.h"
#include "ai/MirelAIScript/AIScriptFormat.h"
#include "ai/MirelAIScript/CAICode.h"
#include "ai/MirelAIScript/CAIFileReader.h"
#include "ai/MirelAIScript/CAIPattern.h"
#include "ai/StdRandom.h"
#include "core/Random.h"

namespace {

const char USAGE[] =
    "usage: tavu-tool run CODE.dat --steps N [--seed S]\n"
    "Runs a compiled code (.dat or .out) for N logic steps on a stand-in unit:\n"
    "a boss at x 400 on floor line 400 facing left, a target at x 300 on the\n"
    "same line; jumps land after 10 steps and attacks end after 8.  Each line\n"
    "shows one step: the pattern and command current at its end, the commands\n"
    "begun (+name) and the unit operations called.  --seed fixes both random\n"
    "sources (default 1).\n";

// Builds one output line: the label, then the pattern number and current command in brackets when
// the trace has both, then every call the unit noted since the last Print. TakeCalls empties that
// record, so each call is shown on exactly one line.
void Print(const char* label, CAITestUnit& unit)
{
    std::string line = label;
    const CAICoreTrace* trace = unit.Handle().GetTrace();
    if (trace && trace->GetPattern() && trace->GetCommand()) {
        std::string cmd = FormatAIScriptCommand(*trace->GetCommand());
        // A long command keeps 37 characters plus "...", so the bracket never exceeds 40
        // characters.
        if (cmd.size() > 40)
            cmd = cmd.substr(0, 37) + "...";
        line += " [" + std::to_string(trace->GetPattern()->m_nNumber) + " " + cmd + "]";
    }
    for (const std::string& call : unit.TakeCalls())
        line += " " + call;
    std::printf("%s\n", line.c_str());
}

int RunRun(int argc, char** argv)
{
    // Parsing only accepts steps from 0 up, so a -1 left here means --steps was not given.
    long long steps = -1, seed = 1;
    CToolArgs args("tavu-tool run", USAGE);
    args.Number("--steps", 0, LLONG_MAX, &steps, "a step count of 0 or more");
    args.Number("--seed", 0, LLONG_MAX, &seed, "a seed of 0 or more");
    if (const int rc = args.Parse(argc, argv); rc >= 0)
        return rc;
    if (args.Words().size() != 1 || steps < 0)
        return args.UsageError(args.Words().size() > 1 ? "one code only"
                               : args.Words().empty()  ? "CODE.dat is missing"
                                                       : "--steps N is needed");
    const char* path = args.Words()[0].c_str();

    CAIFileReader reader;
    CAICode code;
    // The system's reason is asked for first, so a missing or unreadable file is reported in its
    // words; a file that opens yet fails in the reader gets the generic reason.
    if (const std::string why = WhyUnreadable(path); !why.empty() || !reader.Open(path)) {
        std::fprintf(stderr, "tavu-tool run: cannot open %s: %s\n", path,
                     why.empty() ? "it does not open" : why.c_str());
        return 1;
    }
    if (!code.Load(reader)) {
        std::fprintf(stderr, "tavu-tool run: %s is not a valid compiled-code file\n", path);
        return 1;
    }
    // Both random sources take the same seed, so a run with the same seed repeats step for step.
    g_nRandSeed = static_cast<uint32_t>(seed);
    StdSrand(static_cast<uint32_t>(seed));

    CAITestUnit unit;
    // Installed before Attach, so a command begun while attaching is already noted for the start
    // line. A formatted command beginning with '(' is noted as "+block"; otherwise it is '+' plus
    // the text before the first ':', so "wait: 10" gives "+wait", and text with no ':' is kept
    // whole.
    unit.Handle().SetBeginObserver([&unit](const CAICommand& c) {
        std::string s = FormatAIScriptCommand(c);
        unit.Note(s[0] == '(' ? "+block" : '+' + s.substr(0, s.find(':')));
    });
    unit.Handle().Attach(&code);
    if (unit.Handle().GetTrace() == nullptr) {
        std::fprintf(stderr, "tavu-tool run: %s has no runnable pattern 0\n", path);
        return 1;
    }
    Print("start", unit);
    // Steps are numbered from 1; with --steps 0 only the start line is printed.
    for (long long step = 1; step <= steps; ++step) {
        unit.Handle().Update();
        Print(("step " + std::to_string(step)).c_str(), unit);
    }
    return 0;
}

// Constructed during static initialisation, this puts "run" in the name-ordered command list that
// main searches.
ToolCommand s_run{"run", "run a compiled AI code on a stand-in unit, step by step", &RunRun};

}  // namespace
