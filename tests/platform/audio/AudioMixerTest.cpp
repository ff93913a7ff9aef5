// The mixer's rate conversion: buffers of other rates than the mix's.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/SampleRateConverter.h"
#include "platform/host/VirtualClock.h"

namespace {

using plat::AudioMixer;

constexpr double kPi = 3.14159265358979323846;
constexpr double kAmplitude = 16000.0;

// One second of a mono 16-bit tone (a whole number of cycles, so it loops
// without a seam).
std::vector<uint8_t> Tone(uint32_t rate, double hz)
{
    std::vector<uint8_t> bytes(2 * static_cast<size_t>(rate));
    for (uint32_t i = 0; i < rate; ++i) {
        auto s = static_cast<int16_t>(std::lround(kAmplitude * std::sin(2 * kPi * hz * i / rate)));
        bytes[2 * i] = static_cast<uint8_t>(s & 0xff);
        bytes[2 * i + 1] = static_cast<uint8_t>((s >> 8) & 0xff);
    }
    return bytes;
}

// Amplitude of the component at hz in the left channel of a stereo mix
// (Blackman-Harris window: its side lobes lie 92 dB down).
double AmplitudeAt(const std::vector<int16_t>& mix, size_t first, size_t frames, uint32_t rate, double hz)
{
    std::complex<double> acc = 0;
    double wsum = 0;
    for (size_t n = 0; n < frames; ++n) {
        const double x = 2 * kPi * n / (frames - 1);
        const double w = 0.35875 - 0.48829 * std::cos(x) + 0.14128 * std::cos(2 * x) - 0.01168 * std::cos(3 * x);
        acc += w * mix[2 * (first + n)] * std::polar(1.0, -2 * kPi * hz * n / rate);
        wsum += w;
    }
    return 2 * std::abs(acc) / wsum;
}

// A mix at outRate of buffers made by the caller; the device is released
// at the end so that the next case may choose another rate.
class Mix {
public:
    explicit Mix(uint32_t outRate)
    {
        AudioMixer::Get().Pump();
        ok = AudioMixer::Get().SetHeadlessRate(outRate);
        device = AudioMixer::Get().CreateDevice();
    }
    ~Mix() { AudioMixer::Get().ReleaseDevice(device); }
    plat::AudioBufferId Buffer(uint32_t rate, const std::vector<uint8_t>& mono16)
    {
        plat::AudioFormat f;
        f.channels = 1;
        f.rate = rate;
        f.bits = 16;
        plat::AudioBufferId b = AudioMixer::Get().CreateBuffer(device, f, static_cast<uint32_t>(mono16.size()));
        AudioMixer::Get().Write(b, 0, mono16.data(), static_cast<uint32_t>(mono16.size()));
        return b;
    }
    static std::vector<int16_t> Frames(uint32_t frames)
    {
        AudioMixer::Get().StartCapture();
        AudioMixer::Get().MixFrames(frames);
        return AudioMixer::Get().TakeCapture();
    }
    bool ok = false;
    plat::AudioDeviceId device = 0;

private:
    // Nothing is mixed but what a test asks for.
    plat::ScopedVirtualClock clock_;
};

struct RateCase {
    uint32_t from, to;
    double tone;   // played
    double image;  // where its image (or alias) would fall
};

// Levels of the tone and of its image (or alias) in the mix, in dB
// against the tone as it was played.
void Measure(const RateCase& c, double* toneDb, double* imageDb)
{
    Mix mix(c.to);
    ASSERT_TRUE(mix.ok);
    plat::AudioBufferId b = mix.Buffer(c.from, Tone(c.from, c.tone));
    ASSERT_TRUE(AudioMixer::Get().Play(b, true));
    const std::vector<int16_t> out = Mix::Frames(40000);
    ASSERT_EQ(out.size(), 80000u);
    auto db = [&](double hz) {
        return 20 * std::log10(std::max(AmplitudeAt(out, 4096, 32768, c.to, hz), 1e-6) / kAmplitude);
    };
    *toneDb = c.tone < c.to / 2.0 ? db(c.tone) : 0.0;
    *imageDb = db(c.image);
}

const RateCase kRates[] = {
    {16000, 44100, 7000, 9000},  // the image of 7 kHz mirrored at 8 kHz
    {22050, 44100, 9000, 13050},  {24000, 44100, 10000, 14000},
    {32000, 44100, 13000, 19000}, {48000, 44100, 18000, 18000},  // in the band: kept
    {48000, 44100, 23000, 21100},                                // above the output's half rate: its alias
};

TEST(MixerRates, OtherRatesAreConvertedWithTheirImagesRejected)
{
    if (!plat::SampleRateConverter::Available())
        GTEST_SKIP() << "no rate converter library on this system";
    for (const RateCase& c : kRates) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to) + ", " + std::to_string(c.tone));
        double tone = 0, image = 0;
        Measure(c, &tone, &image);
        EXPECT_NEAR(tone, 0.0, 0.5) << "the tone keeps its level";
        if (c.image != c.tone) {
            EXPECT_LT(image, -60.0);
            std::printf("%u -> %u Hz: %.0f Hz at %+.2f dB, %.0f Hz at %.1f dB\n", c.from, c.to, c.tone, tone, c.image,
                        image);
        }
    }
}

