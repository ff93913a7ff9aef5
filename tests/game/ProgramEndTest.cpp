// How the real program ends when it cannot or must not go on: a box on
// screen ends with it, and a scripted run whose script cannot be used ends
// before it starts.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/VirtualDisplay.h"

namespace {

const std::string kEndTestGame = std::string(TAVU_BIN_DIR) + "/Tavu";

// The box of a start without a data set is up (on an X server where SDL can
// show one) when the program is asked to end or is killed.
TEST(ProgramEnd, TheBoxOnScreenEndsWithTheProgram)
{
    if (!std::filesystem::exists(kEndTestGame))
        GTEST_SKIP() << "Tavu is not built";
    VirtualDisplay display;
    if (display.Name().empty())
        GTEST_SKIP() << display.Why();
    struct Case {
        int signal;
        const char* ended;
    } cases[] = {{SIGTERM, "exit 143"}, {SIGINT, "exit 130"}, {SIGKILL, "signal 9"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signal);
        ScratchDir dir("program-box-");
        const std::string err = (dir / "err").string();
        ChildProcess game(
            {kEndTestGame, (dir / "nowhere").string()},
            {"DISPLAY=" + display.Name(), "TAVU_PLATFORM=sdl", "SDL_AUDIODRIVER=dummy", "XDG_RUNTIME_DIR=" + dir.str()},
            (dir / "out").string(), err);
        pid_t box = 0;
        bool noBox = false;
        ASSERT_TRUE(game.WaitFor([&] {
            const std::vector<pid_t> children = ChildProcess::ChildrenOf(game.Pid());
            box = children.empty() ? 0 : children[0];
            // Where SDL cannot show a box (an X server without fonts), it
            // is written to stderr instead.
            noBox = ChildProcess::FileHolds(err, "[message box]");
            return box != 0 || noBox;
        })) << ChildProcess::ReadFile(err);
        if (box == 0)
            GTEST_SKIP() << "SDL shows no box on this X server";
        game.Signal(c.signal);
        ASSERT_TRUE(game.WaitExit()) << "the program did not end";
        EXPECT_EQ(game.Ended(), c.ended);
        EXPECT_TRUE(ChildProcess::Eventually([&] { return ChildProcess::Gone(box); }))
            << "the box outlived its program";
    }
}

TEST(ProgramEnd, AScriptThatCannotBeUsedEndsTheProgramFirst)
{
    if (!std::filesystem::exists(kEndTestGame))
        GTEST_SKIP() << "Tavu is not built";
    struct Case {
        const char* what;
        std::string script;  // empty: no such file
        const char* said;
    } cases[] = {
        {"a bad line", "# keys\n0 key RETURN tap\n@5 jump\n@9 key SPACE tap\n", "line 3: unknown action"},
        {"no such file", "", "cannot read"},
        {"too large", std::string((1 << 20) + 10, '#'), "larger than 1048576 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir("bad-script-");
        // A program folder the start accepts; the step limit ends a run that
        // goes on regardless.
        std::filesystem::create_directories(dir / "game" / "res");
        std::ofstream(dir / "game" / "res" / "Tavu.pk2") << "pack";
        const std::string script = (dir / "input.txt").string();
        if (!c.script.empty())
            std::ofstream(script, std::ios::binary) << c.script;
        const std::string err = (dir / "err").string();
        ChildProcess game(
            {kEndTestGame, (dir / "game").string()},
            {"TAVU_PLATFORM=headless", "TAVU_INPUT=" + script, "TAVU_MAX_STEPS=50", "XDG_RUNTIME_DIR=" + dir.str()},
            (dir / "out").string(), err);
        ASSERT_TRUE(game.WaitExit());
        EXPECT_EQ(game.Ended(), "exit 1");
        const std::string said = ChildProcess::ReadFile(err);
        EXPECT_NE(said.find("[input] "), std::string::npos) << said;
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        EXPECT_NE(said.find("the script cannot be used"), std::string::npos) << said;
        // It ended before the game started (the start line names the backend).
        EXPECT_EQ(said.find("Tavu: headless (no window"), std::string::npos) << said;
    }
}

}  // namespace
