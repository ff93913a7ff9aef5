/*
 * Turns a style and a seed into a looping 16-bit track, mono or interleaved stereo. BuildScore
 * first composes two eight-bar tunes, A and B, from rhythm cells and a melodic walk. It then lays
 * out sections in the order A, A, B, A, B… as timed lead, counter-melody, pad, bass, arpeggio and
 * drum events. Each Render function synthesises one part into a CLoopMix whose indices wrap, so
 * sound running past the end is heard at the start, and lead and arpeggio also feed an echo send.
 * Compose then adds the echo, high-passes, normalises to a fixed RMS, soft-clips and fades the
 * seam. One generator is threaded through the whole score, so the order of its calls fixes the
 * result for a seed.
 */
#include "tools/lib/sound/CMusicComposer.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
// A beat holds four steps, so one step lasts 15/bpm seconds: 0.125 s at 120 bpm.
constexpr int kSteps = 16;       // sixteenth notes in a bar of four beats
constexpr int kSectionBars = 8;  // two phrases of four bars

using Style = CMusicComposer::SStyle;

// Semitones above the tonic for each degree; row i is used when static_cast<int>(st.scale) is i.
const int kScales[][7] = {
    {0, 2, 4, 5, 7, 9, 11},  // major
    {0, 2, 3, 5, 7, 8, 10},  // natural minor
    {0, 2, 3, 5, 7, 9, 10},  // dorian
    {0, 2, 4, 5, 7, 9, 10},  // mixolydian
    {0, 1, 3, 5, 7, 8, 10},  // phrygian
    {0, 2, 3, 5, 7, 8, 11},  // harmonic minor
};

// A 32-bit xorshift generator with shifts 13, 17 and 5; a zero state would stay zero for ever.
struct SRng {
    uint32_t s;
    uint32_t Next()
    {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    // n must be positive; the result is the output modulo n, in [0, n).
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }
    // Keeps the top 24 bits and scales them by 2^-24, giving [0, 1) in steps of 2^-24.
    double Unit() { return (Next() >> 8) * (1.0 / 16777216.0); }
    float Noise() { return static_cast<float>(Unit() * 2.0 - 1.0); }
};

// Rounds toward minus infinity for positive b, unlike '/': FloorDiv(-1, 7) is -1 and FloorDiv(-7,
// 7) is -1.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// The MIDI note of a scale degree counted from the tonic at `base`.
int DegreeNote(const Style& st, int degree, int base)
{
    const int* scale = kScales[static_cast<int>(st.scale)];
    // Negative degrees reach lower octaves: degree -1 over base 60 in major gives oct -1 and
    // scale[6] = 11, so 60 - 12 + 11 = 59.
    int oct = FloorDiv(degree, 7);
    return base + 12 * oct + scale[degree - 7 * oct];
}

bool IsChordTone(int degree, int chord)
{
    // The double modulo keeps d in 0..6 for negative differences; degree 1 over chord 3 gives (-2
    // + 7) % 7 = 5, not a triad tone.
    int d = ((degree - chord) % 7 + 7) % 7;
    return d == 0 || d == 2 || d == 4;
}

// The chord tone nearest to a degree (ties go up).
int SnapToChord(int degree, int chord)
{
    // Every degree lies within one step of a triad tone (root, third or fifth above the chord), so
    // the loop always returns by the ±1 offsets and the final return is not reached.
    for (int off : {0, 1, -1, 2, -2})
        if (IsChordTone(degree + off, chord))
            return degree + off;
    return degree;
}

// ---- the score ---------------------------------------------------------

struct SNote {
    // Start and duration in seconds; midi is a MIDI note number.
    double t, dur;
    int midi;
    float vel;
};
// The values index the per-kind length and decay tables in RenderDrums, so this order must match
// theirs.
enum EHit : uint8_t { Kick, Snare, HatC, HatO, Crash, TomHi, TomLo };
struct SHit {
    double t;
    EHit kind;
    float vel;
};
struct SChord {
    double t, dur;
    int midi[3];
    // Scales the pad's low-pass cutoff: 900 + 900·bright Hz.
    float bright;
};
struct SScore {
    std::vector<SNote> lead, counter, bass, arp;
    std::vector<SChord> pads;
    std::vector<SHit> drums;
    // Length of the whole loop in seconds.
    double seconds = 0;
};

// A melody note inside a section: start and length in sixteenths.
struct SMel {
    // step and len count sixteenths from the section's start; degree is a scale degree fed to
    // DegreeNote.
    int step, len, degree;
};

// Rhythm cells of one bar: pairs of start and length, closed by -1.
const int kCellsCalm[][12] = {
    {0, 4, 4, 4, 8, 8, -1},          // two crotchets, a minim
    {0, 6, 6, 2, 8, 8, -1},          // dotted crotchet, quaver, minim
    {0, 12, 12, 4, -1},              // dotted minim, crotchet
    {0, 4, 4, 4, 8, 4, 12, 4, -1},   // four crotchets
    {0, 8, 8, 4, 12, 4, -1},         // minim, two crotchets
    {2, 2, 4, 6, 10, 2, 12, 4, -1},  // a late start, syncopated
};
// Each row is at most 13 numbers including the -1, so it fits the 14-wide rows.
const int kCellsBusy[][14] = {
    {0, 2, 2, 2, 4, 4, 8, 4, 12, 4, -1},        {0, 3, 3, 3, 6, 2, 8, 4, 12, 2, 14, 2, -1},
    {0, 2, 2, 2, 4, 2, 6, 2, 8, 8, -1},         {2, 2, 4, 2, 6, 4, 10, 2, 12, 4, -1},
    {0, 4, 4, 2, 6, 2, 8, 2, 10, 2, 12, 4, -1}, {0, 6, 6, 2, 8, 2, 10, 2, 12, 4, -1},
};
const int kCadences[][6] = {
    {0, 16, -1},
    {0, 8, 8, 8, -1},
    {0, 4, 4, 12, -1},
};

