#pragma once
// The music tests' world: the headless mixer on the virtual clock, the
// effects' sound device, a music pack in memory with tracks made by our
// own code (encoded once per process), and the player over them.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "core/CMemory.h"
#include "platform/audio/AudioMixer.h"
#include "platform/dialog/MessageBox.h"
#include "platform/dialog/Platform.h"
#include "platform/host/Clock.h"
#include "platform/host/VirtualClock.h"
#include "sound/CMp3BufferOutput.h"
#include "sound/CMp3Decoder.h"
#include "sound/CSoundChannels.h"
#include "sound/Mp3Player.h"
#include "tests/support/ScratchDir.h"
#include "tools/lib/pack/CMemoryFileManager.h"
#include "tools/lib/sound/CMusicSynth.h"

namespace musictest {

inline std::string Track(uint32_t rate, int channels, double seconds, int seed = 1)
{
    static std::map<std::string, std::string> cache;
    std::string key = std::to_string(rate) + "/" + std::to_string(channels) + "/" + std::to_string(seconds) + "/" +
                      std::to_string(seed);
    auto it = cache.find(key);
    if (it != cache.end())
        return it->second;
    CMusicSynth::SOptions o;
    o.rate = rate;
    o.channels = channels;
    o.seconds = seconds;
    o.bitrate = rate < 32000 ? 64 : 128;
    static const ScratchDir s_scratch{"music-"};
    std::vector<uint8_t> mp3 = CMusicSynth::EncodeMp3(CMusicSynth::Tune(seed, o), o, s_scratch.str());
    std::string bytes(mp3.begin(), mp3.end());
    cache[key] = bytes;
    return bytes;
}

inline std::string ReadFile(const std::string& hostPath)
{
    std::ifstream in(hostPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What the game's decoder core makes of a file, outside the player.
inline std::vector<int16_t> Decode(const std::string& bytes, int* channels = nullptr)
{
    CMemoryFileManager files;
    files.AddFile("t.mp3", bytes);
    CMp3Decoder dec;
    std::vector<int16_t> out;
    if (!dec.Open(&files, "t.mp3"))
        return out;
    if (channels != nullptr)
        *channels = dec.GetChannels();
    CMp3BufferOutput sink(dec.GetChannels(), [&](const int16_t* s, size_t n) { out.insert(out.end(), s, s + n); });
    dec.DecodeAll(sink);
    return out;
}

// The test's virtual clock for everyone, counting the sleeps of every other
// thread (the decoding thread's rounds while paused, its pacing of frames
// without output): a test waits for the thread to have gone round, not for
// a time.
class CSleepCount final : public plat::IClock {
public:
    explicit CSleepCount(plat::VirtualClock& clock) : m_clock(clock), m_owner(std::this_thread::get_id()) {}
    uint32_t Milliseconds() override { return m_clock.Milliseconds(); }
    void Sleep(uint32_t ms) override
    {
        if (std::this_thread::get_id() != m_owner)
            ++m_count;
        m_clock.Sleep(ms);
    }
    plat::LocalTime Now() override { return m_clock.Now(); }
    long Count() const { return m_count.load(); }

private:
    plat::VirtualClock& m_clock;
    const std::thread::id m_owner;
    std::atomic<long> m_count{0};
};

class Music : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::Clock::Install(&sleeps);
        plat::Platform::Force(plat::Backend::Headless);
        plat::MessageBoxService::ClearRecord();
        g_Memory.Init();
        ASSERT_TRUE(CMusicSynth::HaveEncoder()) << "Debian's lame is needed to make the test tracks";
        mixer().SetHeadlessRate(rate);
        g_SoundChannels.Create(nullptr, 59);
        ASSERT_TRUE(g_SoundChannels.HasDevice());
        ASSERT_TRUE(Mp3Init(nullptr, g_SoundChannels.GetDirectSound(), &pack, false));
        mixer().Pump();
    }
    void TearDown() override
    {
        Mp3Shutdown();
        g_SoundChannels.ReleaseAll();
        mixer().TakeCapture();
        plat::Clock::Install(&*clock);
    }
    static plat::AudioMixer& mixer() { return plat::AudioMixer::Get(); }
    // Lets ms of virtual time pass in steps, mixing after each.
    void Run(uint32_t ms, uint32_t step = 10, uint32_t realSleepMs = 0)
    {
        for (uint32_t t = 0; t < ms; t += step) {
            clock->Advance(step);
            mixer().Pump();
            if (realSleepMs > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(realSleepMs));
        }
    }
    // Left channel of an interleaved stereo mix, or the mix as it is for a
    // stereo source.
    static std::vector<int16_t> Channel(const std::vector<int16_t>& stereo, int ch)
    {
        std::vector<int16_t> out(stereo.size() / 2);
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = stereo[2 * i + ch];
        return out;
    }

    uint32_t rate = 44100;
    plat::ScopedVirtualClock clock;
    CSleepCount sleeps{*clock};
    CMemoryFileManager pack;
};

}  // namespace musictest
