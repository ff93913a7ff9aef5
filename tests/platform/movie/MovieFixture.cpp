/*
 * Builds a headless game for the movie tests. Once per suite it makes a scratch program folder
 * whose "mov" holds "short.mpg" encoded by CMovieMaker. Before each case it resets the platform
 * services, creates the game manager and mission config, fills in-memory packs with synthesized
 * effects and an MP3, opens the main window and sound, and hooks Observe to the movie window. Play
 * times CMovieSession::Play on the virtual clock while Observe records each shown picture,
 * matching the screen against pictures LoadReference decoded. TearDown undoes SetUp, clearing the
 * global pack pointers before deleting the packs.
 */
#include "MovieFixture.h"

#include <filesystem>
#include <fstream>
#include <optional>

#include "core/CMemory.h"
#include "core/GamePackFiles.h"
#include "game/CEngineDevices.h"
#include "game/CGGameManager.h"
#include "game/CGMissionCfg.h"
#include "game/CGameProc.h"
#include "game/CMovieSession.h"
#include "game/CMovieWindow.h"
#include "game/WinMain.h"
#include "platform/audio/AudioMixer.h"
#include "platform/dialog/MessageBox.h"
#include "platform/dialog/Platform.h"
#include "platform/movie/MovieDecoder.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/ScreenOutput.h"
#include "platform/window/ScriptedInput.h"
#include "platform/window/Window.h"
#include "sound/CGBgmMp3.h"
#include "sound/CGWave.h"
#include "sound/EffectTable.h"
#include "tests/support/ScratchDir.h"
#include "tools/lib/pack/CMemoryFileManager.h"
#include "tools/lib/sound/CEffectSynth.h"
#include "tools/lib/sound/CMusicSynth.h"

namespace fs = std::filesystem;

namespace {
// Optional so that TearDownTestSuite can delete the folder with reset().
std::optional<ScratchDir> g_scratch;
// Joined directly with "mov/", so it must end with a separator; SetUp treats empty as a failed
// suite setup.
std::string g_folder;
}  // namespace

CMovieMaker::SOptions MovieTest::ShortClip()
{
    CMovieMaker::SOptions o;
    o.kind = CMovieMaker::KIND_TEST;
    o.width = 160;
    o.height = 120;
    o.seconds = 2.0;
    return o;
}

std::string MovieTest::Folder() { return g_folder; }
std::string MovieTest::MovPath(const std::string& name) { return g_folder + "mov/" + name; }

