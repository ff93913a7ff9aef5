/*
 * CSoundShaper builds sound effects in one mono buffer of doubles at RATE samples a second. Each
 * layer method (Noise, Swish, Thud, Partial, Bell, Buzz, Voice) adds its signal into [start,
 * start+length), clipped to the buffer, so layers mix by summing. Noise comes from one LCG seeded
 * in the constructor and shared by every layer, so the order of the calls that draw noise changes
 * the result for a given seed. Sine and exponential are computed here by series instead of
 * std::sin and std::exp. Finish soft-limits the buffer, scales it to the requested peak, fades the
 * last 5 ms and converts to 16-bit.
 */
#include "tools/lib/sound/CSoundShaper.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kLn2 = 0.69314718055994530942;

// sin(2 pi p), by symmetry onto a quarter turn and a Taylor series there.
double SinTurns(double p)
{
    // The phase is first reduced to [0,1), then to [-0.5,0.5). It is then folded into [-0.25,0.25]
    // by sin(½-p)=sin(p); for example, 0.3 becomes 0.2.
    p -= std::floor(p);
    if (p >= 0.5)
        p -= 1.0;
    if (p > 0.25)
        p = 0.5 - p;
    else if (p < -0.25)
        p = -0.5 - p;
    const double x = 2.0 * kPi * p, x2 = x * x;
    double term = x, sum = x;
    // Six terms after x reach x^13, which suffices for |x| ≤ π/2.
    for (int k = 1; k <= 6; ++k) {
        term = -term * x2 / static_cast<double>((2 * k) * (2 * k + 1));
        sum += term;
    }
    return sum;
}

// Cosine is sine a quarter turn later.
double CosTurns(double p) { return SinTurns(p + 0.25); }

// e^x: 2^n times a Taylor series of the rest (|rest| <= ln 2 / 2).
double Exp(double x)
{
    // Very negative x returns 0 directly instead of going through ldexp with a huge negative
    // exponent.
    if (x < -700.0)
        return 0.0;
    // n is x/ln2 rounded to nearest. For x = -1, n is -1 and r is about -0.307, so the result is
    // sum·2^-1.
    const double n = std::floor(x / kLn2 + 0.5);
    const double r = x - n * kLn2;
    double term = 1.0, sum = 1.0;
    for (int k = 1; k <= 14; ++k) {
        term = term * r / static_cast<double>(k);
        sum += term;
    }
    return std::ldexp(sum, static_cast<int>(n));
}

