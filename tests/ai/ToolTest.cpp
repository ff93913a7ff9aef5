// tavu-tool compile and run, as a modder calls them.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "AITestSupport.h"

using namespace aitest;
namespace fs = std::filesystem;

namespace {

class Tool : public ::testing::Test, protected ScratchFiles {
protected:
    Tool() : ScratchFiles("ai-tool-") {}
    void SetUp() override
    {
        m_tool = std::string(TAVU_BIN_DIR) + "/tavu-tool";
        if (!fs::exists(m_tool))
            GTEST_SKIP() << "tavu-tool is not built";
    }
    // Runs the tool; its standard output goes to "stdout.txt".
    int Run(const std::string& args)
    {
        std::string cmd =
            "'" + m_tool + "' " + args + " > '" + PathOf("stdout.txt") + "' 2> '" + PathOf("stderr.txt") + "'";
        return std::system(cmd.c_str());  // 0 exactly when the tool exited with 0
    }

    std::string m_tool;
};

}  // namespace

TEST_F(Tool, CompileWritesWhatTheGameWritesAndDumpReadsItBack)
{
    std::string source = std::string(kHeader) +
                         "0:(wait:3)(if:(rnd:50),(attack:1),(jump:5,45))\n(call:5)\n"
                         "5:(moveline:4)\n";
    Write("Boss1.txt", source);
    EXPECT_EQ(Run("compile '" + PathOf("Boss1.txt") + "'"), 0);
    EXPECT_EQ(Read("Boss1.txt.out"), Bytes(*CompilePatterns("0:(wait:3)(if:(rnd:50),(attack:1),(jump:5,45))\n"
                                                            "(call:5)\n5:(moveline:4)\n")
                                                .code));
    EXPECT_NE(Read("Boss1.txt.err").find("(call:5)\r\n"), std::string::npos);

    EXPECT_EQ(Run("compile --dump '" + PathOf("Boss1.txt.out") + "'"), 0);
    std::string dump = Read("stdout.txt");
    EXPECT_NE(dump.find("(if:(rnd:50),(attack:1),(jump:5,45))"), std::string::npos);
    Compiled again = CompileSource(dump);
    ASSERT_TRUE(again.ok);
    EXPECT_EQ(Bytes(*again.code), Read("Boss1.txt.out"));

    Write("Bad.txt", std::string(kHeader) + "0:(wat:1)\n");
    EXPECT_NE(Run("compile '" + PathOf("Bad.txt") + "'"), 0);
    EXPECT_NE(Read("stderr.txt").find("PatternCode Error."), std::string::npos);
    EXPECT_FALSE(fs::exists(PathOf("Bad.txt.out")));
    EXPECT_NE(Run("compile --dump '" + PathOf("Bad.txt") + "'"), 0);
    EXPECT_NE(Run("compile"), 0);

    // A folder is no source, and a source without a pattern compiles into
    // nothing a boss can run.
    fs::create_directories(PathOf("Folder.txt"));
    EXPECT_EQ(Run("compile '" + PathOf("Folder.txt") + "'"), 1 << 8);
    EXPECT_EQ(Read("Folder.txt.err"), "Cannot Open Script File.\r\n");
    EXPECT_NE(Read("stderr.txt").find("Cannot Open Script File."), std::string::npos);
    for (const std::string& text : {std::string(), std::string(kHeader)}) {
        Write("Empty.txt", text);
        EXPECT_EQ(Run("compile '" + PathOf("Empty.txt") + "'"), 1 << 8);
        EXPECT_NE(Read("stderr.txt").find("holds no pattern"), std::string::npos);
        EXPECT_FALSE(fs::exists(PathOf("Empty.txt.out")));
    }
}

// A broken source: the compiler's log stops at the line where it found out,
// which can be the next pattern's; the tool also names the word it does not
// know and the line that holds it (a number too large for its field the log
// names itself).  A source that is not there is said so,
// and no log is left beside a name that does not exist.
TEST_F(Tool, CompileNamesTheUnknownWordAndLeavesNoLogForAMissingSource)
{
    Write("Typo.txt", std::string(kHeader) +
                          "// the boss\n0:(wait:3)\n  (if:(rnd:50),(Atack:1))\n  (call:5)\n"
                          "5:(moveline:4)\n");
    EXPECT_EQ(Run("compile '" + PathOf("Typo.txt") + "'"), 1 << 8);
    const std::string err = Read("stderr.txt");
    // The header's two lines, the comment, the pattern's first line: line 5.
    EXPECT_NE(err.find(PathOf("Typo.txt") + ":5: unknown word 'atack'"), std::string::npos) << err;
    // A word the language has, in a group that is wrong otherwise: no word is blamed.
    Write("Args.txt", std::string(kHeader) + "0:(wait:3,4,5)\n");
    EXPECT_EQ(Run("compile '" + PathOf("Args.txt") + "'"), 1 << 8);
    EXPECT_EQ(Read("stderr.txt").find("unknown word"), std::string::npos) << Read("stderr.txt");
    // A number too large for its field: the compiler's own log names it and
    // its line, and the tool repeats it.
    Write("Big.txt", std::string(kHeader) + "0:(wait:1)\n1:(attack:2)\n  (wait:99999999999)\n2:(wait:1)\n");
    EXPECT_EQ(Run("compile '" + PathOf("Big.txt") + "'"), 1 << 8);
    EXPECT_NE(Read("stderr.txt").find("  Number Error. (line 5: 99999999999 is out of range)\n"), std::string::npos)
        << Read("stderr.txt");
    EXPECT_NE(Read("Big.txt.err").find("(wait:99999999999)\r\n2:(wait:1)\r\nNumber Error. (line 5: "),
              std::string::npos);
    EXPECT_FALSE(fs::exists(PathOf("Big.txt.out")));

    EXPECT_EQ(Run("compile '" + PathOf("Nowhere.txt") + "'"), 1 << 8);
    EXPECT_NE(Read("stderr.txt").find("cannot open " + PathOf("Nowhere.txt") + ": No such file or directory"),
              std::string::npos)
        << Read("stderr.txt");
    EXPECT_FALSE(fs::exists(PathOf("Nowhere.txt.err")));
    EXPECT_FALSE(fs::exists(PathOf("Nowhere.txt.out")));
}

TEST_F(Tool, RunPrintsEachStep)
{
    Write("code.dat", Bytes(*CompilePatterns("0:(wait:1)(attack:2)\n").code));
    ASSERT_EQ(Run("run '" + PathOf("code.dat") + "' --steps 3 --seed 5"), 0);
    EXPECT_EQ(Read("stdout.txt"),
              "start [0 wait:1] +wait Stand() SetSpeed(0) SetOrbit(0)\n"
              "step 1 [0 wait:1]\n"
              "step 2 [0 attack:2] +attack AttackStart(2)\n"
              "step 3 [0 attack:2]\n");
    EXPECT_NE(Run("run '" + PathOf("code.dat") + "'"), 0);  // --steps is required
    EXPECT_NE(Run("run '" + PathOf("none.dat") + "' --steps 1"), 0);
}