void MovieTest::WriteFile(const std::string& name, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(MovPath(name), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void MovieTest::SetUpTestSuite()
{
    // A folder of this run's own: the cases run side by side.
    g_scratch.emplace("movies-");
    g_folder = g_scratch->folder();
    fs::create_directories(g_folder + "mov");
    std::string error;
    // The clip is encoded with the program folder as its working folder; an empty result means
    // failure, and error says why.
    std::vector<uint8_t> clip = CMovieMaker::Encode(ShortClip(), g_folder, &error);
    ASSERT_FALSE(clip.empty()) << error;
    WriteFile("short.mpg", clip);
}

void MovieTest::TearDownTestSuite()
{
    g_folder.clear();
    g_scratch.reset();
}

void MovieTest::SetUp()
{
    ASSERT_FALSE(g_folder.empty());
    plat::Platform::Force(plat::Backend::Headless);
    plat::MessageBoxService::ClearRecord();
    plat::MessageQueue::Clear();
    plat::ScriptedInput::Install({});
    g_Memory.Init();
    ASSERT_NE(new CGGameManager, nullptr);
    ASSERT_NE(new CGMissionCfg, nullptr);
    g_pGameManager->Init();
    g_pGameManager->m_szPath = g_folder;
    g_pMissionCfg->Init();

    // The sound objects read an effect and a music track from their packs.
    pack = new CMemoryFileManager;
    // Effect ids start at 1, so id 1 is EFFECT_TABLE[0], stored as "Effect\\<name>.sss".
    for (int id = 1; id <= EFFECT_COUNT; ++id)
        pack->AddData(std::string("Effect\\") + EFFECT_TABLE[id - 1].szName + ".sss", [&] {
            auto v = CEffectSynth::MakeEffect(id);
            return std::string(v.begin(), v.end());
        }());
    music = new CMemoryFileManager;
    CMusicSynth::SOptions mo;
    mo.seconds = 2.0;
    std::string error;
    std::vector<uint8_t> mp3 = CMusicSynth::EncodeMp3(CMusicSynth::Tune(1, mo), mo, g_folder, &error);
    ASSERT_FALSE(mp3.empty()) << error;
    music->AddData("Bgm\\b-1.mp3", std::string(mp3.begin(), mp3.end()));
    // Set only once both packs are filled; TearDown nulls these pointers before deleting the
    // packs.
    g_pPackFile = pack;
    g_pMusicPackFile = music;

    InstallMessageHooks();
    ASSERT_TRUE(CreateMainWindow());
    SetShellDevices(&EngineDevices());
    EngineDevices().InitSound(g_GameProc.GetHwnd());
    g_GameProc.SetScreenMode(true);
    // Registered last, and removed first in TearDown, so only pictures shown inside a case are
    // recorded.
    CMovieWindow::SetFrameObserver(&MovieTest::Observe, this);
}

void MovieTest::TearDown()
{
    CMovieWindow::SetFrameObserver(nullptr, nullptr);
    EngineDevices().ShutdownSound();
    delete g_pWave;
    delete g_pBgmMp3;
    g_GameProc.ReleaseProcess();
    plat::Window::Destroy(g_GameProc.GetHwnd());
    g_GameProc.SetHwnd(nullptr);
    SetShellDevices(nullptr);
    plat::MessageQueue::Clear();
    plat::ScriptedInput::Install({});
    delete g_pMissionCfg;
    delete g_pGameManager;
    g_pPackFile = nullptr;
    g_pMusicPackFile = nullptr;
    delete pack;
    delete music;
    // Collects and discards any capture left running by Play or Observe, so no samples carry into
    // the next case.
    plat::AudioMixer::Get().TakeCapture();
}

void MovieTest::Script(const std::string& text)
{
    std::vector<plat::ScriptedEvent> events;
    std::string error;
    ASSERT_TRUE(plat::ScriptedInput::Parse(text, events, error)) << error;
    plat::ScriptedInput::Install(std::move(events));
}

uint32_t MovieTest::Play(const char* name)
{
    if (recordMix)
        plat::AudioMixer::Get().StartCapture();
    const uint32_t start = clock->Milliseconds();
    CMovieSession::Play(name);
    // Virtual milliseconds spent in CMovieSession::Play.
    return clock->Milliseconds() - start;
}

void MovieTest::LoadReference(const std::string& name)
{
    plat::MovieDecoder d;
    std::string error;
    ASSERT_TRUE(d.OpenFile(MovPath(name), plat::PixelFormat::Rgb24, 44100, &error)) << error;
    refWidth = d.Width();
    refHeight = d.Height();
    // Each DecodeMore round may queue several pictures; the queue is drained every round, keeping
    // decode order.
    while (d.DecodeMore())
        while (!d.Pictures().empty()) {
            reference.emplace_back(d.Pictures().front().ptsMs, std::move(d.Pictures().front().pixels));
            d.Pictures().pop_front();
        }
}

void MovieTest::Observe(const plat::MovieFrame& frame, int64_t clockMs, void* self)
{
    auto* t = static_cast<MovieTest*>(self);
    // mixFrames stays 0 and matches stays false unless the steps below set them.
    SShown s{frame.ptsMs, clockMs, 0, false};
    if (t->recordMix) {
        plat::AudioMixer& mixer = plat::AudioMixer::Get();
        mixer.Pump();
        std::vector<int16_t> got = mixer.TakeCapture();
        t->mix.insert(t->mix.end(), got.begin(), got.end());
        mixer.StartCapture();
        // The capture is interleaved stereo, two samples per frame: 88200 samples are 44100
        // frames.
        s.mixFrames = t->mix.size() / 2;
    }
    // The screen against the reference picture of that time.
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;
    // Compared only when there are references and the screen is the full 640x480.
    if (!t->reference.empty() && plat::ScreenOutput::LastFrame(w, h, rgb) && w == 640 && h == 480)
        s.matches = t->MatchReference(rgb) == frame.ptsMs;
    t->shown.push_back(s);
}

int64_t MovieTest::MatchReference(const std::vector<uint8_t>& rgb) const
{
    if (rgb.size() != 640u * 480u * 3u)
        return -1;
    // Outside the picture the window is black.
    if (rgb[0] != 0 || rgb[1] != 0 || rgb[2] != 0)
        return -1;
    // The reference is centred: for 160x120, left is 240 and top is 180.
    const int left = (640 - refWidth) / 2, top = (480 - refHeight) / 2;
    // Rows are padded to a multiple of 4 bytes: 160 pixels give 480 bytes, 161 pixels give 483
    // rounded to 484.
    const int pitch = (refWidth * 3 + 3) & ~3;
    // References are tried in decode order, and the first full match gives the time.
    for (const auto& [pts, px] : reference) {
        bool same = true;
        for (int y = 0; y < refHeight && same; ++y)
            for (int x = 0; x < refWidth && same; ++x) {
                const uint8_t* r = &px[static_cast<size_t>(y) * pitch + x * 3];
                const uint8_t* o = &rgb[(static_cast<size_t>(y + top) * 640 + x + left) * 3];
                // The reference holds blue, green, red; the screen holds red, green, blue, so the
                // channels are crossed.
                same = o[0] == r[2] && o[1] == r[1] && o[2] == r[0];
            }
        if (same)
            return pts;
    }
    return -1;
}