// A band-pass biquad (peak gain 1 at its centre).
struct SBand {
    double b0 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    void Tune(double hz, double width)
    {
        // The centre is kept between 20 Hz and 0.45·RATE so the filter stays stable.
        hz = std::clamp(hz, 20.0, 0.45 * CSoundShaper::RATE);
        // Q is centre over bandwidth, at least 0.3; 1000 Hz with width 200 gives Q 5.
        const double q = std::max(0.3, hz / std::max(width, 1.0));
        const double w = hz / CSoundShaper::RATE;  // turns a sample
        // w is in turns per sample. This band-pass form has b1 = 0, so only b0 and b2 are stored.
        const double alpha = SinTurns(w) / (2.0 * q);
        const double a0 = 1.0 + alpha;
        b0 = alpha / a0;
        b2 = -alpha / a0;
        a1 = -2.0 * CosTurns(w) / a0;
        a2 = (1.0 - alpha) / a0;
    }
    double Run(double x)
    {
        const double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// Filtered white noise loses level with its band; this brings a band of
// any width back to about the level of a wide one.
double BandGain(double width) { return std::min(6.0, std::sqrt(CSoundShaper::RATE / (4.0 * std::max(width, 1.0)))); }

struct SVowel {
    char name;
    double f[3];
};
// The first three formant frequencies of each vowel, in Hz.
constexpr SVowel kVowels[] = {
    {'a', {730, 1090, 2440}}, {'e', {530, 1840, 2480}}, {'i', {300, 2200, 3000}},
    {'o', {570, 840, 2410}},  {'u', {320, 870, 2240}},
};

const SVowel& VowelOf(char c)
{
    for (const SVowel& v : kVowels)
        if (v.name == c)
            return v;
    // An unknown letter falls back to 'a'.
    return kVowels[0];
}

}  // namespace

CSoundShaper::CSoundShaper(double seconds, uint32_t seed)
    : m_x(static_cast<size_t>(std::max(0.0, seconds) * RATE), 0.0), m_nNoise(seed * 2654435761u + 0x9E3779B9u)
{
}

// The last 8 ms of a layer ending at sample b fade out, so that it ends
// without a click.
double CSoundShaper::Tail(int i, int b)
{
    // RATE/125 samples is 8 ms; at sample b-1 the factor is 1/kTail.
    constexpr int kTail = RATE / 125;
    return b - i < kTail ? static_cast<double>(b - i) / kTail : 1.0;
}

double CSoundShaper::NextNoise()
{
    // Only the top 24 bits are used; they are mapped onto [-1, 1).
    m_nNoise = m_nNoise * 1664525u + 1013904223u;
    return static_cast<double>(m_nNoise >> 8) * (2.0 / 16777216.0) - 1.0;
}

int CSoundShaper::Index(double seconds) const
{
    // Times past either end clamp to the buffer, so layers that overrun are cut, not written out
    // of bounds.
    return static_cast<int>(std::clamp(seconds * RATE, 0.0, static_cast<double>(m_x.size())));
}

void CSoundShaper::Noise(double start, double length, double gain, double hz, double width, double attack, double decay)
{
    SBand band;
    band.Tune(hz, width);
    const int a = Index(start), b = Index(start + length);
    // The per-sample factor makes env fall to 1/e after decay seconds. The 1e-4 floor avoids
    // dividing by zero.
    const double fall = Exp(-1.0 / (std::max(decay, 1e-4) * RATE));
    const double rise = std::max(attack, 1e-4) * RATE;
    double env = 1.0;
    gain *= BandGain(width);
    for (int i = a; i < b; ++i) {
        const double k = i - a;
        const double up = k < rise ? k / rise : 1.0;
        m_x[static_cast<size_t>(i)] += gain * up * env * band.Run(NextNoise());
        // The decay starts only once the linear attack is done.
        if (k >= rise)
            env *= fall;
    }
}

void CSoundShaper::Swish(double start, double length, double gain, double hz0, double hzMid, double hz1, double flutter)
{
    SBand band;
    const int a = Index(start), b = Index(start + length);
    const double n = std::max(1, b - a);
    for (int i = a; i < b; ++i) {
        const double t = (i - a) / n;  // 0..1 through the swish
        // The filter is retuned every 32 samples. Because the same SBand is reused, its history
        // carries across retunes without a jump.
        if ((i - a) % 32 == 0) {
            // The centre moves linearly from hz0 to hzMid over the first half, then from hzMid to
            // hz1.
            const double hz = t < 0.5 ? hz0 + (hzMid - hz0) * (t * 2.0) : hzMid + (hz1 - hzMid) * ((t - 0.5) * 2.0);
            band.Tune(hz, hz * 0.6);
        }
        // Swells to its loudest a little before the middle, then dies away.
        const double env = t < 0.4 ? t / 0.4 : (1.0 - t) / 0.6;
        double beat = 1.0;
        if (flutter > 0)
            beat = 0.55 + 0.45 * SinTurns(flutter * (i - a) / RATE);
        m_x[static_cast<size_t>(i)] += gain * env * env * beat * 2.2 * band.Run(NextNoise());
    }
}

void CSoundShaper::Thud(double start, double length, double gain, double hz0, double hz1, double decay)
{
    const int a = Index(start), b = Index(start + length);
    const double n = std::max(1, b - a);
    const double fall = Exp(-1.0 / (std::max(decay, 1e-4) * RATE));
    double env = 1.0, phase = 0.0;
    for (int i = a; i < b; ++i) {
        const double t = (i - a) / n;
        // Phase is accumulated, not derived from time, so the falling pitch has no
        // discontinuities.
        const double hz = hz0 + (hz1 - hz0) * t;
        const double onset = i - a < 40 ? (i - a) / 40.0 : 1.0;  // no click
        m_x[static_cast<size_t>(i)] += gain * onset * Tail(i, b) * env * SinTurns(phase);
        phase += hz / RATE;
        env *= fall;
    }
}

void CSoundShaper::Partial(double start, double length, double gain, double hz, double decay)
{
    // Stopping here leaves the buffer untouched, so Bell can call this for upper partials safely.
    if (hz >= 0.45 * RATE)
        return;  // above what the rate can carry: it would fold back as a false tone
    const int a = Index(start), b = Index(start + length);
    const double fall = Exp(-1.0 / (std::max(decay, 1e-4) * RATE));
    double env = 1.0;
    for (int i = a; i < b; ++i) {
        const double onset = i - a < 20 ? (i - a) / 20.0 : 1.0;
        m_x[static_cast<size_t>(i)] += gain * onset * Tail(i, b) * env * SinTurns(hz * (i - a) / RATE);
        env *= fall;
    }
}

void CSoundShaper::Bell(double start, double length, double gain, double hz, double decay)
{
    Partial(start, length, gain, hz, decay);
    // The upper partials at 2.76× and 5.4× are not whole multiples, and they decay faster, which
    // gives the bell colour.
    Partial(start, length, gain * 0.45, hz * 2.76, decay * 0.6);
    Partial(start, length, gain * 0.25, hz * 5.4, decay * 0.35);
}

void CSoundShaper::Buzz(double start, double length, double gain, double hz)
{
    const int a = Index(start), b = Index(start + length);
    const double n = std::max(1, b - a);
    for (int i = a; i < b; ++i) {
        const double t = (i - a) / n;
        // The level rises over the first 5%, holds, and falls over the last 15%.
        const double env = t < 0.05 ? t / 0.05 : t > 0.85 ? (1.0 - t) / 0.15 : 1.0;
        double v = 0;
        // Odd harmonics 1 to 9 at 1/k sum to a rounded square wave.
        for (int k = 1; k <= 9; k += 2)
            v += SinTurns(k * hz * (i - a) / RATE) / k;
        m_x[static_cast<size_t>(i)] += gain * env * v;
    }
}

void CSoundShaper::Voice(double start, double length, double gain, double f0a, double f0b, double f0c, char vowelFrom,
                         char vowelTo, double breath)
{
    const SVowel& v0 = VowelOf(vowelFrom);
    const SVowel& v1 = VowelOf(vowelTo);
    SBand formant[3], air[2][2];
    static constexpr double kWidth[3] = {90, 110, 160};
    static constexpr double kLevel[3] = {1.0, 0.9, 0.6};
    const int a = Index(start), b = Index(start + length);
    const double n = std::max(1, b - a);
    double phase = 0.0;
    for (int i = a; i < b; ++i) {
        const double t = (i - a) / n;
        // Every 64 samples the formants and breath bands are retuned, each sliding linearly from
        // vowelFrom to vowelTo.
        if ((i - a) % 64 == 0) {
            for (int k = 0; k < 3; ++k)
                formant[k].Tune(v0.f[k] + (v1.f[k] - v0.f[k]) * t, kWidth[k]);
            for (SBand& f : air[0])
                f.Tune(v0.f[1] + (v1.f[1] - v0.f[1]) * t, 400);
            for (SBand& f : air[1])
                f.Tune(v0.f[2] + (v1.f[2] - v0.f[2]) * t, 600);
        }
        const double f0 = t < 0.5 ? f0a + (f0b - f0a) * (t * 2.0) : f0b + (f0c - f0b) * ((t - 0.5) * 2.0);
        // The glottal pulse: harmonics falling off with their number, up to
        // about 4 kHz.
        double src = 0;
        // For example, f0 = 200 Hz gives 20 harmonics; any f0 above 4000 Hz still gives one.
        const int harmonics = std::max(1, static_cast<int>(4000.0 / f0));
        for (int k = 1; k <= harmonics; ++k)
            src += SinTurns(k * phase) / (k * 0.8 + 0.2 * k * k / 4.0);
        phase += f0 / RATE;
        // Dropping whole turns leaves SinTurns(k·phase) unchanged for integer k while keeping
        // precision.
        if (phase > 1000.0)
            phase -= 1000.0;
        const double noise = NextNoise();
        double out = 0;
        for (int k = 0; k < 3; ++k)
            out += kLevel[k] * formant[k].Run(src);
        // Breath through the upper formants, each filtered twice so that it
        // stays in their bands.
        out += breath * 1.5 * (air[0][1].Run(air[0][0].Run(noise)) + 0.6 * air[1][1].Run(air[1][0].Run(noise)));
        // Onset, held, and a falling away over the last third.
        const double env = t < 0.06 ? t / 0.06 : t > 0.66 ? (1.0 - t) / 0.34 : 1.0;
        m_x[static_cast<size_t>(i)] += gain * 4.0 * env * out;
    }
}

std::vector<int16_t> CSoundShaper::Finish(double peak, double drive, double seconds) const
{
    // Asking for fewer seconds than the buffer holds truncates the output; asking for more is
    // clamped to the buffer.
    std::vector<double> y(static_cast<size_t>(Index(seconds)));
    double top = 0;
    for (size_t i = 0; i < y.size(); ++i) {
        // A soft limit: close to x for small x, rounding off toward 1.
        double v = m_x[i];
        if (drive > 0) {
            v = std::clamp(v * drive, -3.0, 3.0);
            // With v within ±3, this curve maps 3 to exactly 1 and stays near v for small v.
            v = v * (27.0 + v * v) / (27.0 + 9.0 * v * v);
        }
        y[i] = v;
        top = std::max(top, std::fabs(v));
    }
    // A silent buffer gives scale 0, so the output is all zeros.
    const double scale = top > 0 ? peak * 32767.0 / top : 0.0;
    // RATE/200 samples is 5 ms, or the whole sound if that is shorter.
    const size_t fade = std::min<size_t>(y.size(), RATE / 200);
    std::vector<int16_t> out(y.size());
    for (size_t i = 0; i < y.size(); ++i) {
        double v = y[i] * scale;
        // The last fade samples are scaled from fade/(fade+1) down to 1/(fade+1).
        if (i + fade >= y.size())
            v *= static_cast<double>(y.size() - i) / static_cast<double>(fade + 1);
        // Samples are rounded half up and clamped symmetrically to ±32767.
        out[i] = static_cast<int16_t>(std::clamp(std::floor(v + 0.5), -32767.0, 32767.0));
    }
    return out;
}
