// The library's boxes in a host that links no window system: on a display
// they are real boxes, shown through the window backend beside the library.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/VirtualDisplay.h"

namespace {

TEST(LibraryBoxes, AHostWithoutSdlGetsThemOnScreen)
{
    VirtualDisplay display;
    if (display.Name().empty())
        GTEST_SKIP() << display.Why();
    ScratchDir dir("library-box-");
    const std::string err = (dir / "err").string();
    ChildProcess host({TAVU_LIBRARY_BOX_HOST, TAVU_BIN_DIR, (dir / "missing.pk2").string()},
                      {"DISPLAY=" + display.Name(), "TAVU_PLATFORM=sdl", "SDL_AUDIODRIVER=dummy",
                       "XDG_RUNTIME_DIR=" + dir.str(), "WAYLAND_DISPLAY"},
                      (dir / "out").string(), err);
    pid_t box = 0;
    ASSERT_TRUE(host.WaitFor([&] {
        const std::vector<pid_t> children = ChildProcess::ChildrenOf(host.Pid());
        box = children.empty() ? 0 : children[0];
        return box != 0 || ChildProcess::FileHolds(err, "[message box]");
    })) << ChildProcess::ReadFile(err);
    EXPECT_FALSE(ChildProcess::FileHolds(err, "no window backend")) << ChildProcess::ReadFile(err);
    if (box == 0)
        GTEST_SKIP() << "SDL shows no box on this X server:\n" << ChildProcess::ReadFile(err);
    // The box waits for its user; closed without a button, it answers OK.
    kill(box, SIGKILL);
    ASSERT_TRUE(host.WaitExit()) << "the host did not go on once the box was gone";
    EXPECT_EQ(host.Ended(), "exit 0") << ChildProcess::ReadFile(err);
    EXPECT_TRUE(ChildProcess::FileHolds((dir / "out").string(), "opened: 0"));
}

}  // namespace
