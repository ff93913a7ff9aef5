// Movie mode and the movie window on the headless devices: what is shown,
// how the sound keeps step, how a movie is stopped, what a bad file does, and
// the state the game gets back.
#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "MovieFixture.h"
#include "game/CGGameManager.h"
#include "game/CGMissionCfg.h"
#include "game/CGameProc.h"
#include "game/CMovieWindow.h"
#include "game/IShellDevices.h"
#include "game/WinMain.h"
#include "platform/audio/AudioMixer.h"
#include "platform/dialog/MessageBox.h"
#include "platform/host/TerminationSignal.h"
#include "platform/image/PngFile.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/MovieBackend.h"
#include "platform/window/ScreenDevice.h"
#include "platform/window/Window.h"
#include "sound/CGBgmMp3.h"
#include "sound/CGWave.h"
#include "sound/CSoundChannels.h"
#include "sound/Mp3Player.h"

namespace {

double Peak(const std::vector<int16_t>& samples)
{
    int peak = 0;
    for (int16_t s : samples)
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

// The game's state after a movie: 16 bits again, its own window procedure,
// no movie playing.
void ExpectGameMode()
{
    EXPECT_EQ(ShellDevices()->BitsPerPixel(), 16);
    EXPECT_EQ(plat::Window::GetProc(g_GameProc.GetHwnd()), &WndProc);
    EXPECT_EQ(g_pMovieWindow, nullptr);
}

}  // namespace

TEST_F(MovieTest, ShownPicturesAreTheClipsDecodedPictures)
{
    LoadReference("short.mpg");
    ASSERT_EQ(reference.size(), 50u);
    // The decoded pictures are the ones the clip was made of (MPEG loses a
    // little), so the reference itself is sound.
    for (int i : {0, 17, 49}) {
        const std::vector<uint8_t> src = CMovieMaker::Picture(ShortClip(), i);
        double err = 0;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 160; ++x)
                for (int c = 0; c < 3; ++c)
                    err += std::abs(src[(y * 160 + x) * 3 + c] - reference[i].second[y * 480 + x * 3 + 2 - c]);
        EXPECT_LT(err / (160 * 120 * 3), 6.0) << "picture " << i;
    }

    const uint32_t elapsed = Play("short.mpg");
    // On the virtual clock every picture is shown, in order, on time.
    ASSERT_EQ(shown.size(), 50u);
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].ptsMs, static_cast<int64_t>(i) * 40);
        EXPECT_TRUE(shown[i].matches) << "picture " << i;
        EXPECT_GE(shown[i].clockMs, shown[i].ptsMs);
        EXPECT_LT(shown[i].clockMs - shown[i].ptsMs, 20);
    }
    EXPECT_GE(elapsed, 2000u);
    EXPECT_LT(elapsed, 2300u);
    ExpectGameMode();
    EXPECT_TRUE(plat::MessageBoxService::Record().empty());
}

// The clip's sound clicks at every whole second; each picture must be shown
// when the mixer puts out the sound of its time.
TEST_F(MovieTest, SoundAndPicturesStayInStepOverTenSeconds)
{
    CMovieMaker::SOptions o = ShortClip();
    o.seconds = 10.0;
    std::string error;
    std::vector<uint8_t> clip = CMovieMaker::Encode(o, Folder(), &error);
    ASSERT_FALSE(clip.empty()) << error;
    WriteFile("ten.mpg", clip);
    recordMix = true;
    Play("ten.mpg");
    plat::AudioMixer::Get().Pump();
    std::vector<int16_t> rest = plat::AudioMixer::Get().TakeCapture();
    mix.insert(mix.end(), rest.begin(), rest.end());

    // Click onsets in the left channel, in mixer frames.
    // A click is a burst of a high tone: steps between samples that stay
    // large for a while (the end of the hum is one step).
    auto step = [&](size_t n) { return std::abs(mix[n * 2] - mix[(n - 1) * 2]) > 1500; };
    std::vector<size_t> clicks;
    const size_t frames = mix.size() / 2;
    for (size_t n = 1; n + 220 < frames; ++n) {
        if (!step(n) || (!clicks.empty() && n - clicks.back() < 22050))
            continue;
        int burst = 0;
        for (size_t k = n; k < n + 220; ++k)
            burst += step(k) ? 1 : 0;
        if (burst >= 50)
            clicks.push_back(n);
    }
    ASSERT_EQ(clicks.size(), 10u);
    const double rate = plat::AudioMixer::Get().DeviceRate();
    // The sound itself plays without gaps: clicks one second apart.
    for (size_t k = 1; k < clicks.size(); ++k)
        EXPECT_NEAR((clicks[k] - clicks[0]) / rate * 1000.0, k * 1000.0, 5.0);
    ASSERT_GE(shown.size(), 240u);
    double worst = 0;
    for (const SShown& s : shown) {
        const double audioMs = clicks[0] / rate * 1000.0 + static_cast<double>(s.ptsMs);
        worst = std::max(worst, std::abs(s.mixFrames / rate * 1000.0 - audioMs));
    }
    EXPECT_LT(worst, 40.0);
    std::printf("worst drift %.1f ms over %zu pictures\n", worst, shown.size());
    EXPECT_GE(shown.back().ptsMs, 9900);
}

