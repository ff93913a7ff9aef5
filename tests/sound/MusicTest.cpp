#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <mutex>
#include <random>
#include <thread>
#include <utility>

#include "MusicFixture.h"
#include "core/CMemory.h"
#include "core/GamePackFiles.h"
#include "core/RunFailure.h"
#include "packfile/CNullFileManager.h"
#include "sound/CGBgmMp3.h"
#include "sound/CMp3DSoundOutput.h"
#include "sound/CMp3Thread.h"
#include "tests/support/WaitUntil.h"
#include "tools/lib/sound/CMp3FrameWriter.h"

namespace {

using musictest::Decode;
using musictest::Music;
using musictest::Track;

// Frames of start-up silence: three quarters of the output buffer.
size_t SilenceFrames(int channels, int layer, bool lowerRates)
{
    return CMp3DSoundOutput::BufferBytes(channels, layer, lowerRates) / 4 * 3 / (2u * static_cast<uint32_t>(channels));
}

// With a notify window the thread posts WM_USER+1: wParam 2 with the
// position in milliseconds at every quarter handed over, wParam 1 with 0 at
// every wrap.
struct SNotice {
    uintptr_t wParam;
    intptr_t lParam;
};
std::mutex g_noticeLock;
std::vector<SNotice> g_notices;

// The player made again with a notify window; what it posts is kept in
// g_notices.
bool CollectNotices(CMemoryFileManager* pack)
{
    Mp3Shutdown();
    static int s_window = 0;
    {
        std::lock_guard<std::mutex> lock(g_noticeLock);
        g_notices.clear();
    }
    CMp3Player::SetPoster([](void* w, uint32_t message, uintptr_t wParam, intptr_t lParam) {
        std::lock_guard<std::mutex> lock(g_noticeLock);
        if (w != nullptr && message == WM_MP3_NOTIFY)
            g_notices.push_back({wParam, lParam});
    });
    return Mp3Init(&s_window, g_SoundChannels.GetDirectSound(), pack, false);
}

// How many notices of a kind have come so far.
int NoticeCount(uintptr_t wParam)
{
    std::lock_guard<std::mutex> lock(g_noticeLock);
    return static_cast<int>(
        std::count_if(g_notices.begin(), g_notices.end(), [&](const SNotice& n) { return n.wParam == wParam; }));
}

// Index of the first sample differing between a and b (up to n), or n.
size_t FirstDifference(const std::vector<int16_t>& a, size_t aFrom, const std::vector<int16_t>& b, size_t bFrom,
                       size_t n)
{
    for (size_t i = 0; i < n; ++i)
        if (aFrom + i >= a.size() || bFrom + i >= b.size() || a[aFrom + i] != b[bFrom + i])
            return i;
    return n;
}

TEST_F(Music, StatesAndErrorCodes)
{
    pack.AddFile("Bgm\\B-4.mp3", Track(44100, 2, 2.0));
    EXPECT_FALSE(Mp3Init(nullptr, 0, &pack, false));
    EXPECT_EQ(Mp3GetLastError(), MP3_ERROR_STATE);
    EXPECT_EQ(Mp3GetLastError(), MP3_ERROR_NONE);
    EXPECT_FALSE(Mp3Play(0, 0));
    EXPECT_EQ(Mp3GetLastError(), MP3_ERROR_STATE);
    EXPECT_FALSE(Mp3Open("Bgm\\none.mp3"));
    EXPECT_EQ(Mp3GetLastError(), MP3_ERROR_FILE);
    EXPECT_EQ(Mp3GetState(), MP3_STATE_NOFILE);
    EXPECT_EQ(Mp3GetLength(), -1);

    ASSERT_TRUE(Mp3Open("Bgm\\B-4.mp3"));
    EXPECT_EQ(Mp3GetState(), MP3_STATE_STOPPED);
    // 2 s of constant bit rate: the length estimate lies near it.
    EXPECT_NEAR(Mp3GetLength(), 2000, 120);
    EXPECT_EQ(Mp3GetLayer(), 3);
    EXPECT_EQ(Mp3GetSampleRate(), 44100);
    EXPECT_EQ(Mp3GetBitrate(), 128000);
    EXPECT_FALSE(Mp3Stop());
    EXPECT_EQ(Mp3GetLastError(), MP3_ERROR_STATE);

    ASSERT_TRUE(Mp3Play(0, 0));
    EXPECT_EQ(Mp3GetState(), MP3_STATE_PLAYING);
    EXPECT_FALSE(Mp3Open("Bgm\\B-4.mp3"));
    EXPECT_EQ(Mp3GetLastError(), MP3_ERROR_STATE);
    EXPECT_FALSE(Mp3Play(0, 0));
    Run(300);
    EXPECT_TRUE(Mp3Seek(100));
    EXPECT_FALSE(Mp3Seek(60000));
    EXPECT_EQ(Mp3GetLastError(), MP3_ERROR_NONE);
    EXPECT_TRUE(Mp3Stop());
    EXPECT_EQ(Mp3GetState(), MP3_STATE_STOPPED);
    EXPECT_TRUE(Mp3Replay());
    EXPECT_EQ(Mp3GetState(), MP3_STATE_PLAYING);
    EXPECT_TRUE(Mp3Close());
    EXPECT_EQ(Mp3GetState(), MP3_STATE_NOFILE);
    EXPECT_EQ(Mp3GetLength(), -1);
    EXPECT_EQ(Mp3GetPosition(), -1);
    EXPECT_TRUE(Mp3Shutdown());
    EXPECT_EQ(Mp3GetState(), -1);
    EXPECT_EQ(Mp3GetVolume(), -1);
    EXPECT_TRUE(Mp3Shutdown());
}

// The mix of a track played through the player is the decoder's output
// after the start-up silence, sample for sample, and every pass of the loop
// starts again from the first frame, with no frame played twice or dropped
// (CRC-protected Layer I and II files too: frames read but not decoded, as
// at open and in a seek, must not upset the next frame's check).
struct MixCase {
    uint32_t rate;
    int layer;  // 3: a track from lame; 1 and 2: frames of our own, with CRC
};

class MusicMix : public Music, public ::testing::WithParamInterface<MixCase> {
protected:
    void SetUp() override
    {
        rate = GetParam().rate;
        Music::SetUp();
    }
};

// Frames of our own with a checksum, their scale factors chosen so that
// the track peaks well under the mixer's soft limit (which shapes a louder
// sum), at about the level of the encoded tracks.
std::string ProtectedTrack(int layer, uint32_t rate, double seconds)
{
    CMp3FrameWriter::Header h;
    h.layer = layer;
    h.crc = true;
    h.bitrateIndex = layer == 1 ? 12 : 10;
    h.sampleIndex = rate == 44100 ? 0 : rate == 48000 ? 1 : 2;
    h.mode = 0;
    const double frameSeconds = (layer == 1 ? 384.0 : 1152.0) / rate;
    std::string bytes;
    for (int i = 0; i * frameSeconds < seconds; ++i) {
        h.padding = (i % 3) == 1;
        bytes += CMp3FrameWriter::Layer12Frame(h, CMp3FrameWriter::Body{2 + i % 3, i & 3, 23 + (i * 5) % 11,
                                                                        3u + static_cast<unsigned>(i * 7) % 13, false});
    }
    return bytes;
}

TEST_P(MusicMix, RecordedMixIsTheDecodersOutputLoopedWithoutRepeats)
{
    const int layer = GetParam().layer;
    const std::string bytes = layer == 3 ? Track(rate, 2, 1.5, 3) : ProtectedTrack(layer, rate, 1.5);
    pack.AddFile("Bgm\\B-8.mp3", bytes);
    int channels = 0;
    const std::vector<int16_t> ref = Decode(bytes, &channels);
    ASSERT_EQ(channels, 2);
    ASSERT_GT(ref.size(), 20000u);

    ASSERT_TRUE(Mp3Open("Bgm\\B-8.mp3"));
    const uint32_t length = static_cast<uint32_t>(Mp3GetLength());
    mixer().StartCapture();
    ASSERT_TRUE(Mp3Play(0, length));
    Run(2 * length + 1200);
    std::vector<int16_t> mix = mixer().TakeCapture();
    EXPECT_TRUE(Mp3Stop());

    const size_t silence = 2 * SilenceFrames(2, layer, rate < 32000);
    ASSERT_GT(mix.size(), silence + 2 * ref.size());
    for (size_t i = 0; i < silence; ++i)
        ASSERT_EQ(mix[i], 0) << "start-up silence at " << i;
    // The second pass starts on a quarter of the output: the wrap clears
    // what was staged of the unfinished quarter.  It comes after the frames
    // up to the end frame, less that unfinished quarter.
    const size_t frameSamples = 2 * (layer == 1 ? 384 : 1152);
    const size_t quarterSamples = 2 * CMp3DSoundOutput::BufferBytes(2, layer, false) / 4 / 4;
    size_t pass = 0;
    for (size_t k = quarterSamples; k <= ref.size() + quarterSamples; k += quarterSamples) {
        if (FirstDifference(mix, silence + k, ref, 0, frameSamples * 8) == frameSamples * 8) {
            pass = k;
            break;
        }
    }
    ASSERT_GT(pass, 0u) << "no second pass found";
    EXPECT_GE(pass + quarterSamples + 2 * frameSamples, ref.size());
    // The first pass is the decoding, and the second starts with frame 0
    // once (not twice).
    EXPECT_EQ(FirstDifference(mix, silence, ref, 0, pass), pass);
    EXPECT_EQ(FirstDifference(mix, silence + pass, ref, 0, frameSamples * 16), frameSamples * 16);
}

// 44.1 kHz seeks by scanning, 48 kHz by position.
INSTANTIATE_TEST_SUITE_P(Tracks, MusicMix,
                         ::testing::Values(MixCase{44100u, 3}, MixCase{48000u, 3}, MixCase{44100u, 2},
                                           MixCase{48000u, 1}),
                         [](const ::testing::TestParamInfo<MixCase>& i) {
                             return "Layer" + std::to_string(i.param.layer) + "At" + std::to_string(i.param.rate);
                         });

TEST_F(Music, VolumeAndMuteReachTheMix)
{
    pack.AddFile("Bgm\\B-4.mp3", Track(44100, 2, 2.0));
    ASSERT_TRUE(Mp3Open("Bgm\\B-4.mp3"));
    ASSERT_TRUE(Mp3Play(0, 0));
    Run(700);  // past the start-up silence
    auto peak = [](const std::vector<int16_t>& v) {
        int p = 0;
        for (int16_t s : v)
            p = std::max(p, std::abs(static_cast<int>(s)));
        return p;
    };
    mixer().StartCapture();
    Run(300);
    int full = peak(mixer().TakeCapture());
    EXPECT_GT(full, 2000);

    Mp3SetVolume(-10000);
    EXPECT_EQ(Mp3GetVolume(), -10000);
    mixer().StartCapture();
    Run(300);
    EXPECT_EQ(peak(mixer().TakeCapture()), 0);

    Mp3SetVolume(-600);  // -6 dB: half the amplitude
    mixer().StartCapture();
    Run(300);
    int half = peak(mixer().TakeCapture());
    EXPECT_GT(half, full / 3);
    EXPECT_LT(half, full * 2 / 3 + 200);
    Mp3SetVolume(0);
    EXPECT_TRUE(Mp3Stop());
    // Stopped: the volume is kept and the next play starts with it.
    Mp3SetVolume(-10000);
    ASSERT_TRUE(Mp3Play(0, 0));
    Run(700);
    mixer().StartCapture();
    Run(300);
    EXPECT_EQ(peak(mixer().TakeCapture()), 0);
}

TEST_F(Music, StopReturnsSoonWhenTheDeviceNeverCallsBack)
{
    pack.AddFile("Bgm\\B-4.mp3", Track(44100, 2, 2.0));
    ASSERT_TRUE(CollectNotices(&pack));
    ASSERT_TRUE(Mp3Open("Bgm\\B-4.mp3"));
    ASSERT_TRUE(Mp3Play(0, 0));
    // The clock stands still: the output never passes a notification, so the
    // thread, once it has handed its first quarter over (and said so), waits
    // (in slices) for ever.
    ASSERT_TRUE(WaitUntil([] { return NoticeCount(MP3_NOTIFY_POSITION) > 0; }));
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_TRUE(Mp3Stop());
    auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0);
    CMp3Player::SetPoster(nullptr);
    EXPECT_LT(took.count(), 2000);
    EXPECT_EQ(Mp3GetState(), MP3_STATE_STOPPED);
    EXPECT_FALSE(g_pMp3Player->m_bUnusable.load());
}

