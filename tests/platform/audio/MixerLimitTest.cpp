// The soft limit at the end of the mix: a pile-up of sounds is turned down
// as a whole, never clipped, and the mix is the plain sum again once it has
// passed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/host/VirtualClock.h"

namespace mixerlimit {

using plat::AudioMixer;

constexpr double kPi = 3.14159265358979323846;
constexpr uint32_t kRate = 44100;  // the mix's and the sounds' (no conversion)
constexpr int kFullScale = 32767;

// `seconds` of a mono 16-bit tone at `amplitude` (of full scale), from its
// first sample at full level.
std::vector<int16_t> Tone(double hz, double amplitude, double seconds)
{
    std::vector<int16_t> s(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<int16_t>(std::lround(amplitude * kFullScale * std::sin(2 * kPi * hz * i / kRate)));
    return s;
}

// Amplitude of the component at hz in the left channel of frames [from, to)
// of a stereo mix (Blackman-Harris window).
double AmplitudeAt(const std::vector<int16_t>& mix, size_t from, size_t to, double hz)
{
    std::complex<double> acc = 0;
    double wsum = 0;
    const size_t n = to - from;
    for (size_t k = 0; k < n; ++k) {
        const double x = 2 * kPi * k / (n - 1);
        const double w = 0.35875 - 0.48829 * std::cos(x) + 0.14128 * std::cos(2 * x) - 0.01168 * std::cos(3 * x);
        acc += w * mix[2 * (from + k)] * std::polar(1.0, -2 * kPi * hz * k / kRate);
        wsum += w;
    }
    return 2 * std::abs(acc) / wsum / kFullScale;
}

int Peak(const std::vector<int16_t>& mix, size_t fromFrame = 0)
{
    int peak = 0;
    for (size_t i = 2 * fromFrame; i < mix.size(); ++i)
        peak = std::max(peak, std::abs(static_cast<int>(mix[i])));
    return peak;
}

// Sounds on one device of a mix at kRate that moves only when told to.
class Mixing {
public:
    Mixing()
    {
        AudioMixer::Get().Pump();
        ok = AudioMixer::Get().SetHeadlessRate(kRate);
        device = AudioMixer::Get().CreateDevice();
    }
    ~Mixing() { AudioMixer::Get().ReleaseDevice(device); }
    plat::AudioBufferId Start(const std::vector<int16_t>& mono, bool loop = false)
    {
        plat::AudioFormat f;
        f.channels = 1;
        f.rate = kRate;
        const auto bytes = static_cast<uint32_t>(2 * mono.size());
        plat::AudioBufferId b = AudioMixer::Get().CreateBuffer(device, f, bytes);
        AudioMixer::Get().Write(b, 0, mono.data(), bytes);
        AudioMixer::Get().Play(b, loop);
        return b;
    }
    static std::vector<int16_t> Frames(double seconds)
    {
        AudioMixer::Get().StartCapture();
        AudioMixer::Get().MixFrames(static_cast<uint32_t>(seconds * kRate));
        return AudioMixer::Get().TakeCapture();
    }
    bool ok = false;
    plat::AudioDeviceId device = 0;

private:
    plat::ScopedVirtualClock clock_;
};

// Every one of the sixteen effect slots sounding a loud low tone at once,
// in phase (fourteen times full scale): no sample reaches full scale, the
// mix stays loud, and it stays a tone.  Clipped, it turned into a square
// wave (its third harmonic a third of the tone, a buzz through the whole
// band); rounded off sample by sample, too.
TEST(MixerLimit, APileUpOfSoundsStaysUnderFullScaleAndKeepsItsShape)
{
    Mixing mix;
    ASSERT_TRUE(mix.ok);
    const std::vector<int16_t> tone = Tone(110, 0.9, 0.5);
    for (int k = 0; k < 16; ++k)
        mix.Start(tone);
    const std::vector<int16_t> out = Mixing::Frames(0.5);
    ASSERT_EQ(out.size(), 2 * tone.size());
    int atFullScale = 0;
    for (int16_t s : out)
        atFullScale += std::abs(static_cast<int>(s)) >= kFullScale;
    EXPECT_EQ(atFullScale, 0);
    EXPECT_GE(Peak(out, kRate / 10), 0.9 * kFullScale) << "the pile-up is no longer loud";
    const double fundamental = AmplitudeAt(out, kRate / 10, kRate / 2, 110);
    EXPECT_GE(fundamental, 0.9);
    for (int h : {2, 3, 5, 7})
        EXPECT_LE(AmplitudeAt(out, kRate / 10, kRate / 2, 110.0 * h), 0.001 * fundamental) << "harmonic " << h;
}

// Under the knee the mix is the sum, sample for sample; after a pile-up the
// gain comes back (a quiet sound that went on under it is at its own level
// again), and after a moment of silence what plays next is its own samples.
TEST(MixerLimit, QuietMixesAreTheSumAndTheGainComesBackAfterAPileUp)
{
    Mixing mix;
    ASSERT_TRUE(mix.ok);
    Mixing::Frames(0.02);  // whatever sounded before, a moment of silence
    const std::vector<int16_t> a = Tone(220, 0.39, 0.2), b = Tone(330, 0.39, 0.2);
    mix.Start(a);
    mix.Start(b);
    std::vector<int16_t> out = Mixing::Frames(0.2);
    ASSERT_EQ(out.size(), 2 * a.size());
    size_t differ = 0;
    for (size_t i = 0; i < a.size(); ++i)
        differ += out[2 * i] != a[i] + b[i] || out[2 * i + 1] != a[i] + b[i];
    EXPECT_EQ(differ, 0u) << "a mix under the knee was changed";

    const std::vector<int16_t> quiet = Tone(441, 0.25, 1.0);
    const plat::AudioBufferId under = mix.Start(quiet, true);
    const std::vector<int16_t> loud = Tone(110, 0.9, 0.3);
    for (int k = 0; k < 15; ++k)
        mix.Start(loud);
    out = Mixing::Frames(0.3);
    EXPECT_LE(AmplitudeAt(out, kRate / 10, 3 * kRate / 10, 441), 0.25 * 0.5) << "the pile-up was not turned down";
    out = Mixing::Frames(1.2);
    EXPECT_NEAR(AmplitudeAt(out, kRate, 6 * kRate / 5, 441), 0.25, 0.0025) << "the gain did not come back";

    AudioMixer::Get().Stop(under);
    for (int k = 0; k < 15; ++k)
        mix.Start(loud);
    Mixing::Frames(0.1);
    Mixing::Frames(0.25);  // the rest of the pile-up, then silence
    mix.Start(a);
    out = Mixing::Frames(0.2);
    differ = 0;
    for (size_t i = 0; i < a.size(); ++i)
        differ += out[2 * i] != a[i];
    EXPECT_EQ(differ, 0u) << "the gain was still down after the silence";
}

}  // namespace mixerlimit
