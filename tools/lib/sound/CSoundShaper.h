#pragma once
// Builds a short sound out of a few layers, the way a sound designer
// stacks them: noise bursts through band filters (the crack of a blow, the
// hiss of a blade, a swish through the air), falling sine thuds (the body
// of a punch or a fall), struck partials (wood, metal, bells) and a voice
// (a pulse train through three formant resonators).  Layers add into one
// mono track, which Finish() drives into a soft limit and scales to a peak.
//
// Every number comes from + - * / in a fixed order, with our own sine and
// exponential, so the samples are the same whichever compiler built the
// tool.
#include <cstdint>
#include <vector>

class CSoundShaper {
public:
    static constexpr int RATE = 22050;

    // A silent track of `seconds`; `seed` starts its noise.
    CSoundShaper(double seconds, uint32_t seed);

    // Noise from `start` (s) for `length` (s), band-passed around `hz` with
    // a bandwidth of `width` Hz; rises over `attack` s, then falls by e
    // every `decay` s.
    void Noise(double start, double length, double gain, double hz, double width, double attack, double decay);
    // Noise whose band moves from `hz0` through `hzMid` (at the middle) to
    // `hz1`, swelling to its middle and fading out: something passing
    // through the air.  `flutter` (Hz) beats it, as a spinning blade does.
    void Swish(double start, double length, double gain, double hz0, double hzMid, double hz1, double flutter = 0);
    // A sine falling from `hz0` to `hz1` over `length`, falling by e every
    // `decay` s: the low thud of a body being struck or landing.
    void Thud(double start, double length, double gain, double hz0, double hz1, double decay);
    // A struck partial: a sine at `hz`, at once at `gain`, falling by e
    // every `decay` s.
    void Partial(double start, double length, double gain, double hz, double decay);
    // A bell or chime note: partials at 1, 2.76 and 5.4 times `hz`.
    void Bell(double start, double length, double gain, double hz, double decay);
    // A buzzing square wave, rounded off above a few harmonics.
    void Buzz(double start, double length, double gain, double hz);
    // A voice: glottal pulses gliding from `f0a` through `f0b` (middle) to
    // `f0c`, shaped by the formants of one vowel moving to another, with
    // some breath noise.  Vowels: 'a', 'e', 'i', 'o', 'u'.
    void Voice(double start, double length, double gain, double f0a, double f0b, double f0c, char vowelFrom,
               char vowelTo, double breath);

    // The first `seconds` of the track as 16-bit samples: driven by `drive`
    // into a soft limit (none for a drive of 0: tones stay clean), scaled so
    // that its peak is `peak` of full scale, the last 5 ms faded out.
    std::vector<int16_t> Finish(double peak, double drive, double seconds) const;

    const std::vector<double>& Samples() const { return m_x; }

private:
    double NextNoise();
    static double Tail(int i, int end);
    int Index(double seconds) const;

    std::vector<double> m_x;
    uint32_t m_nNoise;
};
