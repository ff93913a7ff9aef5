// Usage errors of every tavu-tool command: an unknown option, an option
// without its value, a value that is not what the option takes, an option
// that needs another, a word too many.  Each is refused before the command
// does anything: the reason and the command's usage on stderr, nothing on
// stdout, exit 2.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/ScratchDir.h"

namespace {

const std::string kUsageTool = std::string(TAVU_BIN_DIR) + "/tavu-tool";

TEST(ToolUsage, BadOptionsAndValuesAreUsageErrors)
{
    if (!std::filesystem::exists(kUsageTool))
        GTEST_SKIP() << "tavu-tool is not built";
    ScratchDir dir("tool-usage-");
    const std::string f = (dir / "x").string();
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
        {"run", f, "--seed", "1", "--steps"},
        {"data", "--bogus", f},
        {"data", f, "--only"},
        {"data", f, "--only", ""},
        {"data", f, "--only", ","},
        {"data", f, "--only", "params,"},
        {"data", f, "--only", "params", "--only", "patterns"},
        {"map", f + ".syl", "-o", f + ".png", "-o", f + "2.png"},
        {"pack", "list", f + ".pk2", "--bogus"},
        {"pack", "add", "--force", f + ".pk2", f},
        {"pack", "frob", f + ".pk2"},
    };
    for (const std::vector<std::string>& args : cases) {
        std::string line;
        for (const std::string& a : args)
            line += " " + a;
        SCOPED_TRACE(line);
        std::vector<std::string> argv{kUsageTool};
        argv.insert(argv.end(), args.begin(), args.end());
        const std::string out = (dir / "stdout").string(), err = (dir / "stderr").string();
        ChildProcess tool(argv, {"TAVU_PLATFORM=headless"}, out, err);
        ASSERT_TRUE(tool.WaitExit());
        EXPECT_EQ(tool.Ended(), "exit 2");
        EXPECT_EQ(ChildProcess::ReadFile(out), "");
        const std::string said = ChildProcess::ReadFile(err);
        EXPECT_NE(said.find("usage: tavu-tool " + args[0]), std::string::npos) << said;
    }
    // Nothing was made on the way.
    EXPECT_FALSE(std::filesystem::exists(f + ".png"));
    EXPECT_FALSE(std::filesystem::exists(f + ".pk2"));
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
    EXPECT_EQ(tool.Ended(), "exit 1");
    EXPECT_EQ(ChildProcess::ReadFile(err), "map: cannot read -missing.syl\n");
}

}  // namespace
