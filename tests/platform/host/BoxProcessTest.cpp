// The process that shows a box ends with its program, however the program
// ends; a program that is ending shows no new box.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "tests/support/ChildProcess.h"
#include "tests/support/ScratchDir.h"

namespace {

TEST(BoxProcesses, TheBoxEndsWithItsProgram)
{
    struct Case {
        int signal;
        const char* ended;  // how the program ends
        const char* out;    // what the program says of its box
    } cases[] = {
        // Asked to end: the box is closed at once (killed, or leaving by
        // itself when it was still starting) and the program leaves its own
        // way (its grace is far longer than the deadline).
        {SIGTERM, "exit 143", "box ended: "},
        {SIGINT, "exit 130", "box ended: "},
        // Killed: the kernel ends the box.
        {SIGKILL, "signal 9", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signal);
        ScratchDir dir("box-holder-");
        ChildProcess program({TAVU_BOX_HOLDER}, {}, (dir / "out").string(), (dir / "err").string());
        pid_t box = 0;
        ASSERT_TRUE(program.WaitFor([&] {
            const std::vector<pid_t> children = ChildProcess::ChildrenOf(program.Pid());
            box = children.empty() ? 0 : children[0];
            return box != 0;
        })) << "no box process appeared: "
            << ChildProcess::ReadFile((dir / "err").string());
        program.Signal(c.signal);
        ASSERT_TRUE(program.WaitExit()) << "the program did not end";
        EXPECT_EQ(program.Ended(), c.ended);
        EXPECT_EQ(ChildProcess::ReadFile((dir / "out").string()).substr(0, std::string(c.out).size()), c.out);
        EXPECT_TRUE(ChildProcess::Eventually([&] { return ChildProcess::Gone(box); }))
            << "the box outlived its program";
    }
}

TEST(BoxProcesses, NoBoxOpensOnceTheProgramIsEnding)
{
    ScratchDir dir("box-holder-");
    ChildProcess program({TAVU_BOX_HOLDER, "--ending"}, {}, (dir / "out").string(), (dir / "err").string());
    ASSERT_TRUE(program.WaitExit()) << "the box waited";
    EXPECT_EQ(program.Ended(), "exit 0");
    EXPECT_EQ(ChildProcess::ReadFile((dir / "out").string()), "box ended: exit 1\n");
}

}  // namespace
