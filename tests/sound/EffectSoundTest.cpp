// The generated sound effects sound like what the game plays them for, and
// loud enough to be heard over the music: blows crack and thud, blades
// hiss, crates splinter, pick-ups ring, voices are voiced through formants.
// Measured on the samples the data set writes, in bands of a spectrogram.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/support/Spectrum.h"
#include "tools/lib/sound/CEffectSynth.h"

namespace {

constexpr int kRate = 22050;
using K = CEffectSynth::EKind;

std::vector<double> Samples(int id)
{
    std::vector<double> x;
    for (int16_t v : CEffectSynth::EffectSamples(id))
        x.push_back(v / 32768.0);
    return x;
}

std::vector<double> Head(const std::vector<double>& x, double seconds)
{
    return std::vector<double>(x.begin(), x.begin() + std::min<size_t>(x.size(), static_cast<size_t>(seconds * kRate)));
}

// Sudden rises of the level in 2 ms slices: the cracks of a breaking crate.
int Onsets(const std::vector<double>& x)
{
    const size_t slice = kRate / 500;
    int onsets = 0;
    double before = 0;
    for (size_t s = 0; s + slice <= x.size(); s += slice) {
        const double r = spectrum::Rms(x, s, s + slice);
        if (r > 0.08 && r > 2.0 * before)
            ++onsets;
        before = r;
    }
    return onsets;
}

// The share of the energy in the five strongest narrow peaks of the
// spectrum of the first 100 ms: near 1 for a bell, small for noise.
double Tonality(const std::vector<double>& x)
{
    const size_t n = 2048;
    std::vector<std::complex<double>> a(n);
    for (size_t i = 0; i < n && i < x.size(); ++i)
        a[i] = x[i] * (0.5 - 0.5 * std::cos(2 * M_PI * static_cast<double>(i) / n));
    spectrum::Fft(a);
    std::vector<double> e(n / 2);
    double all = 0;
    for (size_t k = 1; k < n / 2; ++k)
        all += e[k] = std::norm(a[k]);
    double peaks = 0;
    for (int p = 0; p < 5; ++p) {
        const size_t top = static_cast<size_t>(std::max_element(e.begin(), e.end()) - e.begin());
        for (size_t k = top > 3 ? top - 3 : 0; k <= top + 3 && k < e.size(); ++k) {
            peaks += e[k];
            e[k] = 0;
        }
    }
    return all > 0 ? peaks / all : 0;
}

}  // namespace

// The middle 60 ms of a sound.
std::vector<double> Middle(const std::vector<double>& x)
{
    const size_t n = static_cast<size_t>(0.06 * kRate);
    const size_t from = x.size() > n ? (x.size() - n) / 2 : 0;
    return std::vector<double>(x.begin() + from, x.begin() + std::min(x.size(), from + n));
}

// Where the loudest 20 ms lie, as a share of the length.
double LoudestAt(const std::vector<double>& x)
{
    size_t at = 0;
    spectrum::LoudestSlice(x, kRate / 50, &at);
    return x.empty() ? 0 : static_cast<double>(at) / static_cast<double>(x.size());
}

