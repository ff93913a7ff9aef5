#include "sound/CMp3Synth.h"

#include <cmath>
#include <cstring>

#include "sound/CMp3Output.h"
#include "sound/Mp3Vector.h"

namespace {

// Synthesis window of ISO/IEC 11172-3 (table 3-B.3) in units of 2^-16, with
// the sign of every second block of 64 turned: coefficients 0 to 256; the
// rest follow by symmetry.
constexpr int kWindowBase[257] = {
    0,     -1,    -1,    -1,    -1,    -1,    -1,    -2,    -2,    -2,    -2,    -3,    -3,    -4,    -4,    -5,
    -5,    -6,    -7,    -7,    -8,    -9,    -10,   -11,   -13,   -14,   -16,   -17,   -19,   -21,   -24,   -26,
    -29,   -31,   -35,   -38,   -41,   -45,   -49,   -53,   -58,   -63,   -68,   -73,   -79,   -85,   -91,   -97,
    -104,  -111,  -117,  -125,  -132,  -139,  -147,  -154,  -161,  -169,  -176,  -183,  -190,  -196,  -202,  -208,
    -213,  -218,  -222,  -225,  -227,  -228,  -228,  -227,  -224,  -221,  -215,  -208,  -200,  -189,  -177,  -163,
    -146,  -127,  -106,  -83,   -57,   -29,   2,     36,    72,    111,   153,   197,   244,   294,   347,   401,
    459,   519,   581,   645,   711,   779,   848,   919,   991,   1064,  1137,  1210,  1283,  1356,  1428,  1498,
    1567,  1634,  1698,  1759,  1817,  1870,  1919,  1962,  2001,  2032,  2057,  2075,  2085,  2087,  2080,  2063,
    2037,  2000,  1952,  1893,  1822,  1739,  1644,  1535,  1414,  1280,  1131,  970,   794,   605,   402,   185,
    -45,   -288,  -545,  -814,  -1095, -1388, -1692, -2006, -2330, -2663, -3004, -3351, -3705, -4063, -4425, -4788,
    -5153, -5517, -5879, -6237, -6589, -6935, -7271, -7597, -7910, -8209, -8491, -8755, -8998, -9219, -9416, -9585,
    -9727, -9838, -9916, -9959, -9966, -9935, -9863, -9750, -9592, -9389, -9139, -8840, -8492, -8092, -7640, -7134,
    -6574, -5959, -5288, -4561, -3776, -2935, -2037, -1082, -70,   998,   2122,  3300,  4533,  5818,  7154,  8540,
    9975,  11455, 12980, 14548, 16155, 17799, 19478, 21189, 22929, 24694, 26482, 28289, 30112, 31947, 33791, 35640,
    37489, 39336, 41176, 43006, 44821, 46617, 48390, 50137, 51853, 53534, 55178, 56778, 58333, 59838, 61289, 62684,
    64019, 65290, 66494, 67629, 68692, 69679, 70590, 71420, 72169, 72835, 73415, 73908, 74313, 74630, 74856, 74992,
    75038,
};

struct SynthTables {
    alignas(16) float window[512];  // D[0..511] as the windowing uses them
    float cos32[16], cos16[8], cos8[4], cos4[2], cos2[1];

    SynthTables()
    {
        // The prototype is symmetric about 256; the window changes sign
        // every 64 coefficients.
        for (int i = 0; i < 512; ++i) {
            const int k = i <= 256 ? i : 512 - i;
            const double sign = ((i / 64) & 1) ? -1.0 : 1.0;
            window[i] = static_cast<float>(sign * kWindowBase[k] / 65536.0);
        }
        const double pi = 3.14159265358979323846;
        for (int k = 0; k < 16; ++k)
            cos32[k] = static_cast<float>(1.0 / (2.0 * std::cos((2 * k + 1) * pi / 64.0)));
        for (int k = 0; k < 8; ++k)
            cos16[k] = static_cast<float>(1.0 / (2.0 * std::cos((2 * k + 1) * pi / 32.0)));
        for (int k = 0; k < 4; ++k)
            cos8[k] = static_cast<float>(1.0 / (2.0 * std::cos((2 * k + 1) * pi / 16.0)));
        for (int k = 0; k < 2; ++k)
            cos4[k] = static_cast<float>(1.0 / (2.0 * std::cos((2 * k + 1) * pi / 8.0)));
        cos2[0] = static_cast<float>(1.0 / (2.0 * std::cos(pi / 4.0)));
    }
};

// Built before the program's entry; no thread runs yet.
const SynthTables g_synth;

template <int N>
const float* Coefs();
template <>
const float* Coefs<32>()
{
    return g_synth.cos32;
}
template <>
const float* Coefs<16>()
{
    return g_synth.cos16;
}
template <>
const float* Coefs<8>()
{
    return g_synth.cos8;
}
template <>
const float* Coefs<4>()
{
    return g_synth.cos4;
}
template <>
const float* Coefs<2>()
{
    return g_synth.cos2;
}

typedef float V8 __attribute__((vector_size(32)));

// X[m] = sum of x[k] cos((2k + 1) m pi / 2N): the even outputs are the
// half-size transform of the folded sums, the odd ones that of the scaled
// differences, added in neighbouring pairs.  T is float, or eight lanes of
// independent transforms doing the same operations in the same order.
template <int N, typename T>
__attribute__((always_inline)) inline void Dct(const T* x, T* X)
{
    constexpr int H = N / 2;
    T a[H], b[H], A[H], B[H];
    const float* c = Coefs<N>();
    for (int k = 0; k < H; ++k) {
        a[k] = x[k] + x[N - 1 - k];
        b[k] = (x[k] - x[N - 1 - k]) * c[k];
    }
    if constexpr (H == 1) {
        A[0] = a[0];
        B[0] = b[0];
    } else {
        Dct<H, T>(a, A);
        Dct<H, T>(b, B);
    }
    for (int m = 0; m < H; ++m)
        X[2 * m] = A[m];
    for (int m = 0; m < H - 1; ++m)
        X[2 * m + 1] = B[m] + B[m + 1];
    X[N - 1] = B[H - 1];
}

}  // namespace

