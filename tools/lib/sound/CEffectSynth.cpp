/*
 * Builds the game's sound-effect files from scratch. Each effect id is mapped to a kind through a
 * fixed table. Shape lays that kind's layers (noise bursts, partials, thuds, bells, voices) onto a
 * CSoundShaper and has it finish the samples at one shared peak. Pcm16 and MakeSss then wrap those
 * samples behind a 44-byte header. MakeWav writes the same format block inside the standard RIFF
 * WAVE layout instead. Every multi-byte field goes through Put16 and Put32, so each header is
 * little-endian whatever the host.
 */
#include "tools/lib/sound/CEffectSynth.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "tools/lib/sound/CSoundShaper.h"

namespace {
// Stores the low 16 bits of x, low byte first; higher bits are dropped, so wider values must be
// split by the caller.
void Put16(std::vector<uint8_t>& v, size_t at, uint32_t x)
{
    v[at] = static_cast<uint8_t>(x);
    v[at + 1] = static_cast<uint8_t>(x >> 8);
}
// Low half at `at`, high half at `at + 2`: 44100 gives the bytes 44 AC 00 00.
void Put32(std::vector<uint8_t>& v, size_t at, uint32_t x)
{
    Put16(v, at, x & 0xFFFF);
    Put16(v, at + 2, x >> 16);
}
// Fills the 16-byte format block both containers share: format code 1, channel count, rate, bytes
// per second, bytes per frame and bits. Mono 16-bit at 22050 Hz gives align 2 and 44100 bytes per
// second; bits that are not a multiple of 8 are rounded down by the division.
void PutFormat(std::vector<uint8_t>& v, size_t at, uint16_t channels, uint32_t rate, uint16_t bits)
{
    uint16_t align = static_cast<uint16_t>(channels * (bits / 8));
    Put16(v, at, 1);
    Put16(v, at + 2, channels);
    Put32(v, at + 4, rate);
    Put32(v, at + 8, rate * align);
    Put16(v, at + 12, align);
    Put16(v, at + 14, bits);
}
}  // namespace

std::vector<uint8_t> CEffectSynth::MakeSss(uint16_t channels, uint32_t rate, uint16_t bits,
                                           const std::vector<uint8_t>& data)
{
    // The zero fill matters: bytes 8 to 11 and 30 to 43 are never written and must stay zero.
    std::vector<uint8_t> f(44 + data.size(), 0);
    Put32(f, 0, 0x57415645);
    // The size field counts only the sample data, not the header.
    Put32(f, 4, static_cast<uint32_t>(data.size()));
    PutFormat(f, 12, channels, rate, bits);
    Put16(f, 28, 0);
    // The copy is skipped when there is no data, since data() of an empty vector need not point at
    // usable memory.
    if (!data.empty())
        std::memcpy(f.data() + 44, data.data(), data.size());
    return f;
}

std::vector<uint8_t> CEffectSynth::MakeWav(uint16_t channels, uint32_t rate, uint16_t bits,
                                           const std::vector<uint8_t>& data)
{
    std::vector<uint8_t> f(44 + data.size(), 0);
    std::memcpy(f.data(), "RIFF", 4);
    // The RIFF size leaves out the first eight bytes: the 36 remaining header bytes plus the data.
    Put32(f, 4, static_cast<uint32_t>(36 + data.size()));
    std::memcpy(f.data() + 8, "WAVEfmt ", 8);
    // The "fmt " chunk length matches the 16-byte block PutFormat writes at offset 20.
    Put32(f, 16, 16);
    PutFormat(f, 20, channels, rate, bits);
    std::memcpy(f.data() + 36, "data", 4);
    Put32(f, 40, static_cast<uint32_t>(data.size()));
    if (!data.empty())
        std::memcpy(f.data() + 44, data.data(), data.size());
    return f;
}

std::vector<uint8_t> CEffectSynth::Pcm16(const std::vector<int16_t>& samples)
{
    std::vector<uint8_t> b(samples.size() * 2);
    for (size_t i = 0; i < samples.size(); ++i)
        Put16(b, 2 * i, static_cast<uint16_t>(samples[i]));
    return b;
}

