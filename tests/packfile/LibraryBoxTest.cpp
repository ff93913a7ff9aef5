// The library's boxes in a host that links no window system: on a display
// they are real boxes, shown through the window backend beside the library.
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/VirtualDisplay.h"

namespace {

// The host on the display, opening a pack that is not there, so that the
// library shows its box (extra: the host's own options).
struct SBoxHost {
    SBoxHost(const VirtualDisplay& display, const std::string& name, const std::vector<std::string>& extra)
        : dir(name), err((dir / "err").string()), out((dir / "out").string())
    {
        std::vector<std::string> args = {TAVU_LIBRARY_BOX_HOST, TAVU_BIN_DIR, (dir / "missing.pk2").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        host = std::make_unique<ChildProcess>(
            args,
            std::vector<std::string>{"DISPLAY=" + display.Name(), "TAVU_PLATFORM=sdl", "SDL_AUDIODRIVER=dummy",
                                     "XDG_RUNTIME_DIR=" + dir.str(), "WAYLAND_DISPLAY"},
            out, err);
    }
    // The box's process once it is up; 0 when the box was no process of its
    // own (said on stderr instead); false when neither came.
    bool WaitForBox(pid_t* box)
    {
        *box = 0;
        return host->WaitFor([&] {
            const std::vector<pid_t> children = ChildProcess::ChildrenOf(host->Pid());
            *box = children.empty() ? 0 : children[0];
            return *box != 0 || ChildProcess::FileHolds(err, "[message box]");
        });
    }
    std::string Said() const { return ChildProcess::ReadFile(err); }

    ScratchDir dir;
    const std::string err, out;
    std::unique_ptr<ChildProcess> host;
};

TEST(LibraryBoxes, AHostWithoutSdlGetsThemOnScreen)
{
    VirtualDisplay display;
    if (display.Name().empty())
        GTEST_SKIP() << display.Why();
    SBoxHost h(display, "library-box-", {});
    pid_t box = 0;
    ASSERT_TRUE(h.WaitForBox(&box)) << h.Said();
    EXPECT_FALSE(ChildProcess::FileHolds(h.err, "no window backend")) << h.Said();
    if (box == 0)
        GTEST_SKIP() << "SDL shows no box on this X server:\n" << h.Said();
    // The box waits for its user; closed without a button, it answers OK.
    kill(box, SIGKILL);
    ASSERT_TRUE(h.host->WaitExit()) << "the host did not go on once the box was gone";
    EXPECT_EQ(h.host->Ended(), "exit 0") << h.Said();
    EXPECT_TRUE(ChildProcess::FileHolds(h.out, "opened: 0"));
}

// A signal while the library's box is on screen closes the box and ends the
// host at once (the library's copy of the box code is not the host's, whose
// handlers take the signal), with 128 + the signal; the host's grace is so
// long that only that way out comes within the deadline.
TEST(LibraryBoxes, ASignalClosesTheBoxAndEndsTheHostAtOnce)
{
    VirtualDisplay display;
    if (display.Name().empty())
        GTEST_SKIP() << display.Why();
    for (const int sig : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(sig);
        SBoxHost h(display, "library-box-signal-", {"--signals"});
        pid_t box = 0;
        ASSERT_TRUE(h.WaitForBox(&box)) << h.Said();
        if (box == 0)
            GTEST_SKIP() << "SDL shows no box on this X server:\n" << h.Said();
        h.host->Signal(sig);
        ASSERT_TRUE(h.host->WaitExit()) << "the box held the host: " << h.Said();
        EXPECT_EQ(h.host->Ended(), "exit " + std::to_string(128 + sig)) << h.Said();
        EXPECT_TRUE(ChildProcess::Gone(box));
        EXPECT_FALSE(ChildProcess::FileHolds(h.err, "still busy")) << h.Said();
    }
}

}  // namespace