CMp3Synth::CMp3Synth(int channel, float scale) : m_nChannel(channel), m_fScale(scale) { Reset(); }

void CMp3Synth::Reset()
{
    std::memset(m_fV, 0, sizeof m_fV);
    std::memset(m_fInput, 0, sizeof m_fInput);
    m_nOffset = 15;
}

// Matrixing of one step's 32 transform outputs into the history, then the
// windowing into 32 PCM samples.
__attribute__((always_inline)) inline void CMp3Synth::Window(const float* X, int16_t* pcm)
{
    typedef int I8 __attribute__((vector_size(32)));
    m_nOffset = (m_nOffset + 1) & 15;
    float* v = m_fV[m_nOffset];
    // The 64 values of the matrixing, eight at a time from the transform
    // outputs:
    //   v[0..15] = X[16..31], v[16] = 0, v[17..31] = -X[31..17],
    //   v[32..48] = -X[16..0], v[49..63] = -X[1..15].
    V8 x[8];
    constexpr int kFrom[8] = {16, 24, 25, 17, 9, 1, 0, 8};
#pragma GCC unroll 8
    for (int k = 0; k < 8; ++k)
        std::memcpy(&x[k], X + kFrom[k], sizeof x[k]);
    x[2] = -TAVU_MP3_REVERSE8(x[2]);
    {
        // X[32] is 0: its lane becomes v[16], and the mask makes it +0.
        const I8 keep = {0, -1, -1, -1, -1, -1, -1, -1};
        x[2] = (V8)((I8)x[2] & keep);
    }
#pragma GCC unroll 3
    for (int k = 3; k < 6; ++k)
        x[k] = -TAVU_MP3_REVERSE8(x[k]);
    x[6] = -x[6];
    x[7] = -x[7];
    std::memcpy(v, x, sizeof x);
    std::memcpy(v + 16 * 64, x, sizeof x);

    // Windowing: step m back in time contributes its first half when m is
    // even, its second half when m is odd.  Eight outputs at a time, each a
    // sum over m in ascending order.
    V8 acc[4];
    const float* now = m_fV[m_nOffset + 16];
    {
        const float* h = now;
        for (int q = 0; q < 4; ++q) {
            V8 d, x;
            std::memcpy(&d, g_synth.window + 8 * q, sizeof d);
            std::memcpy(&x, h + 8 * q, sizeof x);
            acc[q] = d * x;
        }
    }
#pragma GCC unroll 16
    for (int m = 1; m < 16; ++m) {
        const float* h = now - 64 * m + (m & 1) * 32;
        const float* w = g_synth.window + 32 * m;
        for (int q = 0; q < 4; ++q) {
            V8 d, x;
            std::memcpy(&d, w + 8 * q, sizeof d);
            std::memcpy(&x, h + 8 * q, sizeof x);
            acc[q] += d * x;
        }
    }
    alignas(16) float sum[32];
    std::memcpy(sum, acc, sizeof sum);
    // Scaled, clipped, then truncated; a NaN sum gives 0.
    typedef int I8 __attribute__((vector_size(32)));
    typedef int16_t S8 __attribute__((vector_size(16)));
    const V8 scale = {m_fScale, m_fScale, m_fScale, m_fScale, m_fScale, m_fScale, m_fScale, m_fScale};
    const V8 hi = {32767.0f, 32767.0f, 32767.0f, 32767.0f, 32767.0f, 32767.0f, 32767.0f, 32767.0f};
    const V8 lo = -hi - 1.0f;
    const V8 zero = {};
    for (int j = 0; j < 32; j += 8) {
        V8 x;
        std::memcpy(&x, sum + j, sizeof x);
        x = x * scale;
        x = x > hi ? hi : x;
        x = x < lo ? lo : x;
        x = x == x ? x : zero;
        const S8 out = __builtin_convertvector(__builtin_convertvector(x, I8), S8);
        std::memcpy(pcm + j, &out, sizeof out);
    }
}