TEST_F(Music, PauseKeepsThePositionAndStopWhilePausedEnds)
{
    pack.AddFile("Bgm\\B-4.mp3", Track(44100, 2, 4.0));
    ASSERT_TRUE(Mp3Open("Bgm\\B-4.mp3"));
    EXPECT_FALSE(Mp3Pause(false));  // no thread yet
    ASSERT_TRUE(Mp3Play(0, 0));
    Run(800);
    // The thread sees the request once the device has called back.
    EXPECT_TRUE(Mp3Pause(false));
    auto paused = [] { return Mp3GetState() == MP3_STATE_PAUSED; };
    ASSERT_TRUE(WaitUntil(paused, [&] { Run(10, 10, 2); })) << Mp3GetState();
    // Paused, the thread goes round its loop (a short sleep a round) and
    // reads nothing: the position holds.
    int at = Mp3GetPosition();
    const long rounds = sleeps.Count();
    ASSERT_TRUE(WaitUntil([&] { return sleeps.Count() - rounds >= 20; }));
    EXPECT_EQ(Mp3GetPosition(), at);
    EXPECT_TRUE(Mp3Pause(true));
    ASSERT_TRUE(WaitUntil([] { return Mp3GetState() == MP3_STATE_PLAYING; })) << Mp3GetState();
    Run(800);
    EXPECT_GT(Mp3GetPosition(), at);
    EXPECT_TRUE(Mp3Pause(false));
    EXPECT_TRUE(WaitUntil(paused, [&] { Run(10, 10, 2); })) << Mp3GetState();
    EXPECT_TRUE(Mp3Stop());
    EXPECT_EQ(Mp3GetState(), MP3_STATE_STOPPED);
}