// Reads pairs until a negative start value.
std::vector<std::pair<int, int>> Cell(const int* c)
{
    std::vector<std::pair<int, int>> out;
    for (int i = 0; c[i] >= 0; i += 2)
        out.emplace_back(c[i], c[i + 1]);
    return out;
}

// One four-bar phrase over four chords: a motif of two bars, the motif
// again as a sequence on the third bar's chord, and a cadence landing on
// `endChordTone` (0 tonic, 4 the fifth).
std::vector<SMel> Phrase(SRng& rng, const Style& st, const int chords[4], int lo, int hi, int startDegree,
                         int endChordTone, const std::vector<SMel>* keepBars)
{
    const bool busy = st.busy;
    // Busy styles use the denser cells; both bars' rhythms and the cadence are drawn before any
    // pitch, even when bars 0 and 1 are kept, so the generator advances the same way.
    auto pick = [&] { return busy ? Cell(kCellsBusy[rng.Below(6)]) : Cell(kCellsCalm[rng.Below(6)]); };
    auto rhythm1 = pick(), rhythm2 = pick();
    auto cadence = Cell(kCadences[rng.Below(3)]);
    std::vector<SMel> out;
    int deg = startDegree;
    auto walk = [&](int chord, bool downbeat) {
        static const int kMoves[] = {-2, -1, -1, -1, 1, 1, 1, 2, 0, 3, -3, 2};
        // Moves mostly by one degree; a step past a bound reflects off it, e.g. hi 13 and 12 + 3 =
        // 15 gives 11. Downbeats snap to a chord tone, and the clamp catches a snap or reflection
        // that lands outside the range.
        int next = deg + kMoves[rng.Below(12)];
        if (next > hi)
            next = hi - (next - hi);
        if (next < lo)
            next = lo + (lo - next);
        if (downbeat)
            next = SnapToChord(next, chord);
        return std::clamp(next, lo, hi);
    };
    // Bars 0 and 1: the motif (or the bars kept from an earlier phrase).
    if (keepBars != nullptr) {
        for (const SMel& m : *keepBars)
            if (m.step < 2 * kSteps)
                out.push_back(m);
        if (!out.empty())
            deg = out.back().degree;
    } else {
        for (int bar = 0; bar < 2; ++bar)
            for (auto [s, len] : bar == 0 ? rhythm1 : rhythm2) {
                deg = walk(chords[bar], s == 0);
                out.push_back({bar * kSteps + s, len, deg});
            }
    }
    // Bar 2: bar 0 moved by the distance between the chords.
    int shift = chords[2] - chords[0];
    // Keeps the shift in -3..3: chords 0 and 5 give 5, then -2, so the sequence moves down two
    // degrees rather than up five.
    while (shift > 3)
        shift -= 7;
    while (shift < -3)
        shift += 7;
    // n is fixed before the loop because the loop appends to out; notes are in step order, so the
    // first one at step 16 or later ends bar 0.
    for (size_t i = 0, n = out.size(); i < n; ++i) {
        if (out[i].step >= kSteps)
            break;
        int d = std::clamp(out[i].degree + shift, lo, hi);
        if (out[i].step == 0)
            d = SnapToChord(d, chords[2]);
        out.push_back({2 * kSteps + out[i].step, out[i].len, d});
        deg = d;
    }
    // Bar 3: the cadence; its last note on the chosen tone of the key.
    for (size_t i = 0; i < cadence.size(); ++i) {
        auto [s, len] = cadence[i];
        if (i + 1 == cadence.size()) {
            int target = endChordTone;
            int best = target;
            // Tries the target in octaves from two below to three above and keeps the in-range one
            // nearest the last note; an out-of-range start value is always replaced. Target 4,
            // range 4..13, last note 10: 4 is six away, 11 is one away, so 11.
            for (int o = -14; o <= 21; o += 7)
                if (std::abs(target + o - deg) < std::abs(best - deg) || best < lo || best > hi)
                    if (target + o >= lo && target + o <= hi)
                        best = target + o;
            deg = best;
        } else {
            deg = walk(chords[3], s == 0);
        }
        out.push_back({3 * kSteps + s, len, deg});
    }
    return out;
}