// Each effect, by what the game plays it for, in bands of its spectrogram:
// a blow lands with a crack (its first 12 ms mostly above 2.5 kHz) over a
// thud (much of it below 300 Hz); a club knocks in the middle band; blades
// hiss and swish high, fists and bodies swish in the middle band, swelling
// to the middle; a crate breaks in several cracks; a guarded blow, a
// pick-up and a treasure ring in clear partials that last; a voice is
// voiced (periodic at a speaking pitch) through its formants.
TEST(EffectSounds, EachSoundsLikeWhatTheGamePlaysItFor)
{
    std::set<K> kinds;
    for (int id = 1; id <= 58; ++id) {
        SCOPED_TRACE("effect " + std::to_string(id));
        const std::vector<double> x = Samples(id);
        ASSERT_GT(x.size(), static_cast<size_t>(kRate / 50));
        const K kind = CEffectSynth::KindOf(id);
        kinds.insert(kind);
        const double attackHigh = spectrum::ShareIn(Head(x, 0.012), kRate, 2500, kRate / 2.0, 256);
        const double low = spectrum::ShareIn(x, kRate, 0, 300), middle = spectrum::ShareIn(x, kRate, 300, 2000);
        const double high = spectrum::ShareIn(x, kRate, 2000, kRate / 2.0);
        switch (kind) {
        case K::KIND_PUNCH:
        case K::KIND_HEAVY:
            EXPECT_GE(attackHigh, 0.2) << "no crack";
            EXPECT_GE(low, kind == K::KIND_HEAVY ? 0.5 : 0.15) << "no thud";
            break;
        case K::KIND_CLUB:
            EXPECT_GE(attackHigh, 0.1);
            EXPECT_GE(middle, 0.5) << "no knock";
            EXPECT_GE(low, 0.1);
            break;
        case K::KIND_SLASH:
            EXPECT_GE(high, 0.6);
            EXPECT_GE(Tonality(x), 0.5) << "no ringing edge";
            break;
        case K::KIND_SWISH:
        case K::KIND_WHOOSH:
            EXPECT_GE(kind == K::KIND_SWISH ? high : middle, kind == K::KIND_SWISH ? 0.8 : 0.5);
            EXPECT_LE(Tonality(x), 0.6) << "a tone, not air";
            EXPECT_GE(LoudestAt(x), 0.1) << "no swell";
            break;
        case K::KIND_WOOD:
            EXPECT_GE(Onsets(Head(x, 0.25)), 4) << "not breaking";
            EXPECT_GE(spectrum::ShareIn(x, kRate, 1500, kRate / 2.0), 0.25);
            break;
        case K::KIND_METAL:
        case K::KIND_CHIME: {
            EXPECT_GE(Tonality(x), 0.8);
            const double first = spectrum::Rms(x, 0, kRate / 10), later = spectrum::Rms(x, kRate / 5, kRate * 3 / 10);
            EXPECT_GE(later, 0.1 * first) << "it does not ring on";
            if (kind == K::KIND_CHIME) {
                EXPECT_GE(spectrum::ShareIn(x, kRate, 800, kRate / 2.0), 0.5) << "not a bell's pitch";
            }
            break;
        }
        case K::KIND_VOICE:
            EXPECT_GE(spectrum::Periodicity(Middle(x), kRate, 70, 330), 0.4) << "not voiced";
            EXPECT_GE(spectrum::ShareIn(x, kRate, 250, 1100), 0.3) << "no first formant";
            EXPECT_GE(spectrum::ShareIn(x, kRate, 1100, 4000), 0.03) << "no upper formants";
            break;
        case K::KIND_STEP:
        case K::KIND_UI:
        case K::KIND_JINGLE:
            break;
        }
    }
    EXPECT_EQ(kinds.size(), 13u);
}

// Every effect is short (the effect slots free within a second), peaks 4 dB
// and more under full scale (room for the music and the other sounds of the
// moment, which add to it in the mix: at 0.7 of full scale a blow and the
// swish of the fist that threw it came over full scale between them),
// distinct from every other, and the sounds of a fight sit above the music
// (whose level is an RMS of 0.14 of full scale): their loudest 50 ms reach
// an RMS of 0.35 for blows and breaking wood, 0.25 for blades and voices.
TEST(EffectSounds, ShortDistinctAndLoudOverTheMusic)
{
    std::map<std::vector<int16_t>, int> seen;
    for (int id = 1; id <= 58; ++id) {
        SCOPED_TRACE("effect " + std::to_string(id));
        const std::vector<int16_t> raw = CEffectSynth::EffectSamples(id);
        EXPECT_LE(raw.size(), static_cast<size_t>(0.9 * kRate));
        int peak = 0;
        for (int16_t v : raw)
            peak = std::max(peak, std::abs(static_cast<int>(v)));
        EXPECT_LE(peak, 0.63 * 32768);
        EXPECT_GT(peak, 3000);
        EXPECT_TRUE(seen.emplace(raw, id).second) << "sounds the same as effect " << seen[raw];
        const double loud = spectrum::LoudestSlice(Samples(id), kRate / 20);
        switch (CEffectSynth::KindOf(id)) {
        case K::KIND_PUNCH:
        case K::KIND_HEAVY:
        case K::KIND_CLUB:
        case K::KIND_WOOD:
            EXPECT_GE(loud, 0.35);
            break;
        case K::KIND_SLASH:
        case K::KIND_VOICE:
            EXPECT_GE(loud, 0.25);
            break;
        default:
            EXPECT_GE(loud, 0.1);
            break;
        }
    }
}