// The music pack, with a call made at the next reposition of the stream
// (a seek: the decoding thread reads on without one otherwise).
class CSeekHookFiles final : public CNullFileManager {
public:
    explicit CSeekHookFiles(CMemoryFileManager& files) : m_files(files) {}
    bool OpenFileStream(SPackStream* s, const char* path, uint32_t access, uint32_t size) override
    {
        return m_files.OpenFileStream(s, path, access, size);
    }
    uint32_t GetFileSize(int id, uint32_t* high) override { return m_files.GetFileSize(id, high); }
    int CloseFile(int id) override { return m_files.CloseFile(id); }
    int SetFilePointer(int id, int distance, int method) override
    {
        if (std::function<void()> call = std::exchange(m_call, nullptr))
            call();
        return m_files.SetFilePointer(id, distance, method);
    }
    std::function<void()> m_call;  // set while the thread waits

private:
    CMemoryFileManager& m_files;
};

// A request raised while the thread carries out the one before it is not
// lost: the thread takes a request before it acts on it.  A seek asked for
// while the thread seeks is carried out after it; a resume asked for the
// moment the state says paused is taken (a race, so tried many times; a
// resume lost so leaves the music paused for good).
TEST_F(Music, ARequestRaisedWhileTheThreadCarriesOneOutIsNotLost)
{
    pack.AddFile("Bgm\\B-4.mp3", Track(44100, 2, 4.0));
    CSeekHookFiles hooked(pack);
    Mp3Shutdown();
    ASSERT_TRUE(Mp3Init(nullptr, g_SoundChannels.GetDirectSound(), &hooked, false));
    ASSERT_TRUE(Mp3Open("Bgm\\B-4.mp3"));
    ASSERT_TRUE(Mp3Play(0, 0));
    Run(300);  // the thread waits for the device, past its first quarter
    // The device calls back (the thread takes requests between quarters).
    auto callBack = [] { mixer().WakeNotification(g_pMp3Player->m_nOutputBuffer.load()); };
    hooked.m_call = [] { Mp3Seek(1500); };
    ASSERT_TRUE(Mp3Seek(200));
    callBack();
    auto yield = [] { std::this_thread::yield(); };
    EXPECT_TRUE(WaitUntil([] { return Mp3GetPosition() >= 1400; }, yield)) << "the second seek was lost";
    // Two quarters on at most (a call-back the thread had not waited for
    // yet lets it on once more); the track is far from its end.
    EXPECT_LT(Mp3GetPosition(), 2000);
    EXPECT_EQ(hooked.m_call, nullptr);

    auto state = [](int s) { return [s] { return Mp3GetState() == s; }; };
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(Mp3Pause(false));
        callBack();
        ASSERT_TRUE(WaitUntil(state(MP3_STATE_PAUSED), yield)) << Mp3GetState();
        ASSERT_TRUE(Mp3Pause(true));
        ASSERT_TRUE(WaitUntil(state(MP3_STATE_PLAYING), yield)) << "the resume was lost";
    }
    EXPECT_TRUE(Mp3Stop());
    Mp3Shutdown();  // before the hooked pack goes
    ASSERT_TRUE(Mp3Init(nullptr, g_SoundChannels.GetDirectSound(), &pack, false));
}