TEST(MixerRates, WithoutTheLibraryTheMixInterpolates)
{
    plat::SampleRateConverter::SetDisabled(true);
    double tone = 0, image = 0;
    Measure(kRates[0], &tone, &image);
    plat::SampleRateConverter::SetDisabled(false);
    // Linear interpolation keeps the tone, lower, and its image close by.
    EXPECT_LT(tone, -1.0);
    EXPECT_GT(tone, -10.0);
    EXPECT_GT(image - tone, -10.0);
    std::printf("linear: tone %+.2f dB, image %.1f dB below it\n", tone, tone - image);
}

TEST(MixerRates, BlockQueuesOfOtherRatesAreConvertedToTheirLastFrame)
{
    if (!plat::SampleRateConverter::Available())
        GTEST_SKIP() << "no rate converter library on this system";
    Mix mix(44100);
    ASSERT_TRUE(mix.ok);
    plat::AudioFormat f;
    f.channels = 1;
    f.rate = 16000;
    plat::AudioBufferId q = AudioMixer::Get().CreateQueue(mix.device, f);
    const std::vector<uint8_t> tone = Tone(16000, 7000.0);
    uint64_t last = 0;
    for (size_t at = 0; at < tone.size(); at += 4000)
        ASSERT_TRUE(AudioMixer::Get().QueueBlock(q, tone.data() + at, 4000, &last));
    const std::vector<int16_t> out = Mix::Frames(48000);
    EXPECT_TRUE(AudioMixer::Get().IsBlockDone(q, last));
    const double toneDb = 20 * std::log10(AmplitudeAt(out, 4096, 32768, 44100, 7000.0) / kAmplitude);
    const double imageDb = 20 * std::log10(std::max(AmplitudeAt(out, 4096, 32768, 44100, 9000.0), 1e-6) / kAmplitude);
    EXPECT_NEAR(toneDb, 0.0, 0.5);
    EXPECT_LT(imageDb, -60.0);
    // One second of input is one second of output, its end included.
    size_t end = out.size() / 2;
    while (end > 0 && std::abs(out[2 * (end - 1)]) < 100)
        --end;
    EXPECT_NEAR(static_cast<double>(end), 44100.0, 8.0);
}

// Without the library: one line says so, and other rates still play.
void PlayWithoutTheLibrary()
{
    plat::SampleRateConverter::SetLibraryFile("libtavu-no-such-converter.so.0");
    double tone = 0, image = 0;
    Measure(kRates[1], &tone, &image);
    Measure(kRates[0], &tone, &image);
    std::fprintf(stderr, "tone %s\n", tone > -10.0 && tone < -1.0 ? "kept" : "lost");
    std::exit(plat::SampleRateConverter::Available() ? 1 : 0);
}

TEST(MixerRatesDeathTest, AMissingLibraryIsNamedOnceAndTheMixGoesOn)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(PlayWithoutTheLibrary(), ::testing::ExitedWithCode(0),
                "^sound: libtavu-no-such-converter.so.0 cannot be used \\(.*\\); other sample rates are mixed by "
                "linear interpolation\ntone kept\n$");
}

// A 22.05 kHz effect: 0.1 s of silence, then 0.2 s of a 1 kHz tone.
std::vector<uint8_t> Effect()
{
    std::vector<uint8_t> bytes(2 * 6615, 0);
    std::vector<uint8_t> tone = Tone(22050, 1000.0);
    std::copy(tone.begin(), tone.begin() + 2 * 4410, bytes.begin() + 2 * 2205);
    return bytes;
}

size_t Onset(const std::vector<int16_t>& mix)
{
    for (size_t i = 0; i < mix.size() / 2; ++i)
        if (std::abs(mix[2 * i]) > 100)
            return i;
    return mix.size();
}

TEST(MixerRates, EveryStartOfAConvertedBufferSoundsTheSame)
{
    if (!plat::SampleRateConverter::Available())
        GTEST_SKIP() << "no rate converter library on this system";
    Mix mix(44100);
    ASSERT_TRUE(mix.ok);
    plat::AudioBufferId b = mix.Buffer(22050, Effect());
    AudioMixer& m = AudioMixer::Get();
    ASSERT_TRUE(m.Play(b, false));
    const std::vector<int16_t> first = Mix::Frames(16000);
    // On time (the converter does not delay it; its filter rings a few
    // frames ahead), and the tone's end ends it.
    EXPECT_NEAR(static_cast<double>(Onset(first)), 4410.0, 8.0);
    EXPECT_FALSE(m.IsPlaying(b));
    for (size_t i = 2 * 13300; i < first.size(); ++i)
        ASSERT_EQ(first[i], 0) << "after the end, at " << i / 2;

    // Played again after its end, and moved back while it plays: the
    // converter keeps nothing of what it played before.
    ASSERT_TRUE(m.Play(b, false));
    EXPECT_EQ(Mix::Frames(16000), first);
    ASSERT_TRUE(m.Play(b, true));
    Mix::Frames(9000);
    ASSERT_TRUE(m.SetPosition(b, 0));
    std::vector<int16_t> moved = Mix::Frames(12000);
    EXPECT_TRUE(std::equal(moved.begin(), moved.end(), first.begin()));
}

}  // namespace