// Headless, the frame capture writes the movie's pictures as shown.
TEST_F(MovieTest, CapturedFramesAreTheClipsPictures)
{
    const std::string dir = Folder() + "caps";
    std::filesystem::create_directories(dir);
    setenv("TAVU_CAPTURE", dir.c_str(), 1);
    LoadReference("short.mpg");
    Script("500 capture\n1300 capture");
    Play("short.mpg");
    unsetenv("TAVU_CAPTURE");
    std::vector<int64_t> times;
    for (const auto& f : std::filesystem::directory_iterator(dir)) {
        int w = 0, h = 0;
        std::vector<uint8_t> rgb;
        ASSERT_TRUE(plat::PngFile::ReadRgb(f.path().string(), w, h, rgb));
        times.push_back(MatchReference(rgb));
    }
    std::sort(times.begin(), times.end());
    ASSERT_EQ(times.size(), 2u);
    EXPECT_GE(times[0], 480);
    EXPECT_LE(times[0], 560);
    EXPECT_GE(times[1], 1280);
    EXPECT_LE(times[1], 1360);
}

struct SStopCase {
    const char* script;
    bool stops;
};

// Space, Esc and a mouse button let go stop a movie at once; other keys and
// closing the window do nothing.
TEST_F(MovieTest, StopKeys)
{
    const SStopCase cases[] = {
        {"500 key SPACE tap", true},
        {"500 key ESCAPE tap", true},
        {"500 mouse left down 10 10\n520 mouse left up 10 10", true},
        {"500 mouse right down 10 10\n520 mouse right up 10 10", true},
        {"500 key A tap\n600 key RETURN tap", false},
        {"500 mouse left down 10 10", false},
        {"500 close", false},
    };
    for (const SStopCase& c : cases) {
        SCOPED_TRACE(c.script);
        shown.clear();
        Script(c.script);
        const uint32_t elapsed = Play("short.mpg");
        if (c.stops) {
            EXPECT_LT(elapsed, 600u);
            EXPECT_LT(shown.size(), 16u);
        } else {
            EXPECT_GE(elapsed, 2000u);
            EXPECT_EQ(shown.size(), 50u);
        }
        EXPECT_TRUE(plat::Window::IsWindow(g_GameProc.GetHwnd()));
        ExpectGameMode();
    }
}

// A quit request during a movie ends the movie and still reaches the game.
TEST_F(MovieTest, QuitDuringAMovieReachesTheGameAfterIt)
{
    Script("300 quit");
    EXPECT_LT(Play("short.mpg"), 400u);
    plat::Msg msg;
    ASSERT_TRUE(plat::MessageQueue::Peek(&msg, true));
    EXPECT_EQ(msg.message, plat::WM_QUIT);
    ExpectGameMode();
}

// Missing files are skipped silently; files that are no movie show the
// player's box; a cut or damaged movie plays what it can.  The display and
// the sound are switched and switched back in every case.
TEST_F(MovieTest, UnplayableFilesAreSkipped)
{
    std::vector<uint8_t> good;
    {
        std::string error;
        good = CMovieMaker::Encode(ShortClip(), Folder(), &error);
        ASSERT_FALSE(good.empty()) << error;
    }
    std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(good.size() / 3));
    std::vector<uint8_t> damaged = good;
    for (size_t i = 2048; i < damaged.size(); i += 97)
        damaged[i] ^= 0x5A;
    std::vector<uint8_t> noise(50000);
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<uint8_t>(i * 2654435761u >> 13);
    WriteFile("empty.mpg", {});
    WriteFile("noise.mpg", noise);
    WriteFile("cut.mpg", cut);
    WriteFile("damaged.mpg", damaged);
    // Text that other readers would follow to further files or the network.
    const std::string list =
        "#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:2,\nhttp://127.0.0.1:9/a.ts\nfile:/etc/passwd\n";
    WriteFile("playlist.mpg", std::vector<uint8_t>(list.begin(), list.end()));
    std::filesystem::create_directories(MovPath("folder.mpg"));

    struct SCase {
        const char* name;
        bool box;
    } cases[] = {{"missing.mpg", false}, {"empty.mpg", true},    {"noise.mpg", true},   {"folder.mpg", true},
                 {"cut.mpg", false},     {"damaged.mpg", false}, {"playlist.mpg", true}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        plat::MessageBoxService::ClearRecord();
        const uint32_t elapsed = Play(c.name);
        EXPECT_LT(elapsed, 3000u);
        auto boxes = plat::MessageBoxService::Record();
        if (c.box) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, "FAILED(hr=0x80004005) in m_pGB->RenderFile(wFile, NULL)\n");
            EXPECT_EQ(boxes[0].caption, "PlayWnd Sample");
        } else {
            EXPECT_TRUE(boxes.empty());
        }
        ExpectGameMode();
        EXPECT_TRUE(g_SoundChannels.HasDevice());
    }
}

