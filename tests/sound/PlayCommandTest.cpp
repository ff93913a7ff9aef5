// tavu-tool play: headless, it records what the player mixed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "MusicFixture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/VirtualDisplay.h"

namespace {

const std::string kPlayTool = std::string(TAVU_BIN_DIR) + "/tavu-tool";

TEST(PlayCommand, RecordsTheTrackHeadless)
{
    if (!std::filesystem::exists(kPlayTool))
        GTEST_SKIP() << "tavu-tool is not built";
    if (!CMusicSynth::HaveEncoder())
        GTEST_SKIP() << "lame is not installed";
    ScratchDir dir("play-record-");
    const std::string in = (dir / "in.mp3").string();
    const std::string out = (dir / "out.wav").string();
    const std::string bytes = musictest::Track(44100, 2, 2.0, 7);
    std::ofstream(in, std::ios::binary) << bytes;
    const std::string cmd =
        "TAVU_PLATFORM=headless '" + kPlayTool + "' play --record '" + out + "' '" + in + "' 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream f(out, std::ios::binary);
    std::string wav((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    ASSERT_GT(wav.size(), 44u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    // About the track's length plus a second, at 44100 Hz stereo 16-bit.
    const double secs = static_cast<double>(wav.size() - 44) / (44100.0 * 4.0);
    EXPECT_GT(secs, 2.0);
    EXPECT_LT(secs, 4.0);
    // Not silence.
    int peak = 0;
    for (size_t i = 44; i + 1 < wav.size(); i += 2)
        peak = std::max(peak, std::abs(static_cast<int>(static_cast<int16_t>(
                                  static_cast<uint8_t>(wav[i]) | (static_cast<uint8_t>(wav[i + 1]) << 8)))));
    EXPECT_GT(peak, 2000);
    // Failures give a message and a non-zero code.
    EXPECT_NE(std::system(("'" + kPlayTool + "' play /nonexistent.mp3 2>/dev/null").c_str()), 0);
    EXPECT_NE(std::system(("'" + kPlayTool + "' play /nonexistent.pk2:Bgm\\\\x.mp3 2>/dev/null").c_str()), 0);
}

// The SDL mixer path (its callback mixes, notifications wake the decoding
// thread) on SDL's dummy audio driver, in real time.
TEST(PlayCommand, PlaysThroughTheSdlOutput)
{
    if (!std::filesystem::exists(kPlayTool))
        GTEST_SKIP() << "tavu-tool is not built";
    if (!CMusicSynth::HaveEncoder())
        GTEST_SKIP() << "lame is not installed";
    ScratchDir dir("play-sdl-");
    const std::string in = (dir / "in.mp3").string();
    const std::string out = (dir / "out.wav").string();
    std::ofstream(in, std::ios::binary) << musictest::Track(44100, 2, 2.0, 8);
    const std::string cmd = "SDL_AUDIODRIVER=dummy TAVU_PLATFORM=sdl DISPLAY=${DISPLAY:-:0} XDG_RUNTIME_DIR='" +
                            dir.str() + "' '" + kPlayTool + "' play --seconds 2 --record '" + out + "' '" + in +
                            "' 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream f(out, std::ios::binary);
    std::string wav((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    ASSERT_GT(wav.size(), 44u + 44100u * 4u);
    int peak = 0;
    for (size_t i = 44; i + 1 < wav.size(); i += 2)
        peak = std::max(peak, std::abs(static_cast<int>(static_cast<int16_t>(
                                  static_cast<uint8_t>(wav[i]) | (static_cast<uint8_t>(wav[i + 1]) << 8)))));
    EXPECT_GT(peak, 2000);
}

// With a display, a track that cannot be played is reported on stderr and
// the command ends with 1: it never waits on a box.
TEST(PlayCommand, ReportsOnStderrInsteadOfWaitingOnABox)
{
    if (!std::filesystem::exists(kPlayTool))
        GTEST_SKIP() << "tavu-tool is not built";
    VirtualDisplay display;
    if (display.Name().empty())
        GTEST_SKIP() << display.Why();
    ScratchDir dir("play-box-");
    const std::string pack = (dir / "music.pk2").string();
    ChildProcess create({kPlayTool, "pack", "create", pack}, {}, (dir / "create.out").string(),
                        (dir / "create.err").string());
    ASSERT_TRUE(create.WaitExit());
    ASSERT_EQ(create.Ended(), "exit 0") << ChildProcess::ReadFile((dir / "create.err").string());
    const std::string err = (dir / "play.err").string();
    ChildProcess play(
        {kPlayTool, "play", pack + ":Bgm\\nope.mp3"},
        {"DISPLAY=" + display.Name(), "TAVU_PLATFORM=sdl", "SDL_AUDIODRIVER=dummy", "XDG_RUNTIME_DIR=" + dir.str()},
        (dir / "play.out").string(), err);
    ASSERT_TRUE(play.WaitExit()) << "waiting on a box: " << ChildProcess::ReadFile(err);
    EXPECT_EQ(play.Ended(), "exit 1");
    EXPECT_NE(ChildProcess::ReadFile(err).find("cannot play " + pack + ":Bgm\\nope.mp3"), std::string::npos)
        << ChildProcess::ReadFile(err);
}

// Whether the sound goes anywhere a person hears it is said on stderr:
// without a display (or headless by choice) the player mixes into memory
// only, as it does when SDL opens no sound device; SDL's dummy driver is a
// device in use.  The track plays all the same (exit 0).
TEST(PlayCommand, SaysWhenNoSoundDeviceIsInUse)
{
    if (!std::filesystem::exists(kPlayTool))
        GTEST_SKIP() << "tavu-tool is not built";
    if (!CMusicSynth::HaveEncoder())
        GTEST_SKIP() << "lame is not installed";
    ScratchDir dir("play-device-");
    const std::string track = (dir / "track.mp3").string();
    std::ofstream(track, std::ios::binary) << musictest::Track(44100, 2, 1.0, 9);
    const std::string display = std::string("DISPLAY=") + (std::getenv("DISPLAY") ? std::getenv("DISPLAY") : ":0");
    const struct {
        const char* name;
        std::vector<std::string> env;
        bool silent;
    } kCases[] = {
        {"no display", {"DISPLAY", "WAYLAND_DISPLAY", "TAVU_PLATFORM"}, true},
        {"headless", {"TAVU_PLATFORM=headless"}, true},
        {"SDL without a sound device", {"TAVU_PLATFORM=sdl", display, "SDL_AUDIODRIVER=no-such-driver"}, true},
        {"SDL's dummy device", {"TAVU_PLATFORM=sdl", display, "SDL_AUDIODRIVER=dummy"}, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> env = c.env;
        env.push_back("XDG_RUNTIME_DIR=" + dir.str());
        const std::string err = (dir / "play.err").string();
        ChildProcess play({kPlayTool, "play", "--seconds", "0.3", track}, env, (dir / "play.out").string(), err);
        ASSERT_TRUE(play.WaitExit()) << ChildProcess::ReadFile(err);
        EXPECT_EQ(play.Ended(), "exit 0") << ChildProcess::ReadFile(err);
        const bool said = ChildProcess::ReadFile(err).find("no sound device is in use") != std::string::npos;
        EXPECT_EQ(said, c.silent) << ChildProcess::ReadFile(err);
    }
}

}  // namespace
