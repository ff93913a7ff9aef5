// Fuzz target of the music player's decoding thread: arbitrary bytes as a
// music file, opened and played through the headless mixer on the virtual
// clock, with a wrap, a seek, a pause (resumed, or held to the stop) and a
// stop-and-replay at steps the input chooses.  Each input must finish within
// a bounded real time: a decoding loop that spins on damaged data aborts the
// run.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/dialog/Platform.h"
#include "platform/host/Clock.h"
#include "platform/host/VirtualClock.h"
#include "sound/Mp3Player.h"
#include "tools/lib/pack/CMemoryFileManager.h"
#include "tools/lib/sound/CMp3FrameWriter.h"

namespace {

constexpr size_t kControlBytes = 4;
constexpr int kSteps = 8;            // 10 ms of virtual time each
constexpr int kRealLimitMs = 20000;  // far beyond a healthy run (a few ms)
// A track that ends is played again this often at most.
constexpr int kMaxRestarts = 1;

plat::VirtualClock* Clock()
{
    static plat::VirtualClock* clock = [] {
        auto* c = new plat::VirtualClock(1000);
        plat::Clock::Install(c);
        return c;
    }();
    return clock;
}

plat::AudioDeviceId Device()
{
    static plat::AudioDeviceId device = [] {
        plat::AudioMixer::Get().SetHeadlessRate(44100);
        return plat::AudioMixer::Get().CreateDevice();
    }();
    return device;
}

// Waits (yielding) until done holds: a thread that never gets there is
// stuck, and the run aborts.
template <class Done>
void WaitFor(Done done, const char* what)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kRealLimitMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            std::fprintf(stderr, "fuzz_mp3_player: the thread did not %s (a stuck thread?)\n", what);
            std::abort();
        }
        std::this_thread::yield();
    }
}

// The decoding thread takes a seek or pause request at its next pass, and
// between passes it waits for the device to call back at the end of the
// playing quarter: 209 ms away at 44.1 kHz, more than the steps ever let
// pass, so it used to see neither.  The device calls back now (as a stop
// wakes the thread), and the target waits until the thread has taken the
// request or ended (its output gone).
template <class Taken>
void CallBack(Taken taken)
{
    CMp3Player* p = g_pMp3Player;
    if (p == nullptr)
        return;
    if (plat::AudioBufferId b = p->m_nOutputBuffer.load())
        plat::AudioMixer::Get().WakeNotification(b);
    WaitFor([&] { return taken() || Mp3GetState() != MP3_STATE_PLAYING || p->m_nOutputBuffer.load() == 0; },
            "take a request");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < kControlBytes)
        return 0;
    plat::VirtualClock* clock = Clock();
    plat::AudioMixer& mixer = plat::AudioMixer::Get();
    const plat::AudioDeviceId device = Device();
    const uint8_t range = data[0], seekStep = data[1] % kSteps, pauseStep = data[2] % kSteps,
                  replayStep = data[3] % kSteps;
    // The pause byte's high bit holds the pause to the stop.
    const bool holdPause = (data[2] & 0x80) != 0;
    CMemoryFileManager files;
    files.AddData("Bgm\\fuzz.mp3",
                  std::string(reinterpret_cast<const char*>(data + kControlBytes), size - kControlBytes));
    if (!Mp3Init(nullptr, device, &files, false))
        std::abort();
    const auto t0 = std::chrono::steady_clock::now();
    if (Mp3Open("Bgm\\fuzz.mp3")) {
        const uint32_t length = Mp3GetLength() > 0 ? static_cast<uint32_t>(Mp3GetLength()) : 0;
        // A short played range makes the thread wrap often.
        const uint32_t to = (range & 1) ? length * (range >> 1) / 128 : 0;
        const uint32_t from = (range & 2) ? to / 2 : 0;
        Mp3Play(from, to);
        int restarts = 0;
        // While a pause is held the mix stands still: pumped, it would wait at
        // each notification for a thread that does not come.
        bool held = false;
        for (int step = 0; step < kSteps; ++step) {
            if (!held) {
                clock->Advance(10);
                mixer.Pump();
            }
            if (step == seekStep && Mp3Seek(length * (range % 7) / 8))
                CallBack([] { return !g_pMp3Player->m_bSeekRequest.load(); });
            if (step == pauseStep && Mp3Pause(false)) {
                Mp3Pause(true);  // not paused yet: nothing to resume
                CallBack([] { return false; });
                if (Mp3GetState() == MP3_STATE_PAUSED) {
                    // Held, later steps and the stop find it paused; else
                    // resumed (paused, the thread goes round with a sleep).
                    held = holdPause;
                    if (!held) {
                        Mp3Pause(true);
                        WaitFor([] { return Mp3GetState() != MP3_STATE_PAUSED; }, "resume");
                    }
                }
            }
            if (step == replayStep && Mp3Stop()) {
                Mp3Replay();
                held = false;
            }
            if (Mp3GetState() == MP3_STATE_ENDED) {
                if (restarts++ == kMaxRestarts)
                    break;
                Mp3Stop();
                Mp3Play(0, 0);
            }
            const auto real = std::chrono::steady_clock::now() - t0;
            if (std::chrono::duration_cast<std::chrono::milliseconds>(real).count() > kRealLimitMs) {
                std::fprintf(stderr, "fuzz_mp3_player: the player did not keep up (a spinning thread?)\n");
                std::abort();
            }
        }
        Mp3Stop();
        Mp3Close();
    }
    Mp3Shutdown();
    return 0;
}

void TavuFuzzSeeds(std::vector<std::string>& seeds)
{
    using W = CMp3FrameWriter;
    struct Kind {
        int layer, bitrate, sample, mode;
        bool crc;
    };
    // 44.1 kHz files seek by scanning, the other rates directly.
    const Kind kinds[] = {{3, 9, 0, 1, false}, {3, 5, 1, 3, true}, {2, 10, 0, 0, true}, {1, 12, 2, 1, true}};
    const char controls[][kControlBytes] = {
        {0, 5, 50, 59}, {3, 20, 7, 30}, {(char)0x41, 2, 3, 4}, {(char)0x83, 40, 9, 12}};
    int n = 0;
    for (const Kind& k : kinds) {
        W::Header h;
        h.layer = k.layer;
        h.bitrateIndex = k.bitrate;
        h.sampleIndex = k.sample;
        h.mode = k.mode;
        h.crc = k.crc;
        std::string file(controls[n], kControlBytes);
        for (int i = 0; i < 48; ++i) {
            h.padding = i & 1;
            file += k.layer == 3 ? W::Layer3SilentFrame(h)
                                 : W::Layer12Frame(h, W::Body{1 + i % 5, i & 3, 5 + i % 9, 0x1234u + i, false});
        }
        seeds.push_back(file);
        ++n;
    }
    // The first again, its pause held from step 1: it seeks (step 5) and
    // stops for the replay (step 6) while paused.
    seeds.push_back(std::string("\x00\x05\x89\x06", kControlBytes) + seeds.front().substr(kControlBytes));
}