// A file whose frames give no output (every Layer II frame fails its CRC)
// must not spin the thread: it is paced by frame duration.
TEST_F(Music, FramesWithoutOutputArePaced)
{
    // Layer II, 44.1 kHz stereo, each frame with a wrong CRC: none decodes.
    constexpr int kFrames = 100;
    CMp3FrameWriter::Header h;
    CMp3FrameWriter::Body bad;
    bad.corruptCrc = true;
    std::string bytes;
    for (int i = 0; i < kFrames; ++i)
        bytes += CMp3FrameWriter::Layer12Frame(h, bad);
    CMemoryFileManager counted;
    counted.AddFile("Bgm\\x.mp3", bytes);
    Mp3Shutdown();
    ASSERT_TRUE(Mp3Init(nullptr, g_SoundChannels.GetDirectSound(), &counted, false));
    ASSERT_TRUE(Mp3Open("Bgm\\x.mp3"));
    long before = counted.BytesRead();
    const long sleptBefore = sleeps.Count();
    ASSERT_TRUE(Mp3Play(0, 0));
    // A pass without output ends the track (state 2) at its end.
    EXPECT_TRUE(WaitUntil([] { return Mp3GetState() != MP3_STATE_PLAYING; })) << Mp3GetState();
    const long slept = sleeps.Count() - sleptBefore;
    EXPECT_EQ(Mp3GetState(), MP3_STATE_ENDED);
    EXPECT_TRUE(Mp3Stop());
    long read = counted.BytesRead() - before;  // the thread has ended
    Mp3Shutdown();                             // before the file manager goes
    // Paced: after the first few frames without output, each further frame
    // waits a frame's time (a sleep of the thread's); unpaced it never sleeps.
    EXPECT_GE(slept, kFrames - CMp3Thread::IDLE_FRAMES - 1);
    EXPECT_LT(read, 4L << 20);
}