// A section's tune: eight bars, the second phrase opening as the first.
std::vector<SMel> SectionTune(SRng& rng, const Style& st, const int chords[4], int lo, int hi)
{
    // The first phrase starts near the middle of the range on a tone of the first chord and ends
    // on the fifth; the second ends on degree 7, the tonic an octave up.
    std::vector<SMel> first = Phrase(rng, st, chords, lo, hi, SnapToChord((lo + hi) / 2, chords[0]), 4, nullptr);
    std::vector<SMel> second = Phrase(rng, st, chords, lo, hi, 0, 7, &first);
    for (SMel& m : second)
        m.step += 4 * kSteps;
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Ornaments of a returning section: some long notes of the second phrase
// end in a passing note towards the next one.
std::vector<SMel> Ornament(const std::vector<SMel>& tune, SRng& rng, int lo, int hi)
{
    std::vector<SMel> out;
    for (size_t i = 0; i < tune.size(); ++i) {
        SMel m = tune[i];
        bool last = i + 1 == tune.size();
        // Only notes of the second phrase (step 64 on), a crotchet or longer and not the last, are
        // candidates, and each draws a coin only if the earlier tests pass.
        if (m.step >= 4 * kSteps && m.len >= 4 && !last && rng.Below(2) == 0) {
            int next = tune[i + 1].degree;
            // The passing note is one degree short of the next note, from either side; an equal
            // next note gives the degree above. A note of degree 5 and length 8 before degree 7
            // becomes 5 for six sixteenths, then 6 for two.
            int pass = std::clamp(next > m.degree ? next - 1 : next + 1, lo, hi);
            out.push_back({m.step, m.len - 2, m.degree});
            out.push_back({m.step + m.len - 2, 2, pass});
        } else {
            out.push_back(m);
        }
    }
    return out;
}

void AddDrumBar(SScore& sc, const Style& st, double barT, double stepT, bool sectionB, bool fill, bool first, SRng& rng)
{
    // Patterns of kick, snare and closed and open hats, one letter a step.
    struct SGroove {
        const char *kick, *snare, *hat, *open;
    };
    static const SGroove kGrooves[] = {
        {"x.......x.......", "................", "x...x...x...x...", "................"},  // soft
        {"x.......x.x.....", "....x.......x...", "x.x.x.x.x.x.x.x.", "..............x."},  // pop
        {"x...x...x...x...", "....x.......x...", "x.x.x.x.x.x.x.x.", "..x...x...x...x."},  // drive
        {"x.....x...x.....", "....x..x.x..x...", "xxxxxxxxxxxxxxxx", "................"},  // break
        {"x.x.......x..x..", "........x.......", "x.x.x.x.x.x.x.x.", "......x.......x."},  // half time
        {"x..x..x.x..x..x.", "....x.......x.xx", "x.x.x.x.x.x.x.x.", "................"},  // march
    };
    const SGroove& g = kGrooves[static_cast<int>(st.drums)];
    // Odd steps are delayed by swing times a step.
    auto at = [&](int s) { return barT + s * stepT + (s % 2 ? st.swing * stepT : 0.0); };
    // A fill bar stops the groove at step 12 and plays a roll on the last beat instead.
    const int last = fill ? 12 : kSteps;
    for (int s = 0; s < last; ++s) {
        // Hats on the beat are louder than those between.
        const float accent = s % 4 == 0 ? 1.0f : 0.8f;
        if (g.kick[s] == 'x')
            sc.drums.push_back({at(s), Kick, 1.0f});
        if (g.snare[s] == 'x')
            sc.drums.push_back({at(s), Snare, s % 4 == 0 ? 1.0f : 0.6f});
        const bool soft = st.drums == CMusicComposer::EDrums::Soft;
        // The soft groove gets busier in B: a closed hat on every even step and an open hat on
        // step 14.
        if (g.open[s] == 'x' || (sectionB && soft && s == 14))
            sc.drums.push_back({at(s), HatO, 0.7f});
        else if (g.hat[s] == 'x' || (sectionB && soft && s % 2 == 0))
            sc.drums.push_back({at(s), HatC, accent * (0.6f + 0.2f * static_cast<float>(rng.Unit()))});
    }
    // The soft groove in A has no crash and no roll except on the section's last bar.
    if (st.drums == CMusicComposer::EDrums::Soft && !sectionB && !fill)
        return;
    if (first)
        sc.drums.push_back({barT, Crash, sectionB ? 1.0f : 0.8f});
    if (fill) {
        // The last beat rolls into the next section (or the loop's start).
        const bool toms = st.drums == CMusicComposer::EDrums::March || st.drums == CMusicComposer::EDrums::HalfTime;
        for (int s = 12; s < kSteps; ++s) {
            // Roll velocities rise 0.55, 0.67, 0.79, 0.91 over steps 12 to 15.
            float v = 0.55f + 0.12f * static_cast<float>(s - 12);
            if (toms && s >= 14)
                sc.drums.push_back({at(s), s == 14 ? TomHi : TomLo, v + 0.2f});
            else
                sc.drums.push_back({at(s), Snare, v});
        }
        // The kick on step 12 is added here because the groove loop stopped before it.
        sc.drums.push_back({at(12), Kick, 0.9f});
    }
}

int SectionCount(const Style& st)
{
    // Eight bars of sixteen steps: at 120 bpm a section is 16 s, so minSeconds 50 gives
    // ceil(3.125) = 4 sections. The small subtraction keeps an exact 48 at 3 rather than rounding
    // up, and the floor of 3 guarantees a B section.
    const double sectionSeconds = kSectionBars * kSteps * 15.0 / st.bpm;
    return std::max(3, static_cast<int>(std::ceil(st.minSeconds / sectionSeconds - 1e-9)));
}

// The form: A, A varied, then B and A by turns, each return varied.
SScore BuildScore(const Style& st, uint32_t seed)
{
    // Mixes the seed into the state and discards eight outputs before the first use.
    SRng rng{0x9E3779B9u ^ (seed * 0x85EBCA6Bu) ^ 0x1234567u};
    for (int i = 0; i < 8; ++i)
        rng.Next();
    const double stepT = 15.0 / st.bpm;
    const double barT = kSteps * stepT;
    const int melodyBase = st.root + 24;  // the tune two octaves over the bass
    // Melody ranges in scale degrees; B sits three degrees higher than A.
    const int loA = 4, hiA = 13, loB = 7, hiB = 16;
    // Both tunes are composed once, in this order, before any section; each return repeats them
    // and differs only by ornaments.
    const std::vector<SMel> tuneA = SectionTune(rng, st, st.chordsA, loA, hiA);
    const std::vector<SMel> tuneB = SectionTune(rng, st, st.chordsB, loB, hiB);
    const int sections = SectionCount(st);
    SScore sc;
    sc.seconds = sections * kSectionBars * barT;
    auto at = [&](int bar, int step) { return bar * barT + step * stepT + (step % 2 ? st.swing * stepT : 0.0); };
    for (int sec = 0; sec < sections; ++sec) {
        // Sections 0 and 1 are A, then even sections are B and odd ones A. visit traces 0, 1, 0,
        // 1, 1, 2, 2 for sections 0 to 6, so ornaments start at section 1 and the harmony at
        // section 5.
        const bool b = sec >= 2 && sec % 2 == 0;
        const int visit = b ? sec / 2 - 1 : (sec < 2 ? sec : sec / 2);  // how often it came before
        const int* chords = b ? st.chordsB : st.chordsA;
        const int firstBar = sec * kSectionBars;
        // Tune: varied on every return; a harmony a third below from the
        // third visit on.
        std::vector<SMel> tune = b ? tuneB : tuneA;
        if (visit >= 1)
            tune = Ornament(tune, rng, b ? loB : loA, b ? hiB : hiA);
        for (const SMel& m : tune) {
            const int bar = firstBar + m.step / kSteps, step = m.step % kSteps;
            // t includes swing but end is on the unswung grid, so a swung note is shortened by the
            // swing.
            const double t = at(bar, step), end = bar * barT + (step + m.len) * stepT;
            const float vel = step % 4 == 0 ? 1.0f : 0.85f;
            sc.lead.push_back({t, end - t, DegreeNote(st, m.degree, melodyBase), vel});
            if (visit >= 2 && m.len >= 4) {
                // Two degrees below is a third under the tune, moved to a tone of that bar's
                // chord; only notes of a crotchet or longer get it.
                int below = SnapToChord(m.degree - 2, chords[(m.step / kSteps) % 4]);
                sc.counter.push_back({t, end - t, DegreeNote(st, below, melodyBase), vel * 0.8f});
            }
        }
        for (int i = 0; i < kSectionBars; ++i) {
            const int bar = firstBar + i;
            const int chord = chords[i % 4];
            // Chords: a close triad round the octave over the bass.
            SChord c{bar * barT, barT, {}, b ? 1.0f : 0.6f};
            for (int k = 0; k < 3; ++k) {
                int n = DegreeNote(st, chord + 2 * k, st.root + 12);
                // Folds each triad note into [root + 10, root + 24), keeping the voicing close
                // round the octave over the bass.
                while (n >= st.root + 24)
                    n -= 12;
                while (n < st.root + 10)
                    n += 12;
                c.midi[k] = n;
            }
            sc.pads.push_back(c);
            // Bass: the chord's root in the bass style (one step busier in B).
            int rootNote = DegreeNote(st, chord % 7, st.root);
            // Keeps the bass root at most a fifth above st.root: with root 40 in major, chord 5
            // gives 49, which drops to 37.
            if (rootNote > st.root + 7)
                rootNote -= 12;
            // The fifth is four degrees above the chord root and drops an octave when the root
            // did, so it stays above the root.
            const int fifth =
                DegreeNote(st, chord % 7 + 4, st.root) - (rootNote < DegreeNote(st, chord % 7, st.root) ? 12 : 0);
            int style = static_cast<int>(st.bass);
            if (b && (st.bass == CMusicComposer::EBass::Whole || st.bass == CMusicComposer::EBass::Halves))
                style = st.bass == CMusicComposer::EBass::Whole ? 4 : 1;
            struct SBassStep {
                int step, len, add;  // add: 0 root, 12 octave, 7 fifth
            };
            // Patterns indexed by the bass style; lengths shorter than the spacing leave the notes
            // detached.
            static const std::vector<SBassStep> kBass[] = {
                {{0, 16, 0}},
                {{0, 3, 0}, {4, 3, 0}, {8, 3, 0}, {12, 3, 7}},
                {{0, 2, 0}, {2, 2, 0}, {4, 2, 0}, {6, 2, 12}, {8, 2, 0}, {10, 2, 0}, {12, 2, 0}, {14, 2, 12}},
                {{0, 3, 0}, {3, 3, 0}, {6, 2, 12}, {8, 3, 0}, {11, 3, 0}, {14, 2, 7}},
                {{0, 8, 0}, {8, 8, 7}},
            };
            for (const SBassStep& s : kBass[style]) {
                // add 7 uses the scale's fifth computed above rather than seven semitones.
                int n = s.add == 7 ? fifth : rootNote + s.add;
                double t = at(bar, s.step);
                sc.bass.push_back({t, bar * barT + (s.step + s.len) * stepT - t, n, s.step == 0 ? 1.0f : 0.85f});
            }
            // Broken chords: up the triad and the octave, then down.
            if (st.arpeggio && (sec > 0 || i >= 4)) {
                static const int kArp[] = {0, 2, 4, 7, 9, 7, 4, 2};
                // With every step eight notes cover the bar twice; with every second step once,
                // one rise and fall.
                const int every = st.busy ? 1 : 2;
                for (int s = 0, k = 0; s < kSteps; s += every, ++k) {
                    int n = DegreeNote(st, chord + kArp[k % 8], st.root + 24);
                    sc.arp.push_back({at(bar, s), every * stepT, n, s % 4 == 0 ? 1.0f : 0.7f});
                }
            }
            // The last bar of each section carries the fill and the first the crash.
            AddDrumBar(sc, st, bar * barT, stepT, b, i == kSectionBars - 1, i == 0, rng);
        }
    }
    return sc;
}

// ---- the synthesiser -----------------------------------------------------

// sin(2 pi p) for a phase p in [0, 1), to a few millionths.
double Sin1(double p)
{
    // Folds the phase into [-0.25, 0.25] using the symmetry of the sine about a quarter turn: 0.3
    // becomes 0.2. The Horner form expands to the Taylor series through z^9/9!, with |z| at most
    // pi/2.
    double x = p < 0.5 ? p : p - 1.0;
    if (x > 0.25)
        x = 0.5 - x;
    else if (x < -0.25)
        x = -0.5 - x;
    const double z = 2 * kPi * x, z2 = z * z;
    return z * (1 - z2 / 6 * (1 - z2 / 20 * (1 - z2 / 42 * (1 - z2 / 72))));
}

// The phase p times n, kept in [0, 1).
double Harm(double p, int n)
{
    double q = p * n;
    // For a non-negative phase, truncation leaves the fractional part.
    return q - static_cast<int>(q);
}

// A decay exp(-rate t) stepped sample by sample.
struct SDecay {
    double v, k;
    // Returns 1 first, then multiplies by exp(-rate / sampleRate) per call, so after one second of
    // samples the value is exp(-rate).
    SDecay(double rate, uint32_t sampleRate) : v(1.0), k(std::exp(-rate / sampleRate)) {}
    double Next()
    {
        double out = v;
        v *= k;
        return out;
    }
};

// MIDI 69 is 440 Hz, twelve notes an octave: 81 gives 880.
double NoteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// A polynomial correction for the samples within one increment dt of the wrap, on either side,
// which smooths the saw's jump from +1 to -1.
double PolyBlep(double t, double dt)
{
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double Saw(double phase, double dt) { return 2.0 * phase - 1.0 - PolyBlep(phase, dt); }

double Square(double phase, double dt)
{
    // A saw minus the same saw half a cycle on gives a square of amplitude 0.5: -0.5 for the first
    // half cycle, +0.5 for the second.
    double p2 = phase + 0.5;
    if (p2 >= 1.0)
        p2 -= 1.0;
    return 0.5 * (Saw(phase, dt) - Saw(p2, dt));
}

// A stereo mix that wraps round: what sounds past the end is heard at the
// start, as it is when the file loops.
class CLoopMix {
public:
    // The buffers share one length; it must be non-zero, since Start takes the time modulo it.
    CLoopMix(size_t frames, uint32_t rate) : rate(rate), L(frames), R(frames), echo(frames) {}
    // The frame of a time, and stepping on round the loop.
    size_t Start(double t) const { return static_cast<size_t>(std::llround(t * rate)) % L.size(); }
    size_t Step(size_t i) const { return i + 1 == L.size() ? 0 : i + 1; }
    // send adds the value to the echo bus as well, for AddEcho.
    void Add(size_t i, double v, double gl, double gr, double send = 0.0)
    {
        L[i] += static_cast<float>(v * gl);
        R[i] += static_cast<float>(v * gr);
        if (send != 0.0)
            echo[i] += static_cast<float>(v * send);
    }
    uint32_t rate;
    std::vector<float> L, R, echo;
};

void Envelope(double t, double held, double attack, double release, double* amp)
{
    // A linear rise over attack, then after held a linear fall to zero over release: attack 0.008,
    // held 0.2, release 0.07 gives 0.5 at t = 0.235.
    double a = t < attack ? t / attack : 1.0;
    if (t > held)
        a *= std::max(0.0, 1.0 - (t - held) / release);
    *amp = a;
}

// The coefficient of a one-pole low-pass at fc.
double LowPassCoef(double fc, uint32_t rate) { return 1.0 - std::exp(-2 * kPi * std::min(fc, 0.45 * rate) / rate); }

void Wrap(double& phase)
{
    // Subtracts one once, which is enough while each increment stays under one.
    if (phase >= 1.0)
        phase -= 1.0;
}

void RenderLead(CLoopMix& mix, const std::vector<SNote>& notes, CMusicComposer::ELead kind, double level, double gl,
                double gr)
{
    using L = CMusicComposer::ELead;
    const double dtS = 1.0 / mix.rate;
    const double attack = kind == L::Flute ? 0.045 : 0.008;
    const double release = kind == L::Pluck ? 0.12 : 0.07;
    const double cutoff = kind == L::Square ? 2600.0 : kind == L::Saw ? 3400.0 : 5000.0;
    const double vibStep = 5.5 * dtS;
    for (const SNote& n : notes) {
        const double hz = NoteHz(n.midi);
        // Notes sound for 90% of their length (at least 30 ms), then release, so consecutive notes
        // are separated.
        const double held = std::max(0.03, n.dur * 0.9);
        const size_t len = static_cast<size_t>((held + release) * mix.rate);
        // Each note starts its own oscillator, filter and vibrato at zero.
        double phase = 0.0, lp = 0.0, vib = 0.0, a = LowPassCoef(cutoff, mix.rate);
        SDecay body(kind == L::Pluck ? 3.0 : 6.0, mix.rate), bright(9.0, mix.rate);
        size_t i = mix.Start(n.t);
        for (size_t k = 0; k < len; ++k, i = mix.Step(i)) {
            const double t = k * dtS;
            double amp;
            Envelope(t, held, attack, release, &amp);
            const double b = body.Next();
            // Only the pluck decays fully; the other leads fall to three quarters of their level.
            const double decay = kind == L::Pluck ? b : 0.75 + 0.25 * b;
            // Vibrato at 5.5 Hz starts after 0.18 s and deepens to 0.4% of the pitch by about 0.51
            // s.
            const double depth = t > 0.18 ? 0.004 * std::min(1.0, (t - 0.18) * 3.0) : 0.0;
            vib += vibStep;
            Wrap(vib);
            const double dt = hz * (1.0 + depth * Sin1(vib)) * dtS;
            phase += dt;
            Wrap(phase);
            double v;
            switch (kind) {
            case L::Square:
                v = Square(phase, dt);
                break;
            case L::Flute:
                v = Sin1(phase) + 0.18 * Sin1(Harm(phase, 2));
                break;
            // Saw and Pluck, and any other kind, use the band-limited saw.
            default:
                v = Saw(phase, dt);
                break;
            }
            const double br = bright.Next();
            if (kind == L::Pluck && k % 16 == 0)
                a = LowPassCoef(700.0 + 4500.0 * br, mix.rate);
            lp += a * (v - lp);
            // Sends 0.3 of the level to the echo bus.
            mix.Add(i, lp * amp * decay * n.vel * level, gl, gr, 0.3 * level);
        }
    }
}

void RenderPads(CLoopMix& mix, const std::vector<SChord>& chords, CMusicComposer::EPad kind, double level)
{
    const double dtS = 1.0 / mix.rate;
    const double attack = 0.18, release = 0.35;
    for (const SChord& c : chords) {
        const size_t len = static_cast<size_t>((c.dur + release) * mix.rate);
        const double a = LowPassCoef(900.0 + 900.0 * c.bright, mix.rate);
        for (int v = 0; v < 3; ++v) {
            const double hz = NoteHz(c.midi[v]);
            // Each voice starts from its own phase offsets so the three notes do not begin in
            // phase.
            double p1 = 0.37 * v, p2 = 0.71 * v, lp1 = 0, lp2 = 0, trem = 0;
            const double d1 = hz * 1.004 * dtS, d2 = hz * 0.996 * dtS, d0 = hz * dtS;
            size_t i = mix.Start(c.t);
            for (size_t k = 0; k < len; ++k, i = mix.Step(i)) {
                const double t = k * dtS;
                double amp;
                Envelope(t, c.dur, attack, release, &amp);
                double s1, s2;
                // Strings: two saws detuned by ±0.4%, one to each side. Otherwise a sine with
                // second and third harmonics and a 5 Hz tremolo, the same on both sides.
                if (kind == CMusicComposer::EPad::Strings) {
                    p1 += d1;
                    p2 += d2;
                    Wrap(p1);
                    Wrap(p2);
                    s1 = Saw(p1, d1);
                    s2 = Saw(p2, d2);
                } else {
                    p1 += d0;
                    Wrap(p1);
                    trem += 5.0 * dtS;
                    Wrap(trem);
                    s1 = (1.0 + 0.15 * Sin1(trem)) * (Sin1(p1) + 0.4 * Sin1(Harm(p1, 2)) + 0.2 * Sin1(Harm(p1, 3)));
                    s2 = s1;
                }
                lp1 += a * (s1 - lp1);
                lp2 += a * (s2 - lp2);
                // Pads write to the channels directly and send nothing to the echo.
                mix.L[i] += static_cast<float>(lp1 * amp * level);
                mix.R[i] += static_cast<float>(lp2 * amp * level);
            }
        }
    }
}

void RenderBass(CLoopMix& mix, const std::vector<SNote>& notes, double level)
{
    const double dtS = 1.0 / mix.rate;
    for (const SNote& n : notes) {
        const double hz = NoteHz(n.midi), dt = hz * dtS;
        const double held = std::max(0.03, n.dur * 0.92), release = 0.03;
        const size_t len = static_cast<size_t>((held + release) * mix.rate);
        double phase = 0, lp = 0, a = 0;
        SDecay filter(14.0, mix.rate), body(4.0, mix.rate);
        size_t i = mix.Start(n.t);
        for (size_t k = 0; k < len; ++k, i = mix.Step(i)) {
            const double t = k * dtS;
            double amp;
            Envelope(t, held, 0.004, release, &amp);
            phase += dt;
            Wrap(phase);
            // The filter coefficient starts at zero but is set on the first sample, since k % 16
            // is 0 there; the cutoff falls from 1360 Hz toward 260 Hz.
            const double v = 0.6 * Saw(phase, dt) + 0.7 * Sin1(phase);
            const double f = filter.Next();
            if (k % 16 == 0)
                a = LowPassCoef(260.0 + 1100.0 * f, mix.rate);
            lp += a * (v - lp);
            // Centred, with no echo send; the body falls from full level to 0.7.
            mix.Add(i, lp * amp * (0.7 + 0.3 * body.Next()) * n.vel * level, 1.0, 1.0);
        }
    }
}

void RenderArp(CLoopMix& mix, const std::vector<SNote>& notes, double level)
{
    const double dtS = 1.0 / mix.rate;
    for (const SNote& n : notes) {
        const double dt = NoteHz(n.midi) * dtS;
        const size_t len = static_cast<size_t>((n.dur + 0.15) * mix.rate);
        double phase = 0;
        SDecay decay(12.0, mix.rate);
        size_t i = mix.Start(n.t);
        for (size_t k = 0; k < len; ++k, i = mix.Step(i)) {
            phase += dt;
            Wrap(phase);
            const double v = Sin1(phase) + 0.3 * Sin1(Harm(phase, 3));
            // A linear rise over 2.5 ms, then a decay of 12 per second; each note rings 0.15 s
            // past its length.
            const double amp = decay.Next() * std::min(1.0, k * dtS * 400.0);
            // Panned right and sent to the echo at 0.45 of the level.
            mix.Add(i, v * amp * n.vel * level, 0.55, 1.0, 0.45 * level);
        }
    }
}

void RenderDrums(CLoopMix& mix, const std::vector<SHit>& hits, double level, uint32_t seed)
{
    // A generator of its own, so the drum noise does not depend on the draws the score made.
    SRng rng{seed * 2654435761u + 77u};
    rng.Next();
    const double dtS = 1.0 / mix.rate;
    for (const SHit& h : hits) {
        // Seconds and decay rates in EHit order: a crash rings 2.2 s and decays at 1.6 per second.
        const double lengths[] = {0.45, 0.3, 0.08, 0.4, 2.2, 0.4, 0.45};
        const double decays[] = {5.0, 13.0, 45.0, 8.0, 1.6, 9.0, 9.0};
        const size_t len = static_cast<size_t>(lengths[h.kind] * mix.rate);
        double phase = 0, x1 = 0, x2 = 0;
        SDecay decay(decays[h.kind], mix.rate), sweep(30.0, mix.rate), tone(18.0, mix.rate), click(400.0, mix.rate);
        size_t i = mix.Start(h.t);
        for (size_t k = 0; k < len; ++k, i = mix.Step(i)) {
            const double d = decay.Next(), sw = sweep.Next();
            double v = 0, gl = 1, gr = 1;
            switch (h.kind) {
            case Kick:
                // Kick pitch starts near 166 Hz and falls toward 46 Hz; the attack lasts 0.5 ms
                // and a noise click decays at 400 per second.
                phase += (46.0 + 120.0 * sw) * dtS;
                Wrap(phase);
                v = 0.8 * (Sin1(phase) * d * std::min(1.0, k * dtS * 2000.0) + 0.25 * rng.Noise() * click.Next());
                break;
            case Snare: {
                phase += 185.0 * dtS;
                Wrap(phase);
                const double n = rng.Noise();
                // A 185 Hz tone under first-difference noise, which tilts the noise toward the
                // highs.
                v = 0.45 * Sin1(phase) * tone.Next() + 0.5 * (n - x1) * d;
                x1 = n;
                gl = 1.0, gr = 0.85;
                break;
            }
            case HatC:
            case HatO:
            case Crash: {
                const double n = rng.Noise();
                const double hp = n - 2 * x1 + x2;  // a second difference: only the hiss
                x2 = x1;
                x1 = n;
                v = 0.22 * hp * d;
                if (h.kind == Crash) {
                    // A second noise gives the cymbal its width.
                    const double other = 0.22 * (rng.Noise() - n) * d;
                    mix.Add(i, v * h.vel * level * 0.5, 1.0, 0.2);
                    mix.Add(i, other * h.vel * level * 0.5, 0.2, 1.0);
                    // The crash has already added both of its noises, so the common Add below is
                    // skipped.
                    continue;
                }
                gl = 0.6, gr = 1.0;
                break;
            }
            case TomHi:
            case TomLo: {
                const double base = h.kind == TomHi ? 170.0 : 110.0;
                // Tom pitch starts 40% above its base and settles at a rate of 18 per second.
                phase += base * (1.0 + 0.4 * tone.Next()) * dtS;
                Wrap(phase);
                v = 0.8 * Sin1(phase) * d;
                gl = h.kind == TomHi ? 0.8 : 1.0, gr = h.kind == TomHi ? 1.0 : 0.8;
                break;
            }
            }
            mix.Add(i, v * h.vel * level, gl, gr);
        }
    }
}

// A ping-pong echo of the send bus at a dotted quaver.  Run twice round the
// loop so that the echoes of the end sound at the start.
void AddEcho(CLoopMix& mix, double bpm)
{
    const size_t n = mix.L.size();
    // A dotted quaver is three sixteenths, 45/bpm seconds: 0.375 s at 120 bpm, 16538 frames at
    // 44100 Hz.
    const size_t d = static_cast<size_t>(std::llround(45.0 / bpm * mix.rate));
    if (d == 0 || d >= n)
        return;
    std::vector<float> eL(n, 0.0f), eR(n, 0.0f);
    const float fb = 0.38f;
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0, j = n - d; i < n; ++i, j = j + 1 == n ? 0 : j + 1) {
            eL[i] = 0.55f * mix.echo[j] + fb * eR[j];
            eR[i] = fb * eL[j];
        }
    for (size_t i = 0; i < n; ++i) {
        mix.L[i] += eL[i];
        mix.R[i] += eR[i];
    }
}

// Removes what is below hearing (DC included), twice round the loop so the
// filter's state at the start is the one the end leaves.
void HighPass(std::vector<float>& x, uint32_t rate)
{
    // A one-pole high-pass at 25 Hz.
    const double rc = 1.0 / (2 * kPi * 25.0), dt = 1.0 / rate, a = rc / (rc + dt);
    // The first pass only warms the state; starting from the last sample makes the first
    // difference span the seam. x must not be empty.
    double y = 0, px = x.back();
    for (float v : x) {
        y = a * (y + v - px);
        px = v;
    }
    px = x.back();
    for (float& v : x) {
        const double in = v;
        y = a * (y + in - px);
        px = in;
        v = static_cast<float>(y);
    }
}

}  // namespace

