/*
 * Exercises the WAV reader, the voice player and the sound device on the headless platform,
 * checking contents read back from the mixer. The reader tests build valid WAV bytes with
 * CEffectSynth::MakeWav and then overwrite single little-endian fields with Put32 to make odd or
 * broken files. The Voice fixture forces the headless backend before each test and holds a scoped
 * virtual clock that the test advances by hand before pumping the mixer. Device tests read each
 * created buffer back through AudioMixer::Read to compare it with the expected bytes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/dialog/Platform.h"
#include "platform/host/VirtualClock.h"
#include "sound/CSoundDevice.h"
#include "sound/CVoiceBuffer.h"
#include "sound/CVoicePlayer.h"
#include "sound/CWavReader.h"
#include "tests/support/ScratchDir.h"
#include "tools/lib/sound/CEffectSynth.h"

namespace {

// Every call writes into the same directory, created by the static ScratchDir on the first call;
// subfolders in name are created, and an existing file of that name is overwritten.
std::string TempFile(const std::string& name, const std::vector<uint8_t>& bytes)
{
    static const ScratchDir s_dir{"voice-"};
    std::filesystem::path p = s_dir / name;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return p.string();
}

// Stores x little-endian at offset at, which must leave four bytes in v: for example 1600 (0x640)
// at 40 writes 0x40, 0x06, 0, 0.
void Put32(std::vector<uint8_t>& v, size_t at, uint32_t x)
{
    for (int i = 0; i < 4; ++i)
        v[at + i] = static_cast<uint8_t>(x >> (8 * i));
}

// Shared 16-bit payload that the reader and device tests expect to get back byte for byte.
const std::vector<uint8_t> kPcm = CEffectSynth::Pcm16(CEffectSynth::EffectSamples(6));

TEST(WavReader, ReadsFormatAndData)
{
    std::vector<uint8_t> wav = CEffectSynth::MakeWav(1, 22050, 16, kPcm);
    CWavReader r;
    ASSERT_EQ(r.OpenMemory(wav.data(), wav.size()), S_OK);
    EXPECT_EQ(r.GetFormat().wFormatTag, 1);
    EXPECT_EQ(r.GetFormat().nSamplesPerSec, 22050u);
    EXPECT_EQ(r.GetFormat().cbSize, 0);
    EXPECT_EQ(r.GetSize(), kPcm.size());
    std::vector<uint8_t> got(kPcm.size() + 10);
    uint32_t n = 0;
    // The data is read in two calls: the second asks for 10 bytes more than remain, and n reports
    // only the bytes actually copied.
    EXPECT_EQ(r.Read(got.data(), 100, &n), S_OK);
    EXPECT_EQ(n, 100u);
    EXPECT_EQ(r.Read(got.data() + 100, static_cast<uint32_t>(got.size() - 100), &n), S_OK);
    EXPECT_EQ(n, kPcm.size() - 100);
    got.resize(kPcm.size());
    EXPECT_EQ(got, kPcm);
    // Rewind starts again at the start of the data, so a further read returns bytes again.
    EXPECT_EQ(r.Rewind(), S_OK);
    EXPECT_EQ(r.Read(got.data(), 4, &n), S_OK);
    EXPECT_EQ(n, 4u);

    // From disk, with another chunk of odd size before "fmt ".
    std::vector<uint8_t> odd(wav.begin(), wav.begin() + 12);
    // A chunk with an odd size of 3 is followed by one pad byte, so the reader must skip 4 bytes
    // to reach "fmt ".
    std::vector<uint8_t> list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    odd.insert(odd.end(), list.begin(), list.end());
    odd.insert(odd.end(), wav.begin() + 12, wav.end());
    // The RIFF size is the whole file minus its 8-byte header, so it is written again after the
    // insert.
    Put32(odd, 4, static_cast<uint32_t>(odd.size() - 8));
    CWavReader d;
    ASSERT_EQ(d.Open(TempFile("odd.wav", odd)), S_OK);
    EXPECT_EQ(d.GetSize(), kPcm.size());
    EXPECT_EQ(d.Open("/nonexistent/x.wav"), E_FAIL);
}

TEST(WavReader, NonPcmKeepsItsExtraBytes)
{
    std::vector<uint8_t> wav = CEffectSynth::MakeWav(1, 22050, 16, kPcm);
    // A format chunk of 20 bytes: tag 2, extra size 2, two extra bytes.
    std::vector<uint8_t> f(wav.begin(), wav.begin() + 36);
    // Offset 16 is the format chunk's size, here 20, and offset 20 is the format tag; the pushed
    // 2, 0 form the extra-size field, then come the two extra bytes.
    f[16] = 20;
    f[20] = 2;
    f.push_back(2);
    f.push_back(0);
    f.push_back(0xAB);
    f.push_back(0xCD);
    // The data chunk starts at offset 36 in MakeWav's layout, after the 16-byte format chunk.
    f.insert(f.end(), wav.begin() + 36, wav.end());
    Put32(f, 4, static_cast<uint32_t>(f.size() - 8));
    CWavReader r;
    ASSERT_EQ(r.OpenMemory(f.data(), f.size()), S_OK);
    EXPECT_EQ(r.GetFormat().wFormatTag, 2);
    ASSERT_EQ(r.GetExtra().size(), 2u);
    EXPECT_EQ(r.GetExtra()[0], 0xAB);
    EXPECT_EQ(r.GetExtra()[1], 0xCD);
}

TEST(WavReader, RefusesBrokenFiles)
{
    // Each case overwrites one field of this valid 8-bit stereo file; the magic values plus one
    // make the identifiers wrong.
    const std::vector<uint8_t> good = CEffectSynth::MakeWav(2, 11025, 8, std::vector<uint8_t>(1000, 0x80));
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
        HRESULT expect;
    } cases[] = {
        {"not RIFF", 0, 0x46464952 + 1, E_FAIL},       {"not WAVE", 8, 0x45564157 + 1, E_FAIL},
        {"fmt shorter than 16", 16, 12, E_FAIL},       {"fmt past the file", 16, 0x7FFFFFFF, E_FAIL},
        {"huge data", 40, 0xFFFFFFF0u, E_OUTOFMEMORY}, {"no data chunk", 36, 0x61746164 + 1, E_FAIL},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> f = good;
        Put32(f, c.at, c.value);
        CWavReader r;
        // A data size near 4 GiB is refused with E_OUTOFMEMORY, not E_FAIL, while a modestly long
        // one such as 1600 opens.
        EXPECT_EQ(r.OpenMemory(f.data(), f.size()), c.expect) << c.what;
    }
    CWavReader r;
    // Twenty bytes end inside the format chunk.
    EXPECT_EQ(r.OpenMemory(good.data(), 20), E_FAIL) << "cut";
    // A data chunk longer than the file opens: its size stays, and reading
    // gives the bytes the file holds (the buffer pads the rest with silence).
    std::vector<uint8_t> longer = good;
    Put32(longer, 40, 1600);
    ASSERT_EQ(r.OpenMemory(longer.data(), longer.size()), S_OK);
    EXPECT_EQ(r.GetSize(), 1600u);
    std::vector<uint8_t> buf(1600);
    uint32_t got = 0;
    EXPECT_EQ(r.Read(buf.data(), 1600, &got), S_OK);
    EXPECT_EQ(got, 1000u);
    // An empty memory block gives E_INVALIDARG rather than E_FAIL.
    EXPECT_EQ(r.OpenMemory(good.data(), 0), E_INVALIDARG);
}

class Voice : public ::testing::Test {
protected:
    void SetUp() override { plat::Platform::Force(plat::Backend::Headless); }
    plat::ScopedVirtualClock clock;
};

TEST_F(Voice, PlaysAFileFromTheVoiceFolder)
{
    const ScratchDir scratch{"voice-prog-"};
    const std::filesystem::path& folder = scratch.path;
    std::filesystem::create_directories(folder / "Voice");
    std::vector<uint8_t> wav = CEffectSynth::MakeWav(1, 22050, 16, kPcm);
    std::ofstream(folder / "Voice" / "hello.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));

    CVoicePlayer player;
    // PlayFile before Init is refused with CO_E_NOTINITIALIZED.
    EXPECT_EQ(player.PlayFile("x.wav"), CO_E_NOTINITIALIZED);
    ASSERT_EQ(player.Init(nullptr), S_OK);
    auto& mixer = plat::AudioMixer::Get();
    mixer.Pump();
    // Capture starts before the voice plays, so the mix taken after the clock moves includes it.
    mixer.StartCapture();
    ASSERT_EQ(player.PlayVoice(folder.string(), "hello.wav"), S_OK);
    EXPECT_TRUE(player.IsPlaying());
    ASSERT_NE(player.Current(), nullptr);
    EXPECT_EQ(player.Current()->GetCount(), 1u);
    EXPECT_EQ(player.SetVolume(-300), S_OK);
    EXPECT_EQ(player.SetVolume(0), S_OK);
    // Moving the virtual clock 50 ms and pumping mixes that stretch of time into the capture.
    clock->Advance(50);
    mixer.Pump();
    std::vector<int16_t> mix = mixer.TakeCapture();
    int peak = 0;
    for (int16_t s : mix)
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    // A peak above 1000 shows the voice reached the mix and was not silent.
    EXPECT_GT(peak, 1000);
    player.Stop();
    EXPECT_FALSE(player.IsPlaying());

    // A missing file leaves no current sound.
    EXPECT_EQ(player.PlayVoice(folder.string(), "none.wav"), E_FAIL);
    EXPECT_EQ(player.Current(), nullptr);
    // A path beyond the limit is refused before anything is opened.
    EXPECT_EQ(player.PlayVoice(std::string(CVoicePlayer::MAX_PATH_BYTES, 'a'), "hello.wav"), E_INVALIDARG);
}

TEST_F(Voice, DeviceChecksItsArguments)
{
    CSoundDevice dev;
    CVoiceBuffer* out = nullptr;
    std::string path = TempFile("dev.wav", CEffectSynth::MakeWav(1, 22050, 16, kPcm));
    // Create before Initialize is refused with CO_E_NOTINITIALIZED.
    EXPECT_EQ(dev.Create(&out, path, 0, 0, 1), CO_E_NOTINITIALIZED);
    ASSERT_EQ(dev.Initialize(nullptr, 2, 2, 22050, 16), S_OK);
    EXPECT_EQ(dev.Create(nullptr, path, 0, 0, 1), E_INVALIDARG);
    EXPECT_EQ(dev.Create(&out, "", 0, 0, 1), E_INVALIDARG);
    // A buffer count of 0 is refused; a count of 3 yields three buffers.
    EXPECT_EQ(dev.Create(&out, path, 0, 0, 0), E_INVALIDARG);
    ASSERT_EQ(dev.Create(&out, path, 0, 0, 3), S_OK);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->GetCount(), 3u);
    // Every buffer holds the sound.
    std::vector<uint8_t> bytes(kPcm.size());
    // Buffer 2 is the last of the three; index 3 is past the end and GetBuffer returns 0.
    ASSERT_TRUE(plat::AudioMixer::Get().Read(out->GetBuffer(2), 0, bytes.data(), static_cast<uint32_t>(bytes.size())));
    EXPECT_EQ(bytes, kPcm);
    EXPECT_EQ(out->GetBuffer(3), 0u);
    EXPECT_EQ(out->Play(), S_OK);
    EXPECT_TRUE(out->IsPlaying());
    delete out;
}

// A data chunk longer than the file: each buffer of the sound holds the
// bytes the file has, then the format's silence up to the chunk's size
// (0x80 for 8-bit samples, 0 for 16-bit ones), never what was there before.
TEST_F(Voice, ShortDataIsPaddedWithSilence)
{
    struct Case {
        uint16_t bits;
        uint8_t silence;
    } cases[] = {{8, 0x80}, {16, 0x00}};
    ScratchDir dir("voice-");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        const std::vector<uint8_t> held(1000, 0x31);
        std::vector<uint8_t> wav = CEffectSynth::MakeWav(1, 11025, c.bits, held);
        // Only 1000 bytes follow, but the data chunk now claims 1600.
        Put32(wav, 40, 1600);
        const std::string path = (dir / ("short-" + std::to_string(c.bits) + ".wav")).string();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
        CSoundDevice dev;
        ASSERT_EQ(dev.Initialize(nullptr, 2, 2, 22050, 16), S_OK);
        CVoiceBuffer* out = nullptr;
        ASSERT_EQ(dev.Create(&out, path, 0, 0, 2), S_OK);
        ASSERT_NE(out, nullptr);
        std::vector<uint8_t> expect = held;
        expect.resize(1600, c.silence);
        for (uint32_t b = 0; b < 2; ++b) {
            // Pre-filled with 0x5A so any byte the buffer did not set shows up in the comparison.
            std::vector<uint8_t> bytes(1600, 0x5A);
            ASSERT_TRUE(plat::AudioMixer::Get().Read(out->GetBuffer(b), 0, bytes.data(), 1600));
            EXPECT_EQ(bytes, expect) << "buffer " << b;
        }
        delete out;
    }
}

}  // namespace