// A track given up before its output ever waited for the device (every
// frame fails its CRC) ends at once, however far the game's clock ran ahead
// meanwhile: the headless mix, which gives a busy consumer time at each of
// its buffer's notifications, must not wait so in the thread's own stop for
// the consumer that thread never became (a second at each quarter).
TEST_F(Music, ATrackGivenUpBeforeItsFirstWaitEndsAtOnce)
{
    CMp3FrameWriter::Header h;
    CMp3FrameWriter::Body bad;
    bad.corruptCrc = true;
    std::string bytes;
    for (int i = 0; i < 400; ++i)
        bytes += CMp3FrameWriter::Layer12Frame(h, bad);
    pack.AddFile("Bgm\\x.mp3", bytes);
    ASSERT_TRUE(Mp3Open("Bgm\\x.mp3"));
    const long slept = sleeps.Count();
    ASSERT_TRUE(Mp3Play(0, 0));
    // The thread paces its frames without output (a sleep each); meanwhile
    // ten seconds go by, unmixed.
    ASSERT_TRUE(WaitUntil([&] { return sleeps.Count() > slept || Mp3GetState() != MP3_STATE_PLAYING; }));
    clock->Advance(10000);
    EXPECT_TRUE(WaitUntil([] { return Mp3GetState() != MP3_STATE_PLAYING; },
                          [] { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }, std::chrono::seconds(20)))
        << "still in its stop";
    EXPECT_EQ(Mp3GetState(), MP3_STATE_ENDED);
    EXPECT_STREQ(Mp3GetDamage(), "no frame of it can be decoded");
    EXPECT_TRUE(Mp3Stop());
}

// Damaged music must never hang the game: a track whose data reaches the
// device with nothing (random data behind a good first frame, a first
// header that no later frame matches, a pass too short to fill the output)
// ends as a track that cannot be repositioned (state 2), and the next
// track plays.
TEST_F(Music, DamagedTracksEndInsteadOfSpinning)
{
    const std::string good = Track(44100, 2, 2.0);
    std::mt19937 rng(77);
    auto random = [&](size_t n) {
        std::string r(n, '\0');
        for (char& c : r)
            c = static_cast<char>(rng());
        return r;
    };
    const std::string cases[] = {
        good.substr(0, 64) + random(good.size() - 64),
        std::string("\xFF\xFB\x98\x44", 4) + good.substr(4),  // a 32 kHz header in front
        good.substr(0, 4 * 418) + random(20000),
    };
    pack.AddFile("Bgm\\good.mp3", good);
    int n = 0;
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(n);
        const std::string name = "Bgm\\bad" + std::to_string(n++) + ".mp3";
        pack.AddFile(name, bytes);
        ASSERT_TRUE(Mp3Open(name.c_str()));
        ASSERT_TRUE(Mp3Play(0, 0));
        WaitUntil([] { return Mp3GetState() != MP3_STATE_PLAYING; }, [&] { Run(10); });
        EXPECT_EQ(Mp3GetState(), MP3_STATE_ENDED);
        EXPECT_TRUE(Mp3Stop());
        EXPECT_EQ(Mp3GetState(), MP3_STATE_STOPPED);
        EXPECT_TRUE(Mp3Close());
        // Music goes on with the next track.
        ASSERT_TRUE(Mp3Open("Bgm\\good.mp3"));
        ASSERT_TRUE(Mp3Play(0, 0));
        Run(1500);
        EXPECT_EQ(Mp3GetState(), MP3_STATE_PLAYING);
        EXPECT_TRUE(Mp3Close());
    }
}

