// tavu-tool's own front: the version, the list of commands, and every
// command's --help, which is an answer (exit 0, on standard output), not a
// usage error.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/ScratchDir.h"

namespace {

const std::string kFrontTool = std::string(TAVU_BIN_DIR) + "/tavu-tool";

// ended holds the text from Ended(), such as "exit 0", or "running" when WaitExit reports failure.
struct SFrontOutput {
    std::string ended, out, err;
};

// Every call writes to the same stdout and stderr files in dir and reads them back after the child
// has ended, so calls must run one after another.
SFrontOutput RunFront(const ScratchDir& dir, const std::vector<std::string>& args)
{
    std::vector<std::string> argv{kFrontTool};
    argv.insert(argv.end(), args.begin(), args.end());
    const std::string out = (dir / "stdout").string(), err = (dir / "stderr").string();
    ChildProcess tool(argv, {}, out, err);
    SFrontOutput o;
    o.ended = tool.WaitExit() ? tool.Ended() : "running";
    o.out = ChildProcess::ReadFile(out);
    o.err = ChildProcess::ReadFile(err);
    return o;
}

TEST(ToolFront, VersionAndEveryCommandsHelp)
{
    if (!std::filesystem::exists(kFrontTool))
        GTEST_SKIP() << "tavu-tool is not built";
    ScratchDir dir("tool-front-");
    const SFrontOutput version = RunFront(dir, {"--version"});
    EXPECT_EQ(version.ended, "exit 0");
    // regex_match needs the whole output to fit: the name, a dotted number such as 1.4.2, one
    // newline and nothing more.
    EXPECT_TRUE(std::regex_match(version.out, std::regex("tavu-tool [0-9]+(\\.[0-9]+)*\n"))) << version.out;
    EXPECT_EQ(version.err, "");

    // The commands as the tool's own help lists them.
    const SFrontOutput help = RunFront(dir, {"--help"});
    ASSERT_EQ(help.ended, "exit 0");
    std::vector<std::string> commands;
    std::vector<std::size_t> summaryColumns;
    std::istringstream lines(help.out);
    bool listing = false;
    // Lines after "commands:" that start with two spaces are entries, and the first line that does
    // not ends the listing. For "  map     draws", the name runs from column 2 to the space at 5,
    // giving "map", and the summary column is 10.
    for (std::string line; std::getline(lines, line);) {
        if (line == "commands:") {
            listing = true;
        } else if (listing && line.rfind("  ", 0) == 0) {
            const std::size_t nameEnd = line.find(' ', 2);
            commands.push_back(line.substr(2, nameEnd - 2));
            summaryColumns.push_back(line.find_first_not_of(' ', nameEnd));
        } else {
            listing = false;
        }
    }
    // At least ten are needed, so a parse that found no listing fails here rather than letting the
    // loops below pass with nothing to check.
    EXPECT_GE(commands.size(), 10u) << help.out;
    // The summaries stand in one column, whatever the length of a name.
    for (std::size_t column : summaryColumns) {
        EXPECT_EQ(column, summaryColumns.front()) << help.out;
    }
    // Each listed command's --help must answer with exit 0 and its own usage line on stdout.
    for (const std::string& c : commands) {
        SCOPED_TRACE(c);
        const SFrontOutput o = RunFront(dir, {c, "--help"});
        EXPECT_EQ(o.ended, "exit 0") << o.err;
        EXPECT_NE(o.out.find("usage: tavu-tool " + c), std::string::npos) << o.out;
        EXPECT_EQ(o.err, "");
    }
}

}  // namespace
