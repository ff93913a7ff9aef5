#pragma once
// What a stretch of sound holds, for tests that listen: an FFT, the shares
// of its energy in frequency bands (a coarse spectrogram summed over time),
// the level of its loudest slice and how periodic it is.  Samples are mono
// doubles in full scale (-1..1).
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <vector>

namespace spectrum {

// In place, radix 2 (the size a power of two).
inline void Fft(std::vector<std::complex<double>>& a)
{
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, -2 * M_PI / static_cast<double>(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> u = 1;
            for (size_t k = 0; k < len / 2; ++k, u *= w) {
                const std::complex<double> x = a[i + k], y = a[i + k + len / 2] * u;
                a[i + k] = x + y;
                a[i + k + len / 2] = x - y;
            }
        }
    }
}

// The energy of each band [edges[i], edges[i + 1]) Hz as a share of all the
// energy between the first and the last edge, summed over Hann-windowed
// frames of `frame` samples (half overlapping; a shorter stretch is one
// zero-padded frame).
inline std::vector<double> BandShares(const std::vector<double>& x, int rate, const std::vector<double>& edges,
                                      size_t frame = 1024)
{
    std::vector<double> bands(edges.size() > 1 ? edges.size() - 1 : 0, 0.0);
    double all = 0;
    for (size_t start = 0; start == 0 || start + frame <= x.size(); start += frame / 2) {
        std::vector<std::complex<double>> a(frame);
        for (size_t i = 0; i < frame && start + i < x.size(); ++i)
            a[i] =
                x[start + i] * (0.5 - 0.5 * std::cos(2 * M_PI * static_cast<double>(i) / static_cast<double>(frame)));
        Fft(a);
        for (size_t k = 1; k < frame / 2; ++k) {
            const double hz = static_cast<double>(k) * rate / static_cast<double>(frame), e = std::norm(a[k]);
            for (size_t b = 0; b < bands.size(); ++b)
                if (hz >= edges[b] && hz < edges[b + 1]) {
                    bands[b] += e;
                    all += e;
                }
        }
        if (start + frame >= x.size())
            break;
    }
    for (double& b : bands)
        b = all > 0 ? b / all : 0;
    return bands;
}

// The share of the energy in [lo, hi) Hz, of all up to half the rate.
inline double ShareIn(const std::vector<double>& x, int rate, double lo, double hi, size_t frame = 1024)
{
    std::vector<double> edges{0.0};
    if (lo > 0)
        edges.push_back(lo);
    edges.push_back(hi);
    if (hi < rate / 2.0)
        edges.push_back(rate / 2.0);
    const std::vector<double> s = BandShares(x, rate, edges, frame);
    return s[lo > 0 ? 1 : 0];
}

inline double Rms(const std::vector<double>& x, size_t from = 0, size_t to = static_cast<size_t>(-1))
{
    to = std::min(to, x.size());
    double sq = 0;
    for (size_t i = from; i < to; ++i)
        sq += x[i] * x[i];
    return to > from ? std::sqrt(sq / static_cast<double>(to - from)) : 0.0;
}

// The RMS of the loudest slice of `slice` samples (slices step by half).
inline double LoudestSlice(const std::vector<double>& x, size_t slice, size_t* at = nullptr)
{
    double best = 0;
    for (size_t s = 0; s == 0 || s + slice <= x.size(); s += std::max<size_t>(1, slice / 2)) {
        const double r = Rms(x, s, s + slice);
        if (r > best) {
            best = r;
            if (at != nullptr)
                *at = s;
        }
        if (s + slice >= x.size())
            break;
    }
    return best;
}

// How periodic the stretch is at a pitch between lo and hi Hz: the highest
// normalised autocorrelation at those lags (1: a pure repetition).
inline double Periodicity(const std::vector<double>& x, int rate, double lo, double hi)
{
    const size_t a = static_cast<size_t>(rate / hi), b = static_cast<size_t>(rate / lo);
    double best = 0;
    for (size_t lag = a; lag <= b && lag < x.size(); ++lag) {
        double num = 0, e0 = 0, e1 = 0;
        for (size_t i = 0; i + lag < x.size(); ++i) {
            num += x[i] * x[i + lag];
            e0 += x[i] * x[i];
            e1 += x[i + lag] * x[i + lag];
        }
        if (e0 > 0 && e1 > 0)
            best = std::max(best, num / std::sqrt(e0 * e1));
    }
    return best;
}

}  // namespace spectrum