// A played range too short for the output to hand anything to the device
// (8 frames for the looping buffer, 64 for the block queue) plays the same
// nothing at every pass: it ends after its first pass, having read a few
// kilobytes, not the 256 KiB that end other damage.  One just long enough
// plays on.
TEST_F(Music, ARangeThatNeverFillsTheOutputEndsAfterOnePass)
{
    const std::string bytes = Track(44100, 2, 2.0);  // 26.12 ms frames
    const struct {
        int kind;
        int frames;
        bool ends;
    } kCases[] = {
        {MP3_OUTPUT_DSOUND, 1, true},   {MP3_OUTPUT_DSOUND, 7, true},    {MP3_OUTPUT_DSOUND, 12, false},
        {MP3_OUTPUT_WAVEOUT, 40, true}, {MP3_OUTPUT_WAVEOUT, 70, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::to_string(c.kind) + ": " + std::to_string(c.frames) + " frames");
        CMemoryFileManager counted;
        counted.AddFile("Bgm\\x.mp3", bytes);
        ASSERT_TRUE(CollectNotices(&counted));
        ASSERT_TRUE(Mp3Open("Bgm\\x.mp3"));
        g_pMp3Player->m_nOutputKind = c.kind;
        // The end frame is the last one played: frames 0 .. frames - 1.
        ASSERT_TRUE(Mp3Play(0, static_cast<uint32_t>(c.frames * 26)));
        auto ended = [] { return Mp3GetState() != MP3_STATE_PLAYING; };
        if (c.ends) {
            ASSERT_TRUE(WaitUntil(ended, [&] { Run(10); })) << Mp3GetState();
            EXPECT_EQ(Mp3GetState(), MP3_STATE_ENDED);
            EXPECT_STREQ(Mp3GetDamage(), "a whole pass through it gives nothing to play");
        } else {
            ASSERT_TRUE(WaitUntil([&] { return NoticeCount(MP3_NOTIFY_WRAP) >= 3 || ended(); }, [&] { Run(10); }));
            EXPECT_EQ(Mp3GetState(), MP3_STATE_PLAYING);
            EXPECT_EQ(Mp3GetDamage(), nullptr);
        }
        EXPECT_TRUE(Mp3Stop());
        const long read = counted.BytesRead();  // the thread has ended
        Mp3Shutdown();                          // before the file manager goes
        if (c.ends) {
            EXPECT_LT(read, 32L << 10);
        }
    }
    CMp3Player::SetPoster(nullptr);
    ASSERT_TRUE(Mp3Init(nullptr, g_SoundChannels.GetDirectSound(), &pack, false));
}

// A track the decoding thread gives up (random data behind a good start, as
// a damaged copy has it) is said by the music object on the game thread, in
// one box naming the track, at the step after; the music stays off until the
// next track, and the run is marked as failed.  The track asked for again
// ends again without a second box.
TEST_F(Music, ADamagedTrackIsSaidOnceOnTheGameThread)
{
    const std::string good = Track(44100, 2, 2.0);
    std::mt19937 rng(14);
    std::string damaged = good.substr(0, 4 * 418);
    while (damaged.size() < 300000)
        damaged += static_cast<char>(rng());
    pack.AddFile("Bgm\\B-14.mp3", damaged);
    pack.AddFile("Bgm\\B-4.mp3", good);
    Mp3Shutdown();
    g_pMusicPackFile = &pack;
    CGBgmMp3::ForgetReports();
    runfailure::Clear();
    auto* bgm = new CGBgmMp3;
    bgm->Init();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        bgm->PlayBgm("Bgm\\B-14.mp3");
        ASSERT_TRUE(WaitUntil([] { return Mp3GetState() != MP3_STATE_PLAYING; }, [&] { Run(10); }));
        EXPECT_EQ(Mp3GetState(), MP3_STATE_ENDED);
        // The decoding thread has ended and said nothing itself.
        EXPECT_EQ(plat::MessageBoxService::Record().size(), static_cast<size_t>(round));
        bgm->Act();
        EXPECT_EQ(Mp3GetState(), MP3_STATE_STOPPED);
        bgm->Act();
        const auto boxes = plat::MessageBoxService::Record();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, "Bgm\\B-14.mp3");
        EXPECT_EQ(boxes[0].text.rfind("파일읽기 실패! 파일이 손상 된듯하다. (", 0), 0u) << boxes[0].text;
        EXPECT_EQ(boxes[0].style & plat::MB_TYPEMASK, plat::MB_OK);
    }
    EXPECT_TRUE(runfailure::Noted());
    bgm->PlayBgm("Bgm\\B-4.mp3");
    Run(1500);
    bgm->Act();
    EXPECT_EQ(Mp3GetState(), MP3_STATE_PLAYING);
    EXPECT_EQ(plat::MessageBoxService::Record().size(), 1u);
    delete bgm;
    g_pMusicPackFile = nullptr;
    runfailure::Clear();
    ASSERT_TRUE(Mp3Init(nullptr, g_SoundChannels.GetDirectSound(), &pack, false));
}