// Without a movie backend the box is shown and the game goes on (no exit).
TEST_F(MovieTest, BackendFailureShowsItsBoxAndTheGameGoesOn)
{
    plat::MovieBackend::InjectInitFailure(1);
    Play("short.mpg");
    auto boxes = plat::MessageBoxService::Record();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "CoInitialize Failed!\r\n");
    EXPECT_EQ(boxes[0].caption, "PlayWnd Sample");
    EXPECT_TRUE(shown.empty());
    ExpectGameMode();
    // The next movie plays.
    Play("short.mpg");
    EXPECT_EQ(shown.size(), 50u);
}

// During the movie the display is in true colour and the sound is down;
// afterwards the 16-bit format is probed again, and effects and music play.
TEST_F(MovieTest, AfterAMovieTheGameHasItsFormatEffectsAndMusic)
{
    setenv("TAVU_PIXEL", "555", 1);
    struct SDuring {
        int bpp = 0;
        bool soundDevice = true;
    } during;
    CMovieWindow::SetFrameObserver(
        [](const plat::MovieFrame&, int64_t, void* p) {
            auto* d = static_cast<SDuring*>(p);
            d->bpp = ShellDevices()->BitsPerPixel();
            d->soundDevice = g_SoundChannels.HasDevice();
        },
        &during);
    g_pMissionCfg->m_b565 = 1;
    Play("short.mpg");
    unsetenv("TAVU_PIXEL");
    EXPECT_EQ(during.bpp, 24);
    EXPECT_FALSE(during.soundDevice);
    EXPECT_EQ(g_pMissionCfg->m_b565, 0);
    ExpectGameMode();

    plat::AudioMixer& mixer = plat::AudioMixer::Get();
    mixer.StartCapture();
    g_pWave->PlayEffect(46, 5000);
    g_pWave->Act();
    clock->Advance(200);
    mixer.Pump();
    EXPECT_GT(Peak(mixer.TakeCapture()), 1000) << "no effect after the movie";

    g_pBgmMp3->PlayBgm("Bgm\\b-1.mp3");
    mixer.StartCapture();
    for (int i = 0; i < 100; ++i) {
        clock->Sleep(10);
        mixer.Pump();
    }
    EXPECT_GT(Peak(mixer.TakeCapture()), 1000) << "no music after the movie";
    g_pBgmMp3->StopBgm();
}

// A clip without pictures plays its sound on a black window.
TEST_F(MovieTest, SoundOnlyClipPlaysOnABlackWindow)
{
    CMovieMaker::SOptions o = ShortClip();
    o.video = false;
    o.seconds = 1.0;
    std::string error;
    std::vector<uint8_t> clip = CMovieMaker::Encode(o, Folder(), &error);
    ASSERT_FALSE(clip.empty()) << error;
    WriteFile("sound.mpg", clip);
    const uint32_t elapsed = Play("sound.mpg");
    EXPECT_GE(elapsed, 1000u);
    EXPECT_LT(elapsed, 1300u);
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(plat::MessageBoxService::Record().empty());
    ExpectGameMode();
}

// Paths of any length: a program folder far beyond 260 characters.
TEST_F(MovieTest, LongProgramFolderPlays)
{
    std::string folder = Folder();
    for (int i = 0; i < 6; ++i)
        folder += std::string(60, static_cast<char>('a' + i)) + "/";
    std::filesystem::create_directories(folder + "mov");
    std::filesystem::copy_file(MovPath("short.mpg"), folder + "mov/short.mpg");
    g_pGameManager->m_szPath = folder;
    Play("short.mpg");
    EXPECT_EQ(shown.size(), 50u);
}

// Neither 24 nor 32 bits can be set: the clip plays on without pictures and
// the game's mode comes back afterwards.
TEST_F(MovieTest, NoTrueColourModeStillPlaysAndRestores)
{
    plat::ScreenDevice::InjectFailure(plat::ScreenStep::DisplayMode, 2);
    const uint32_t elapsed = Play("short.mpg");
    plat::ScreenDevice::ClearInjections();
    EXPECT_GE(elapsed, 2000u);
    EXPECT_TRUE(plat::MessageBoxService::Record().empty());
    ExpectGameMode();
    EXPECT_TRUE(ShellDevices()->Lock());
    ShellDevices()->Unlock();
}

// Ctrl-C or SIGTERM ends a movie at once, and the next one does not start;
// the game's loop then ends the program.  (In a child process: the request
// cannot be taken back.)
TEST_F(MovieTest, TerminationRequestEndsTheMovies)
{
    EXPECT_EXIT(
        {
            CMovieWindow::SetFrameObserver(
                [](const plat::MovieFrame& f, int64_t, void*) {
                    if (f.ptsMs == 200)
                        plat::TerminationSignal::Raise(SIGTERM);
                },
                nullptr);
            const uint32_t elapsed = Play("short.mpg") + Play("short.mpg");
            std::exit(elapsed < 400 && ShellDevices()->BitsPerPixel() == 16 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
