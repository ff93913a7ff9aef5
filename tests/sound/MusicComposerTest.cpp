// The composer of the shipped music: whole sections of at least the asked
// length, the same samples for the same style and seed, and a piece that
// plays on up to its end so that the game's loop joins it to its start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "tools/lib/sound/CMusicComposer.h"

namespace {

using Style = CMusicComposer::SStyle;
using Drums = CMusicComposer::EDrums;
using Lead = CMusicComposer::ELead;
using Bass = CMusicComposer::EBass;

double Rms(const std::vector<int16_t>& pcm, size_t from, size_t to)
{
    double sum = 0;
    for (size_t i = from; i < to; ++i)
        sum += static_cast<double>(pcm[i]) * pcm[i];
    return std::sqrt(sum / static_cast<double>(std::max<size_t>(to - from, 1)));
}

struct SCase {
    const char* what;
    Style style;
    uint32_t rate;
    int channels;
};

const SCase kStyleCases[] = {
    {"slow, mono", Style{.bpm = 68, .drums = Drums::Soft, .lead = Lead::Flute, .bass = Bass::Whole}, 16000, 1},
    {"exactly four sections",
     Style{.bpm = 128, .drums = Drums::Drive, .lead = Lead::Square, .arpeggio = true, .busy = true}, 16000, 2},
    {"fast, short ask", Style{.bpm = 160, .drums = Drums::March, .arpeggio = true, .busy = true, .minSeconds = 20.0},
     22050, 2},
    {"swung", Style{.bpm = 112, .drums = Drums::Break, .lead = Lead::Pluck, .busy = true, .swing = 0.2}, 16000, 1},
};

}  // namespace

TEST(MusicComposer, PiecesAreWholeSectionsPlayingUpToTheLoop)
{
    for (const SCase& c : kStyleCases) {
        SCOPED_TRACE(c.what);
        const double seconds = CMusicComposer::Seconds(c.style);
        const double bars = seconds * c.style.bpm / 240.0;
        EXPECT_GE(seconds, std::max(c.style.minSeconds, 3 * 8 * 240.0 / c.style.bpm) - 1e-9);
        EXPECT_NEAR(bars / 8, std::round(bars / 8), 1e-9) << "sections of eight bars";
        EXPECT_LE(seconds - 8 * 240.0 / c.style.bpm, std::max(c.style.minSeconds, 2 * 8 * 240.0 / c.style.bpm) + 1e-9)
            << "no section more than needed";

        const std::vector<int16_t> pcm = CMusicComposer::Compose(c.style, 3, c.rate, c.channels);
        const size_t frames = pcm.size() / c.channels;
        ASSERT_EQ(pcm.size() % c.channels, 0u);
        EXPECT_EQ(frames, static_cast<size_t>(std::llround(seconds * c.rate)));
        // Loud throughout, the last and first two seconds included (no rest
        // before the loop), and never at full scale.
        const double all = Rms(pcm, 0, pcm.size());
        EXPECT_GT(all, 32768 * 0.1);
        const size_t two = 2 * c.rate * c.channels;
        EXPECT_GT(Rms(pcm, 0, two), all * 0.3);
        EXPECT_GT(Rms(pcm, pcm.size() - two, pcm.size()), all * 0.3);
        int16_t peak = 0;
        for (int16_t s : pcm)
            peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(s)));
        EXPECT_LT(peak, 32440);
    }
}

TEST(MusicComposer, SameStyleAndSeedGiveTheSameMusicAndOthersDiffer)
{
    const Style& style = kStyleCases[1].style;
    const std::vector<int16_t> a = CMusicComposer::Compose(style, 5, 16000, 1);
    EXPECT_EQ(a, CMusicComposer::Compose(style, 5, 16000, 1));
    EXPECT_NE(a, CMusicComposer::Compose(style, 6, 16000, 1));
    Style other = style;
    other.scale = CMusicComposer::EScale::Major;
    other.chordsA[1] = 3;
    const std::vector<int16_t> b = CMusicComposer::Compose(other, 5, 16000, 1);
    ASSERT_EQ(a.size(), b.size());
    EXPECT_NE(a, b);
}