TEST_F(Music, NoticesCarryThePositionAndTheWrap)
{
    pack.AddFile("Bgm\\B-4.mp3", Track(44100, 2, 1.0));
    ASSERT_TRUE(CollectNotices(&pack));
    ASSERT_TRUE(Mp3Open("Bgm\\B-4.mp3"));
    ASSERT_TRUE(Mp3Play(0, 0));
    Run(3000);
    EXPECT_TRUE(Mp3Stop());
    CMp3Player::SetPoster(nullptr);
    std::lock_guard<std::mutex> lock(g_noticeLock);
    int wraps = 0, positions = 0, rising = 0;
    intptr_t last = -1;
    for (const SNotice& n : g_notices) {
        if (n.wParam == MP3_NOTIFY_WRAP) {
            ++wraps;
            EXPECT_EQ(n.lParam, 0);
            last = -1;
        } else if (n.wParam == MP3_NOTIFY_POSITION) {
            ++positions;
            EXPECT_GE(n.lParam, 0);
            EXPECT_LE(n.lParam, 1100);
            rising += n.lParam > last && last >= 0;
            last = n.lParam;
        }
    }
    EXPECT_GE(wraps, 2);
    EXPECT_GE(positions, 8);
    EXPECT_GE(rising, 4);  // 8 frames (209 ms) further at each
}

TEST_F(Music, BlockOutputPlaysTheDecodersOutput)
{
    // Long enough that the thread, up to three blocks ahead, does not wrap
    // (a wrap drops the queued blocks) within the second compared.
    const std::string bytes = Track(44100, 2, 6.0, 5);
    pack.AddFile("Bgm\\B-9.mp3", bytes);
    const std::vector<int16_t> ref = Decode(bytes);
    ASSERT_TRUE(Mp3Open("Bgm\\B-9.mp3"));
    g_pMp3Player->m_nOutputKind = MP3_OUTPUT_WAVEOUT;
    mixer().StartCapture();
    const long sleptBefore = sleeps.Count();
    ASSERT_TRUE(Mp3Play(0, 0));
    // The first two blocks (64 frames) are queued together once decoded, the
    // third once it is full; then the thread waits (a sleep a try) for the
    // first to have played.  The clock moves only once all three are queued.
    EXPECT_TRUE(WaitUntil([&] { return sleeps.Count() > sleptBefore; }));
    Run(1500);
    std::vector<int16_t> mix = mixer().TakeCapture();
    EXPECT_TRUE(Mp3Stop());
    size_t m0 = 0, r0 = 0;
    while (m0 < mix.size() && mix[m0] == 0)
        ++m0;
    while (r0 < ref.size() && ref[r0] == 0)
        ++r0;
    m0 -= m0 % 2;
    r0 -= r0 % 2;
    size_t n = 2 * 44100;  // one second
    ASSERT_LT(m0 + n, mix.size());
    EXPECT_EQ(FirstDifference(mix, m0, ref, r0, n), n);
}

TEST_F(Music, MusicObjectPlaysStopsAndSwitches)
{
    pack.AddFile("Bgm\\B-4.mp3", Track(44100, 2, 2.0));
    Mp3Shutdown();
    g_pMusicPackFile = &pack;
    CGBgmMp3* bgm = new CGBgmMp3;
    ASSERT_NE(bgm, nullptr);
    EXPECT_EQ(g_pBgmMp3, bgm);
    bgm->Init();
    bgm->PlayBgm("Bgm\\B-4.mp3");
    EXPECT_EQ(Mp3GetState(), MP3_STATE_PLAYING);
    Run(200);
    // Playing again closes first.
    bgm->PlayBgm("Bgm\\B-4.mp3");
    EXPECT_EQ(Mp3GetState(), MP3_STATE_PLAYING);
    bgm->EnableBgm(false);
    EXPECT_EQ(Mp3GetVolume(), -10000);
    bgm->EnableBgm(true);
    EXPECT_EQ(Mp3GetVolume(), 0);
    bgm->StopBgm();
    EXPECT_EQ(Mp3GetState(), MP3_STATE_STOPPED);
    // A missing track shows the box, naming the track, and leaves the music
    // off.
    plat::MessageBoxService::ClearRecord();
    bgm->PlayBgm("Bgm\\B-99.mp3");
    ASSERT_EQ(plat::MessageBoxService::Record().size(), 1u);
    const std::string box = plat::MessageBoxService::Record()[0].text;
    for (const char* part : {"b (", "Bgm\\B-99.mp3", "49", "GBgmMp3"})
        EXPECT_NE(box.find(part), std::string::npos) << part << " in " << box;
    EXPECT_EQ(Mp3GetState(), MP3_STATE_NOFILE);
    bgm->PlayBgm("Bgm\\B-4.mp3");
    // Around a movie: shut down, then initialised again at volume 0.
    bgm->ShutdownBgm();
    EXPECT_EQ(Mp3GetState(), -1);
    bgm->Init();
    EXPECT_EQ(Mp3GetVolume(), 0);
    delete bgm;
    EXPECT_EQ(g_pBgmMp3, nullptr);
    EXPECT_EQ(Mp3GetState(), -1);
    g_pMusicPackFile = nullptr;
    ASSERT_TRUE(Mp3Init(nullptr, g_SoundChannels.GetDirectSound(), &pack, false));
}

}  // namespace