double CMusicComposer::Seconds(const SStyle& style)
{
    // The same length BuildScore gives the score: sections times eight bars of sixteen steps of
    // 15/bpm seconds.
    return SectionCount(style) * kSectionBars * kSteps * 15.0 / style.bpm;
}

std::vector<int16_t> CMusicComposer::Compose(const SStyle& st, uint32_t seed, uint32_t rate, int channels)
{
    // Any channel count other than 1 gives stereo.
    const int ch = channels == 1 ? 1 : 2;
    const SScore sc = BuildScore(st, seed);
    const size_t frames = static_cast<size_t>(std::llround(sc.seconds * rate));
    CLoopMix mix(frames, rate);
    RenderLead(mix, sc.lead, st.lead, 0.36, 1.0, 0.9);
    // The counter-melody is a flute when the lead is one and a pluck otherwise, quieter and set
    // further left.
    RenderLead(mix, sc.counter, st.lead == ELead::Flute ? ELead::Flute : ELead::Pluck, 0.16, 1.0, 0.6);
    RenderPads(mix, sc.pads, st.pad, st.pad == EPad::Organ ? 0.05 : 0.06);
    RenderBass(mix, sc.bass, 0.30);
    RenderArp(mix, sc.arp, 0.09);
    RenderDrums(mix, sc.drums, st.drums == EDrums::Soft ? 0.45 : 0.6, seed);
    AddEcho(mix, st.bpm);
    if (ch == 1)
        for (size_t i = 0; i < frames; ++i)
            mix.L[i] = 0.5f * (mix.L[i] + mix.R[i]);
    HighPass(mix.L, rate);
    if (ch == 2)
        HighPass(mix.R, rate);
    // Every track at the same loudness, peaks rounded off below full scale.
    double sum = 0;
    for (size_t i = 0; i < frames; ++i)
        sum += ch == 1 ? mix.L[i] * mix.L[i] : 0.5 * (mix.L[i] * mix.L[i] + mix.R[i] * mix.R[i]);
    const double rms = std::sqrt(sum / std::max<size_t>(frames, 1));
    // Scales the mean-square level to an RMS of 0.14: an RMS of 0.07 gives a gain of 2; silence
    // gives a gain of zero.
    const double gain = rms > 1e-9 ? 0.14 / rms : 0.0;
    auto shape = [gain](float v) {
        double x = v * gain, a = std::fabs(x);
        if (a > 0.7)
            a = 0.7 + 0.27 * std::tanh((a - 0.7) / 0.27);
        return static_cast<int16_t>(std::lround(std::copysign(a, x) * 32767.0));
    };
    // The encoded file opens and closes on a few hundredths of a second of
    // silence (the encoder's delay and padding), so the seam is faded over a
    // few milliseconds: a short breath at the loop rather than a click.
    const size_t fade = std::min<size_t>(frames / 2, rate / 200);
    std::vector<int16_t> pcm(frames * static_cast<size_t>(ch));
    for (size_t i = 0; i < frames; ++i) {
        // Distance to the nearer end, so the first and last frames get factor 0 and the fade ramps
        // up over the fade length.
        const size_t edge = std::min(i, frames - 1 - i);
        const float f = edge < fade ? static_cast<float>(edge) / static_cast<float>(fade) : 1.0f;
        // Samples are interleaved: frame i, channel c is at i·ch + c.
        pcm[i * ch] = shape(mix.L[i] * f);
        if (ch == 2)
            pcm[i * ch + 1] = shape(mix.R[i] * f);
    }
    return pcm;
}