namespace {

using K = CEffectSynth::EKind;

// The kind of each effect id 1..58, from what the game plays it for.
constexpr K kKinds[59] = {
    K::KIND_UI,     K::KIND_WHOOSH, K::KIND_UI,    K::KIND_VOICE,  K::KIND_PUNCH,  K::KIND_VOICE,  // 1-5
    K::KIND_VOICE,  K::KIND_VOICE,  K::KIND_VOICE, K::KIND_VOICE,  K::KIND_WHOOSH,                 // 6-10
    K::KIND_WHOOSH, K::KIND_VOICE,  K::KIND_PUNCH, K::KIND_VOICE,  K::KIND_VOICE,                  // 11-15
    K::KIND_VOICE,  K::KIND_VOICE,  K::KIND_VOICE, K::KIND_SWISH,  K::KIND_WHOOSH,                 // 16-20
    K::KIND_SWISH,  K::KIND_SLASH,  K::KIND_CLUB,  K::KIND_PUNCH,  K::KIND_PUNCH,                  // 21-25
    K::KIND_HEAVY,  K::KIND_HEAVY,  K::KIND_VOICE, K::KIND_VOICE,  K::KIND_VOICE,                  // 26-30
    K::KIND_VOICE,  K::KIND_VOICE,  K::KIND_STEP,  K::KIND_WHOOSH, K::KIND_STEP,                   // 31-35
    K::KIND_STEP,   K::KIND_VOICE,  K::KIND_VOICE, K::KIND_VOICE,  K::KIND_METAL,                  // 36-40
    K::KIND_VOICE,  K::KIND_VOICE,  K::KIND_VOICE, K::KIND_VOICE,  K::KIND_PUNCH,                  // 41-45
    K::KIND_UI,     K::KIND_UI,     K::KIND_UI,    K::KIND_JINGLE, K::KIND_CHIME,                  // 46-50
    K::KIND_UI,     K::KIND_JINGLE, K::KIND_VOICE, K::KIND_CHIME,  K::KIND_WOOD,                   // 51-55
    K::KIND_CHIME,  K::KIND_VOICE,  K::KIND_VOICE,                                                 // 56-58
};

// The shouts, grunts and cries: the heroes (Brask low, Velmaron higher),
// the bosses (lower and rougher), a judo thug, the game over.
struct SCry {
    // Each KIND_VOICE id in kKinds has exactly one entry in kCries, which Shape finds by a linear
    // search on this field.
    int id;
    // A length in seconds and three frequencies in Hz, passed in this order to CSoundShaper::Voice
    // with the two vowels and the breath amount.
    double length, f0a, f0b, f0c;
    char from, to;
    double breath;
};
// Ids 5 and 14 share one shape (about 0.6 s, 'a' to 'o', breath 0.15) a register apart: 170 to 75
// Hz against 220 to 100 Hz.
constexpr SCry kCries[] = {
    {3, 0.18, 150, 140, 115, 'a', 'a', 0.08},  {5, 0.62, 170, 130, 75, 'a', 'o', 0.15},
    {6, 0.36, 130, 170, 185, 'a', 'a', 0.10},  {7, 0.22, 170, 160, 135, 'e', 'a', 0.10},
    {8, 0.26, 130, 175, 150, 'o', 'a', 0.10},  {9, 0.32, 140, 200, 150, 'e', 'a', 0.06},
    {12, 0.18, 195, 180, 150, 'a', 'e', 0.08}, {14, 0.60, 220, 170, 100, 'a', 'o', 0.15},
    {15, 0.36, 170, 220, 240, 'a', 'i', 0.10}, {16, 0.22, 220, 205, 175, 'i', 'a', 0.10},
    {17, 0.26, 170, 230, 195, 'o', 'e', 0.10}, {18, 0.32, 185, 260, 200, 'e', 'a', 0.06},
    {28, 0.22, 95, 90, 75, 'o', 'u', 0.25},    {29, 0.22, 110, 100, 85, 'a', 'o', 0.20},
    {30, 0.22, 125, 115, 95, 'u', 'o', 0.20},  {31, 0.70, 100, 80, 55, 'a', 'o', 0.25},
    {32, 0.70, 115, 90, 60, 'o', 'u', 0.25},   {37, 0.30, 100, 135, 120, 'o', 'a', 0.15},
    {38, 0.30, 115, 150, 130, 'a', 'a', 0.15}, {39, 0.30, 105, 140, 125, 'e', 'a', 0.15},
    {41, 0.30, 95, 130, 115, 'u', 'a', 0.15},  {42, 0.30, 120, 160, 140, 'a', 'e', 0.15},
    {43, 0.30, 110, 145, 120, 'o', 'e', 0.15}, {44, 0.50, 140, 110, 70, 'a', 'u', 0.20},
    {53, 0.80, 130, 110, 70, 'a', 'o', 0.12},  {57, 0.16, 150, 140, 115, 'u', 'o', 0.25},
    {58, 0.16, 160, 150, 120, 'o', 'a', 0.25},
};

// A blow landing: a noise crack, the smack of the contact and a falling thud
// (which swells in over a few milliseconds, under the crack).
void Blow(CSoundShaper& s, double smackHz, double thudFrom, double thudTo, double thudDecay, double length)
{
    // The crack is a very short noise burst fixed at 6000 Hz, whatever arguments the blow is
    // given.
    s.Noise(0, 0.02, 2.2, 6000, 6000, 0.0003, 0.006);
    // The smack's band rises from smackHz to 1.4 times it: 2400 Hz gives 2400 to 3360 Hz.
    s.Noise(0, 0.08, 1.6, smackHz, smackHz * 1.4, 0.0005, 0.025);
    // Starting 2 ms in lets the crack lead before the thud arrives.
    s.Thud(0.002, length, 0.6, thudFrom, thudTo, thudDecay);
}

// Every effect peaks at 0.6 of full scale (4.4 dB under it): room for the
// rate converter's overshoot, and for the music and the other sounds of the
// same moment, which add to it in the mix.  The loudness of the blows comes
// from their drive, not from their peak.
constexpr double kPeak = 0.6;

std::vector<int16_t> Shape(int id)
{
    // Shape is only reached through EffectSamples, which has already clamped the id, so the kind
    // always comes from the table.
    const K kind = CEffectSynth::KindOf(id);
    CSoundShaper s(0.9, static_cast<uint32_t>(id));
    // Defaults for the kinds that don't set them: PUNCH, HEAVY, CLUB and WOOD keep drive 2.5.
    // Every case sets its own length, since each whoosh and voice id has a table entry.
    double length = 0.3, drive = 2.5;
    switch (kind) {
    case K::KIND_PUNCH: {
        // Id 4 uses 2200 Hz, 13 uses 2600 and 25 uses 1800; 24 and 45 take 2400. Id 25 thuds 120
        // to 48 Hz with decay 0.05 over 0.2 s, and id 13 thuds 160 to 64 Hz.
        const double smack = id == 4 ? 2200 : id == 13 ? 2600 : id == 25 ? 1800 : 2400;
        const double from = id == 25 ? 120 : id == 13 ? 160 : 150;
        Blow(s, smack, from, from * 0.4, id == 25 ? 0.05 : 0.035, id == 25 ? 0.2 : 0.16);
        length = 0.22;
        if (id == 45) {  // a judo thug's blow comes with his grunt
            // Starting 30 ms in lets the blow's crack be heard first.
            s.Voice(0.03, 0.18, 0.6, 135, 125, 105, 'u', 'o', 0.2);
            length = 0.24;
        }
        break;
    }
    case K::KIND_HEAVY: {
        // Id 27 falls from 85 to 32.3 Hz and id 26 from 100 to 38 Hz, both over 0.32 s.
        const double from = id == 27 ? 85 : 100;
        Blow(s, 1400, from, from * 0.38, 0.08, 0.32);
        s.Noise(0, 0.22, 0.5, 180, 200, 0.001, 0.07);  // the body hitting the ground
        length = 0.36;
        break;
    }
    case K::KIND_CLUB:
        // The crack is followed by three partials at 520, 1180 and 1930 Hz, each decaying faster
        // going up, which give the knock its pitch.
        s.Noise(0, 0.015, 2.0, 3500, 4000, 0.0002, 0.005);
        s.Partial(0, 0.15, 0.8, 520, 0.035);
        s.Partial(0, 0.15, 0.7, 1180, 0.025);
        s.Partial(0, 0.15, 0.5, 1930, 0.018);
        s.Thud(0.002, 0.18, 0.5, 120, 55, 0.04);
        length = 0.22;
        break;
    case K::KIND_SLASH:
        // Drive here is 1.4 against the default 2.5, and the three edge partials ring for 0.3 s,
        // well past the 0.09 s hiss.
        s.Noise(0, 0.09, 0.8, 6000, 5000, 0.005, 0.04);
        s.Partial(0.005, 0.3, 0.35, 2900, 0.12);
        s.Partial(0.005, 0.3, 0.3, 4400, 0.09);
        s.Partial(0.005, 0.3, 0.2, 6300, 0.06);
        s.Thud(0, 0.1, 0.5, 140, 70, 0.03);
        length = 0.32;
        drive = 1.4;
        break;
    case K::KIND_SWISH:
        if (id == 21) {
            // Only id 21 passes the extra final argument 28; id 19 takes the shorter plain sweep.
            s.Swish(0, 0.35, 1.0, 2500, 5500, 3500, 28);  // the fan spins as it flies
            length = 0.36;
        } else {
            s.Swish(0, 0.18, 1.0, 2000, 6500, 3000);
            length = 0.2;
        }
        drive = 1.8;
        break;
    case K::KIND_WHOOSH: {
        struct {
            int id;
            double length, a, mid, b, gain;
        } const kWhooshes[] = {{1, 0.16, 500, 1600, 700, 1.0},
                               {10, 0.15, 600, 1900, 800, 1.0},
                               {11, 0.2, 450, 1300, 600, 1.0},
                               {20, 0.24, 300, 1000, 400, 1.0},
                               {34, 0.14, 400, 1200, 900, 0.8}};
        // Ids are unique in the table, so at most one row matches. The length adds 20 ms past the
        // sweep.
        for (const auto& w : kWhooshes)
            if (w.id == id) {
                s.Swish(0, w.length, w.gain, w.a, w.mid, w.b);
                length = w.length + 0.02;
            }
        drive = 1.8;
        break;
    }
    case K::KIND_STEP:
        if (id == 35) {  // landing
            // Id 35 is a single thud with a short scrape; ids 33 and 36 get two noise steps 70 ms
            // apart over a light thud.
            s.Thud(0, 0.18, 1.0, 95, 45, 0.05);
            s.Noise(0, 0.05, 0.6, 600, 900, 0.001, 0.015);
            length = 0.2;
        } else {  // a dash's first steps
            s.Noise(0, 0.08, 0.8, 700, 1200, 0.002, 0.02);
            s.Noise(0.07, 0.08, 0.6, 800, 1200, 0.002, 0.02);
            s.Thud(0, 0.08, 0.5, 110, 70, 0.02);
            length = 0.16;
        }
        drive = 1.8;
        break;
    case K::KIND_METAL: {
        s.Noise(0, 0.006, 0.9, 4000, 5000, 0.0002, 0.002);
        // Each row is a frequency in Hz and a decay, and the gains fall 0.7, 0.6, 0.5, 0.4, 0.3 up
        // the modes. Drive 0 is shared with the other tonal kinds: chime, UI and jingle.
        static constexpr double kModes[5][2] = {{620, 0.25}, {1043, 0.2}, {1781, 0.15}, {2630, 0.1}, {3890, 0.07}};
        for (int k = 0; k < 5; ++k)
            s.Partial(0, 0.6, 0.7 - 0.1 * k, kModes[k][0], kModes[k][1]);
        length = 0.6;
        drive = 0;
        break;
    }
    case K::KIND_WOOD: {
        static constexpr double kCracks[] = {0, 0.022, 0.05, 0.085, 0.13, 0.18};
        for (int k = 0; k < 6; ++k) {
            const double t = kCracks[k];
            // Six cracks at irregular times, with the modular terms spreading the pitches without
            // randomness. Crack bands start at 2000, 3000, 4000, 2500, 3500 and 2000 Hz, partials
            // run 700, 873, 1046, 1219, 1392 and 1565 Hz, and noise gain falls from 2.2 to 1.2.
            s.Noise(t, 0.015, 2.2 - 0.2 * k, 2000 + 500 * ((k * 37) % 5), 3000, 0.0002, 0.005);
            s.Partial(t, 0.08, 0.5, 700 + (k * 173) % 1300, 0.02);
        }
        s.Thud(0.002, 0.2, 0.45, 110, 50, 0.05);
        s.Noise(0.1, 0.25, 0.4, 1500, 2000, 0.01, 0.08);  // splinters settling
        length = 0.45;
        break;
    }
    case K::KIND_CHIME:
        if (id == 56) {  // picked up: two notes up
            s.Bell(0, 0.5, 0.8, 1568, 0.25);
            s.Bell(0.07, 0.55, 0.8, 2093, 0.3);
            length = 0.62;
        } else if (id == 54) {  // a treasure: a sparkle of four
            static constexpr double kNotes[] = {1319, 1568, 2093, 2637};
            for (int k = 0; k < 4; ++k)
                s.Bell(0.06 * k, 0.5, 0.7, kNotes[k], 0.22);
            length = 0.7;
        } else {  // the loading screen
            // Id 50 reaches this branch: three bells 100 ms apart, each decaying over 0.4 s.
            s.Bell(0, 0.8, 0.6, 880, 0.4);
            s.Bell(0.1, 0.7, 0.5, 1109, 0.4);
            s.Bell(0.2, 0.6, 0.5, 1319, 0.4);
            length = 0.8;
        }
        drive = 0;
        break;
    case K::KIND_VOICE:
        for (const SCry& c : kCries)
            if (c.id == id) {
                s.Voice(0, c.length, 1.0, c.f0a, c.f0b, c.f0c, c.from, c.to, c.breath);
                length = c.length;
            }
        drive = 1.3;
        break;
    case K::KIND_UI:
        // Id 2 is also KIND_UI and falls through to the last branch, the three-note confirmation.
        if (id == 46) {  // a cursor step
            s.Partial(0, 0.03, 0.8, 1760, 0.008);
            s.Noise(0, 0.004, 0.4, 3000, 3000, 0.0002, 0.001);
            length = 0.04;
        } else if (id == 47) {  // an entry made
            s.Bell(0, 0.12, 0.7, 988, 0.05);
            s.Bell(0.06, 0.18, 0.7, 1319, 0.07);
            length = 0.25;
        } else if (id == 48) {  // a page turned: a wood block
            s.Partial(0, 0.06, 0.8, 1200, 0.015);
            s.Partial(0, 0.06, 0.4, 2400, 0.01);
            length = 0.07;
        } else if (id == 51) {  // refused
            s.Buzz(0, 0.22, 0.6, 140);
            length = 0.23;
        } else {  // confirmed
            static constexpr double kNotes[] = {660, 880, 1320};
            for (int k = 0; k < 3; ++k)
                s.Bell(0.05 * k, 0.15, 0.6, kNotes[k], 0.08);
            length = 0.26;
        }
        drive = 0;
        break;
    case K::KIND_JINGLE:
        // Three bells 90 ms apart climb the chord, then at 0.3 s three higher bells ring together.
        // Id 52 takes the other branch.
        if (id == 49) {  // a stage cleared: up the chord, then all of it
            static constexpr double kNotes[] = {523, 659, 784};
            for (int k = 0; k < 3; ++k)
                s.Bell(0.09 * k, 0.3, 0.6, kNotes[k], 0.15);
            for (double hz : {1047.0, 784.0, 659.0})
                s.Bell(0.3, 0.55, 0.5, hz, 0.35);
            length = 0.86;
        } else {  // the game over: down, slow
            static constexpr double kNotes[] = {392, 330, 262};
            for (int k = 0; k < 3; ++k) {
                // Each note carries its octave at gain 0.25, and the notes start 150 ms apart.
                s.Partial(0.15 * k, 0.55, 0.7, kNotes[k], 0.3);
                s.Partial(0.15 * k, 0.55, 0.25, kNotes[k] * 2, 0.2);
            }
            length = 0.86;
        }
        drive = 0;
        break;
    }
    // The chosen length is the target duration handed to Finish with the shared peak and the
    // kind's drive.
    return s.Finish(kPeak, drive, length);
}

}  // namespace

// Index 0 of kKinds is never read, and ids outside 1..58 report KIND_UI.
CEffectSynth::EKind CEffectSynth::KindOf(int id) { return id >= 1 && id <= 58 ? kKinds[id] : KIND_UI; }

// Out-of-range ids are clamped rather than refused: 0 and below sound as id 1, above 58 as id 58.
// KindOf(0) still reports KIND_UI, though id 1 is a whoosh.
std::vector<int16_t> CEffectSynth::EffectSamples(int id) { return Shape(std::clamp(id, 1, 58)); }

// Mono, 22050 Hz, 16-bit: the header MakeSss writes must describe the samples Shape produced.
std::vector<uint8_t> CEffectSynth::MakeEffect(int id) { return MakeSss(1, 22050, 16, Pcm16(EffectSamples(id))); }