namespace {

// A stream that changes layer (Layer I, then II, then III, all 44.1 kHz
// stereo): the outputs were sized for the first frame's layer and must not
// overflow when the frames grow.
class MusicLayerSwitch : public Music, public ::testing::WithParamInterface<int> {};

TEST_P(MusicLayerSwitch, OutputsSizedForLayerOneTakeLongerFrames)
{
    const std::string dir = std::string(TAVU_TESTDATA_DIR) + "/mpeg-audio/";
    const std::string l1 = musictest::ReadFile(dir + "l1-fl6.bit");
    const std::string l2 = musictest::ReadFile(dir + "l2-fl11.bit");
    const std::string l3 = musictest::ReadFile(dir + "l3-hecommon.bit");
    if (l1.empty() || l2.empty() || l3.empty())
        GTEST_SKIP() << "conformance data not found";
    pack.AddFile("Bgm\\mix.mp3", l1 + l2 + l3);
    ASSERT_TRUE(CollectNotices(&pack));
    ASSERT_TRUE(Mp3Open("Bgm\\mix.mp3"));
    EXPECT_EQ(Mp3GetLayer(), 1);
    g_pMp3Player->m_nOutputKind = GetParam();
    ASSERT_TRUE(Mp3Play(0, 0));
    // Every frame of the three layers played: the thread wraps to the start.
    EXPECT_TRUE(WaitUntil([] { return NoticeCount(MP3_NOTIFY_WRAP) > 0 || Mp3GetState() != MP3_STATE_PLAYING; },
                          [&] { Run(10, 10, 1); }));
    EXPECT_GT(NoticeCount(MP3_NOTIFY_WRAP), 0);
    EXPECT_EQ(Mp3GetState(), MP3_STATE_PLAYING);
    EXPECT_TRUE(Mp3Stop());
    CMp3Player::SetPoster(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Outputs, MusicLayerSwitch, ::testing::Values(MP3_OUTPUT_DSOUND, MP3_OUTPUT_WAVEOUT));

}  // namespace

namespace {

// The device goes away under a playing track (the effects' device is
// released before a movie): the output fails, the thread ends with error 5
// and the state stays playing until Mp3Stop; setting the volume then touches
// no freed buffer.
TEST_F(Music, OutputLostWhilePlaying)
{
    pack.AddFile("Bgm\\B-4.mp3", Track(44100, 2, 2.0));
    ASSERT_TRUE(Mp3Open("Bgm\\B-4.mp3"));
    ASSERT_TRUE(Mp3Play(0, 0));
    Run(300);
    g_SoundChannels.ReleaseAll();
    EXPECT_TRUE(WaitUntil([] { return g_pMp3Player->m_nOutputBuffer.load() == 0; }));
    Mp3SetVolume(-10000);
    EXPECT_EQ(Mp3GetLastError(), MP3_ERROR_OUTPUT);
    EXPECT_EQ(Mp3GetState(), MP3_STATE_PLAYING);
    EXPECT_TRUE(Mp3Stop());
    EXPECT_EQ(Mp3GetState(), MP3_STATE_STOPPED);
    // Without a device the output cannot be made: error 5, state 1.
    EXPECT_FALSE(Mp3Play(0, 0));
    EXPECT_EQ(Mp3GetLastError(), MP3_ERROR_OUTPUT);
    EXPECT_EQ(Mp3GetState(), MP3_STATE_STOPPED);
    g_SoundChannels.Create(nullptr, 59);
}

}  // namespace