// Built twice: for processors with AVX2 and for all others; both do the
// same operations in the same order.
TAVU_MP3_CLONES void CMp3Synth::Compute(int16_t* pcm)
{
    float X[33];
    Dct<32, float>(m_fInput, X);
    X[32] = 0.0f;
    Window(X, pcm);
    std::memset(m_fInput, 0, sizeof m_fInput);
}

namespace {

typedef int I8 __attribute__((vector_size(32)));

// The 8 x 8 block r[0..7] (row k: output k of eight steps) transposed into
// the columns c[0..7] (column l: eight outputs of step l).
__attribute__((always_inline)) inline void Transpose8(const V8* r, V8* c)
{
    V8 t[8], u[8];
    for (int k = 0; k < 8; k += 2) {
        t[k] = TAVU_MP3_SHUFFLE2(r[k], r[k + 1], 0, 8, 1, 9, 4, 12, 5, 13);
        t[k + 1] = TAVU_MP3_SHUFFLE2(r[k], r[k + 1], 2, 10, 3, 11, 6, 14, 7, 15);
    }
    for (int k = 0; k < 8; k += 4) {
        u[k] = TAVU_MP3_SHUFFLE2(t[k], t[k + 2], 0, 1, 8, 9, 4, 5, 12, 13);
        u[k + 1] = TAVU_MP3_SHUFFLE2(t[k], t[k + 2], 2, 3, 10, 11, 6, 7, 14, 15);
        u[k + 2] = TAVU_MP3_SHUFFLE2(t[k + 1], t[k + 3], 0, 1, 8, 9, 4, 5, 12, 13);
        u[k + 3] = TAVU_MP3_SHUFFLE2(t[k + 1], t[k + 3], 2, 3, 10, 11, 6, 7, 14, 15);
    }
    for (int k = 0; k < 4; ++k) {
        c[k] = TAVU_MP3_SHUFFLE2(u[k], u[k + 4], 0, 1, 2, 3, 8, 9, 10, 11);
        c[k + 4] = TAVU_MP3_SHUFFLE2(u[k], u[k + 4], 4, 5, 6, 7, 12, 13, 14, 15);
    }
}

}  // namespace

// The transforms of eight steps at a time, one per vector lane (the same
// operations as one step's); steps 16 and 17 come from the lanes 6 and 7 of
// a group starting at step 10.
TAVU_MP3_CLONES void CMp3Synth::OutputSteps(const float (*in)[18], CMp3Output& output)
{
    // Each step's 32 outputs, then the 0 the matrixing reads after them.
    alignas(32) float X[8][40];
    for (int lane = 0; lane < 8; ++lane)
        std::memset(X[lane] + 32, 0, sizeof(float) * 8);
    int16_t pcm[18 * 32];  // all 18 steps, handed on as one block
    int16_t* next = pcm;
    constexpr int kStart[3] = {0, 8, 10};
    constexpr int kFirstLane[3] = {0, 0, 6};
    for (int g = 0; g < 3; ++g) {
        V8 x[32], Y[32];
        for (int s = 0; s < 32; ++s)
            std::memcpy(&x[s], in[s] + kStart[g], sizeof x[s]);
        Dct<32, V8>(x, Y);
        for (int b = 0; b < 4; ++b) {
            V8 c[8];
            Transpose8(Y + 8 * b, c);
#pragma GCC unroll 8
            for (int lane = 0; lane < 8; ++lane)
                std::memcpy(X[lane] + 8 * b, &c[lane], sizeof c[lane]);
        }
        for (int lane = kFirstLane[g]; lane < 8; ++lane) {
            Window(X[lane], next);
            next += 32;
        }
    }
    output.AppendBlock(m_nChannel, pcm, 18 * 32);
    std::memset(m_fInput, 0, sizeof m_fInput);
}

void CMp3Synth::Output(CMp3Output& output)
{
    int16_t pcm[32];
    Compute(pcm);
    output.AppendBlock(m_nChannel, pcm, 32);
}
