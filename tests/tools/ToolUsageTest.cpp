// Usage errors of every tavu-tool command, and of Tavu and TavuPatch: an
// unknown option, an option without its value, a value that is not what the
// option takes, an option that needs another, a word too many or missing,
// an unknown command, --help, -h or --version with other arguments.  Each
// is refused before the program does anything: one line with the reason,
// then the usage, on stderr, nothing on stdout, exit 2.  --help, -h and
// --version alone answer on stdout with exit 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/ScratchDir.h"

namespace {

// These are the three programs under test, all taken from the binary folder given by TAVU_BIN_DIR.
const std::string kUsageTool = std::string(TAVU_BIN_DIR) + "/tavu-tool";
const std::string kUsageGame = std::string(TAVU_BIN_DIR) + "/Tavu";
const std::string kUsagePatcher = std::string(TAVU_BIN_DIR) + "/TavuPatch";

struct SUsageRun {
    std::string ended, out, err;
};

// Every call writes the same stdout and stderr files in dir, so calls must not overlap;
// TAVU_REGISTRY names a path the test never creates.
SUsageRun RunForUsage(const ScratchDir& dir, const std::string& program, const std::vector<std::string>& args)
{
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    const std::string out = (dir / "stdout").string(), err = (dir / "stderr").string();
    // No settings store and no display: nothing a program could start on.
    ChildProcess child(argv, {"TAVU_PLATFORM=headless", "TAVU_REGISTRY=" + (dir / "no-registry").string()}, out, err);
    SUsageRun r;
    // ended is "running" when WaitExit reports failure, so a program that hangs fails the exit
    // check with that word instead of stopping the test.
    r.ended = child.WaitExit() ? child.Ended() : "running";
    r.out = ChildProcess::ReadFile(out);
    r.err = ChildProcess::ReadFile(err);
    return r;
}

// This builds the trace label: the program's file name, then each argument after a space, so a
// path ending in tavu-tool with map -h gives "tavu-tool map -h".
std::string Line(const std::string& program, const std::vector<std::string>& args)
{
    std::string line = std::filesystem::path(program).filename().string();
    for (const std::string& a : args)
        line += " " + a;
    return line;
}

// Each row holds the arguments after the program, and its first word is the command whose reason
// and usage must appear; unlike RunForUsage, these children get only the headless platform.
TEST(ToolUsage, BadOptionsAndValuesAreUsageErrors)
{
    if (!std::filesystem::exists(kUsageTool))
        GTEST_SKIP() << "tavu-tool is not built";
    ScratchDir dir("tool-usage-");
    // f is never created; the rows name it and files made from it, so the checks at the end show
    // that no refused command wrote anything.
    const std::string f = (dir / "x").string();
    // The rows cover bad numbers (letters, zero, negatives, a unit suffix), an option with no
    // value at the end, --view without -o, an output given twice, --only with an empty list, with
    // an empty name after a comma or given twice, and --list with OUTDIR or with --only.
    const std::vector<std::vector<std::string>> cases = {
        {"play", "--seconds", "abc", f + ".mp3"},
        {"play", "--seconds", "0", f + ".mp3"},
        {"play", "--seconds", "5s", f + ".mp3"},
        {"play", "--bogus", f + ".mp3"},
        {"play", f + ".mp3", "--record"},
        {"play"},
        {"display-demo", "--hold", "abc"},
        {"display-demo", "--hold", "-5"},
        {"display-demo", f},
        {"map", "--bogus"},
        {"map", f + ".syl", "-o", f + ".png", "--view", "abc"},
        {"map", f + ".syl", "-o", f + ".png", "--view", "-3"},
        {"map", f + ".syl", "--view", "5"},
        {"map", f + ".syl", f + "2.syl"},
        {"sprite", "--bogus"},
        {"sprite", f + ".spr", "--mode", "abc"},
        {"sprite", f + ".spr", "1", "x", "0", "-o", f + ".png"},
        {"sprite", f + ".spr", "--pixel", "444"},
        {"browse", "--bogus"},
        {"browse", f, "*.*", "more"},
        {"decode", "--bogus", f, f + "2"},
        {"decode", f},
        {"compile", "--bogus", f},
        {"compile", "--dump"},
        {"run", f, "--steps", "abc"},
        // Numbers as the game's texts read them: no blank first, no overflow.
        {"run", f, "--steps", "\n5"},
        {"run", f, "--steps", "99999999999999999999999"},
        {"play", "--seconds", "\v5", f + ".mp3"},
        {"run", f, "--seed", "1", "--steps"},
        {"data", "--bogus", f},
        {"data", f, "--only"},
        {"data", f, "--only", ""},
        {"data", f, "--only", ","},
        {"data", f, "--only", "params,"},
        {"data", f, "--only", "params", "--only", "patterns"},
        {"data", "--list", f},
        {"data", "--list", "--only", "params"},
        {"map", f + ".syl", "-o", f + ".png", "-o", f + "2.png"},
        {"pack", "list", f + ".pk2", "--bogus"},
        {"pack", "add", "--force", f + ".pk2", f},
        {"pack", "frob", f + ".pk2"},
    };
    // The trace label joins the arguments, each after a space, without the program name.
    for (const std::vector<std::string>& args : cases) {
        std::string line;
        for (const std::string& a : args)
            line += " " + a;
        SCOPED_TRACE(line);
        // These children run directly rather than through RunForUsage; each reuses the same stdout
        // and stderr files, read back once it has ended.
        std::vector<std::string> argv{kUsageTool};
        argv.insert(argv.end(), args.begin(), args.end());
        const std::string out = (dir / "stdout").string(), err = (dir / "stderr").string();
        ChildProcess tool(argv, {"TAVU_PLATFORM=headless"}, out, err);
        ASSERT_TRUE(tool.WaitExit());
        EXPECT_EQ(tool.Ended(), "exit 2");
        EXPECT_EQ(ChildProcess::ReadFile(out), "");
        const std::string said = ChildProcess::ReadFile(err);
        // The usage shown must be that of the command given, not only the tool's general one.
        EXPECT_NE(said.find("usage: tavu-tool " + args[0]), std::string::npos) << said;
        // The reason comes first, on a line of its own.
        EXPECT_EQ(said.rfind("tavu-tool " + args[0] + ": ", 0), 0u) << said;
    }
    // Nothing was made on the way.
    EXPECT_FALSE(std::filesystem::exists(f + ".png"));
    EXPECT_FALSE(std::filesystem::exists(f + ".pk2"));
    // f would be the folder the data rows write into; the pack rows must not have made f.pk2
    // either.
    EXPECT_FALSE(std::filesystem::exists(f));
}

// "--" ends the options: a file whose name starts with "-" is a word.
TEST(ToolUsage, DoubleDashEndsTheOptions)
{
    if (!std::filesystem::exists(kUsageTool))
        GTEST_SKIP() << "tavu-tool is not built";
    ScratchDir dir("tool-usage-");
    const std::string out = (dir / "stdout").string(), err = (dir / "stderr").string();
    ChildProcess tool({kUsageTool, "map", "--", "-missing.syl"}, {}, out, err);
    ASSERT_TRUE(tool.WaitExit());
    // Exit 1, not 2, and this exact stderr, a read failure naming -missing.syl, show that the word
    // reached the map command as a file name; the message carries the command's own "map:" prefix
    // and no usage.
    EXPECT_EQ(tool.Ended(), "exit 1");
    EXPECT_EQ(ChildProcess::ReadFile(err), "map: cannot read -missing.syl: No such file or directory\n");
}

// Every usage error of the three programs says its reason before the usage:
// a word missing or too many, an unknown command, --help, -h or --version
// with something more.
TEST(ToolUsage, EveryUsageErrorSaysItsReasonFirst)
{
    for (const std::string& p : {kUsageTool, kUsageGame, kUsagePatcher})
        if (!std::filesystem::exists(p))
            GTEST_SKIP() << p << " is not built";
    ScratchDir dir("tool-usage-");
    const std::string f = (dir / "x").string();
    // program refers to one of the three namespace-level paths, which outlive the cases array.
    struct Case {
        const std::string& program;
        std::vector<std::string> args;
        std::string reason;  // the first line of stderr
        const char* usage;   // in stderr after it
    };
    // The reasons name the missing words by the command's own placeholders; Tavu and TavuPatch
    // print "Usage:" with a capital, tavu-tool prints "usage:". TavuPatch refuses --help or -h
    // followed by anything as not understood, naming the extra word.
    const Case cases[] = {
        {kUsageTool, {}, "tavu-tool: a command is needed", "usage: tavu-tool COMMAND"},
        {kUsageTool, {"frob"}, "tavu-tool: unknown command 'frob'", "usage: tavu-tool COMMAND"},
        {kUsageTool, {"--bogus"}, "tavu-tool: unknown option '--bogus'", "usage: tavu-tool COMMAND"},
        {kUsageTool, {"--help", "x"}, "tavu-tool: --help stands alone", "usage: tavu-tool COMMAND"},
        {kUsageTool, {"-h", "map"}, "tavu-tool: -h stands alone", "usage: tavu-tool COMMAND"},
        {kUsageTool, {"--version", "x"}, "tavu-tool: --version stands alone", "usage: tavu-tool COMMAND"},
        {kUsageTool, {"browse"}, "tavu-tool browse: PACK.pk2 or FOLDER is missing", "usage: tavu-tool browse"},
        {kUsageTool,
         {"compile"},
         "tavu-tool compile: SOURCE.txt (or --dump CODE.dat) is missing",
         "usage: tavu-tool compile"},
        {kUsageTool, {"data"}, "tavu-tool data: OUTDIR is missing", "usage: tavu-tool data"},
        {kUsageTool, {"decode"}, "tavu-tool decode: IN and OUT are missing", "usage: tavu-tool decode"},
        {kUsageTool, {"decode", f}, "tavu-tool decode: OUT is missing", "usage: tavu-tool decode"},
        {kUsageTool, {"map"}, "tavu-tool map: FILE.syl is missing", "usage: tavu-tool map"},
        {kUsageTool, {"map", f, "-h"}, "tavu-tool map: -h stands alone", "usage: tavu-tool map"},
        {kUsageTool, {"map", "--help", f}, "tavu-tool map: --help stands alone", "usage: tavu-tool map"},
        {kUsageTool, {"play"}, "tavu-tool play: FILE.mp3 or PACK.pk2:PATH is missing", "usage: tavu-tool play"},
        {kUsageTool, {"run"}, "tavu-tool run: CODE.dat is missing", "usage: tavu-tool run"},
        {kUsageTool, {"run", f}, "tavu-tool run: --steps N is needed", "usage: tavu-tool run"},
        {kUsageTool, {"sprite"}, "tavu-tool sprite: FILE.spr is missing", "usage: tavu-tool sprite"},
        {kUsageTool,
         {"sprite", f, "1", "2"},
         "tavu-tool sprite: a frame is named by ANIM SEQ FRAME, three numbers: 2 given",
         "usage: tavu-tool sprite"},
        {kUsageTool,
         {"sprite", f, "1", "2", "3", "4", "-o", f + ".png"},
         "tavu-tool sprite: a word too many: 4",
         "usage: tavu-tool sprite"},
        {kUsageTool, {"pack"}, "tavu-tool pack: a pack command is needed", "usage: tavu-tool pack"},
        {kUsageTool, {"pack", "frob"}, "tavu-tool pack: unknown pack command frob", "usage: tavu-tool pack"},
        {kUsageTool, {"pack", "list"}, "tavu-tool pack: list: PACK is missing", "usage: tavu-tool pack"},
        {kUsageTool, {"pack", "-h", "list"}, "tavu-tool pack: -h stands alone", "usage: tavu-tool pack"},
        {kUsageTool,
         {"pack", "cat", f + ".pk2"},
         "tavu-tool pack: the word '" + f + ".pk2' fits none of the forms below",
         "usage: tavu-tool pack"},
        {kUsageTool,
         {"pack", "list", f + ".pk2", "a", "b"},
         "tavu-tool pack: the words '" + f + ".pk2' 'a' 'b' fit none of the forms below",
         "usage: tavu-tool pack"},
        {kUsageTool, {"pack", "create", "--force"}, "tavu-tool pack: a word is missing", "usage: tavu-tool pack"},
        {kUsageGame, {"--help", "x"}, "Tavu: --help stands alone", "Usage: Tavu"},
        {kUsageGame, {"-h", "x"}, "Tavu: -h stands alone", "Usage: Tavu"},
        {kUsageGame, {"--version", f}, "Tavu: --version stands alone", "Usage: Tavu"},
        {kUsageGame, {f, "y"}, "Tavu: y: the program takes one folder", "Usage: Tavu"},
        {kUsageGame, {"--bogus"}, "Tavu: --bogus: not understood", "Usage: Tavu"},
        {kUsagePatcher, {"--help", "x"}, "TavuPatch: x: not understood", "Usage: TavuPatch"},
        {kUsagePatcher, {"-h", "-h"}, "TavuPatch: -h: not understood", "Usage: TavuPatch"},
        {kUsagePatcher, {"Updata"}, "TavuPatch: Updata: not understood", "Usage: TavuPatch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Line(c.program, c.args));
        const SUsageRun r = RunForUsage(dir, c.program, c.args);
        EXPECT_EQ(r.ended, "exit 2");
        EXPECT_EQ(r.out, "");
        // The reason must be a prefix of the first line. When that line is longer than the reason,
        // only its first reason.size() characters are compared; a shorter line yields a shorter
        // substring that cannot match. With no newline at all, eol is npos and min picks
        // reason.size().
        const std::size_t eol = r.err.find('\n');
        EXPECT_EQ(r.err.substr(0, std::min(eol, c.reason.size())), c.reason) << r.err;
        // Searching for a newline followed by the usage means the usage must start a later line,
        // never the first.
        EXPECT_NE(r.err.find(std::string("\n") + c.usage), std::string::npos) << r.err;
    }
    // f and the outputs named from it must not exist after all the cases have been refused.
    EXPECT_FALSE(std::filesystem::exists(f + ".png"));
    EXPECT_FALSE(std::filesystem::exists(f + ".pk2"));
}

// --help and -h alone answer with the usage, --version alone with the
// version: on stdout, nothing on stderr, exit 0.
TEST(ToolUsage, HelpAndVersionAloneAnswer)
{
    for (const std::string& p : {kUsageTool, kUsageGame, kUsagePatcher})
        if (!std::filesystem::exists(p))
            GTEST_SKIP() << p << " is not built";
    ScratchDir dir("tool-usage-");
    struct Case {
        const std::string& program;
        std::vector<std::string> args;
        const char* out;  // stdout begins with it
    };
    // For tavu-tool the bare word help counts as --help; for --version only the program name and a
    // space are checked, leaving the number free.
    const Case cases[] = {
        {kUsageTool, {"--help"}, "usage: tavu-tool COMMAND"},
        {kUsageTool, {"-h"}, "usage: tavu-tool COMMAND"},
        {kUsageTool, {"help"}, "usage: tavu-tool COMMAND"},
        {kUsageTool, {"--version"}, "tavu-tool "},
        {kUsageTool, {"map", "-h"}, "usage: tavu-tool map"},
        {kUsageTool, {"pack", "-h"}, "usage: tavu-tool pack"},
        {kUsageTool, {"pack", "--help"}, "usage: tavu-tool pack"},
        {kUsageTool, {"pack", "list", "--help"}, "usage: tavu-tool pack"},
        {kUsageGame, {"--help"}, "Usage: Tavu"},
        {kUsageGame, {"-h"}, "Usage: Tavu"},
        {kUsageGame, {"--version"}, "Tavu "},
        {kUsagePatcher, {"--help"}, "Usage: TavuPatch"},
        {kUsagePatcher, {"-h"}, "Usage: TavuPatch"},
        {kUsagePatcher, {"--version"}, "TavuPatch "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Line(c.program, c.args));
        const SUsageRun r = RunForUsage(dir, c.program, c.args);
        EXPECT_EQ(r.ended, "exit 0") << r.err;
        // rfind with position 0 only looks for a match at the start, so this is a starts-with
        // test.
        EXPECT_EQ(r.out.rfind(c.out, 0), 0u) << r.out;
        EXPECT_EQ(r.err, "");
    }
}

}  // namespace
