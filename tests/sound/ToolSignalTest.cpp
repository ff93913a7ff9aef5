// A tavu-tool command that runs for more than a moment ends on Ctrl-C or
// SIGTERM with 130 or 143, as the game does: "play" from its own loop
// (SDL's output would otherwise take the signals), any other at once.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "MusicFixture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScratchDir.h"

namespace {

const std::string kSignalTestTool = std::string(TAVU_BIN_DIR) + "/tavu-tool";

TEST(ToolSignals, LongCommandsEndWith130Or143)
{
    if (!std::filesystem::exists(kSignalTestTool))
        GTEST_SKIP() << "tavu-tool is not built";
    if (!CMusicSynth::HaveEncoder())
        GTEST_SKIP() << "lame is not installed";
    const char* display = std::getenv("DISPLAY");
    const std::vector<std::string> sdl = {"TAVU_PLATFORM=sdl", "SDL_AUDIODRIVER=dummy",
                                          std::string("DISPLAY=") + (display != nullptr ? display : ":0")};
    struct Case {
        const char* what;
        std::vector<std::string> args;  // after the tool; TRACK and FOLDER are filled in
        std::vector<std::string> env;
        const char* started;  // what says it runs: an output line, or FOLDER made
        int signal;
    } cases[] = {
        {"play, sound output", {"play", "--loop", "--seconds", "3600", "TRACK"}, sdl, "(sound output)", SIGINT},
        {"play, sound output", {"play", "--loop", "--seconds", "3600", "TRACK"}, sdl, "(sound output)", SIGTERM},
        {"play, headless",
         {"play", "--loop", "--seconds", "3600", "TRACK"},
         {"TAVU_PLATFORM=headless"},
         "(headless)",
         SIGTERM},
        {"data", {"data", "FOLDER"}, {"TAVU_PLATFORM=headless"}, "FOLDER", SIGINT},
    };
    ScratchDir dir("tool-signal-");
    const std::string track = (dir / "track.mp3").string();
    std::ofstream(track, std::ios::binary) << musictest::Track(44100, 2, 2.0, 7);
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ", signal " + std::to_string(c.signal));
        const std::string out = (dir / ("out-" + std::to_string(run))).string();
        const std::string err = (dir / ("err-" + std::to_string(run))).string();
        const std::string folder = (dir / ("data-" + std::to_string(run))).string();
        std::vector<std::string> args{kSignalTestTool};
        for (const std::string& a : c.args)
            args.push_back(a == "TRACK" ? track : a == "FOLDER" ? folder : a);
        ++run;
        ChildProcess tool(args, c.env, out, err);
        ASSERT_TRUE(tool.WaitFor([&] {
            if (std::string(c.started) == "FOLDER")
                return std::filesystem::exists(folder);
            return ChildProcess::FileHolds(out, c.started) || ChildProcess::FileHolds(err, c.started);
        })) << "never said it runs: "
            << ChildProcess::ReadFile(err);
        tool.Signal(c.signal);
        ASSERT_TRUE(tool.WaitExit()) << "still running: " << ChildProcess::ReadFile(err);
        EXPECT_EQ(tool.Ended(), "exit " + std::to_string(128 + c.signal));
        const std::string said = ChildProcess::ReadFile(err);
        EXPECT_NE(said.find("tavu-tool: ended by signal " + std::to_string(c.signal)), std::string::npos) << said;
        // Ended by the command itself, not by the watcher at the end of the grace.
        EXPECT_EQ(said.find("still busy"), std::string::npos) << said;
    }
}

}  // namespace
