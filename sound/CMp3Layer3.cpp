#include "sound/CMp3Layer3.h"

#include <cmath>
#include <cstring>

#include "sound/CMp3Header.h"
#include "sound/CMp3HuffmanTable.h"
#include "sound/CMp3Output.h"
#include "sound/CMp3Stream.h"
#include "sound/CMp3Synth.h"
#include "sound/Mp3Vector.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Scale-factor band boundaries, rows 0 to 2 for 22.05, 24 and 16 kHz, rows
// 3 to 5 for 44.1, 48 and 32 kHz.
constexpr int kLongBands[6][23] = {
    {0, 6, 12, 18, 24, 30, 36, 44, 54, 66, 80, 96, 116, 140, 168, 200, 238, 284, 336, 396, 464, 522, 576},
    {0, 6, 12, 18, 24, 30, 36, 44, 54, 66, 80, 96, 114, 136, 162, 194, 232, 278, 332, 394, 464, 540, 576},
    {0, 6, 12, 18, 24, 30, 36, 44, 54, 66, 80, 96, 116, 140, 168, 200, 238, 284, 336, 396, 464, 522, 576},
    {0, 4, 8, 12, 16, 20, 24, 30, 36, 44, 52, 62, 74, 90, 110, 134, 162, 196, 238, 288, 342, 418, 576},
    {0, 4, 8, 12, 16, 20, 24, 30, 36, 42, 50, 60, 72, 88, 106, 128, 156, 190, 230, 276, 330, 384, 576},
    {0, 4, 8, 12, 16, 20, 24, 30, 36, 44, 54, 66, 82, 102, 126, 156, 194, 240, 296, 364, 448, 550, 576},
};
constexpr int kShortBands[6][14] = {
    {0, 4, 8, 12, 18, 24, 32, 42, 56, 74, 100, 132, 174, 192},
    {0, 4, 8, 12, 18, 26, 36, 48, 62, 80, 104, 136, 180, 192},
    {0, 4, 8, 12, 18, 26, 36, 48, 62, 80, 104, 134, 174, 192},
    {0, 4, 8, 12, 16, 22, 30, 40, 52, 66, 84, 106, 136, 192},
    {0, 4, 8, 12, 16, 22, 28, 38, 50, 64, 80, 100, 126, 192},
    {0, 4, 8, 12, 16, 22, 30, 42, 58, 78, 104, 138, 180, 192},
};

constexpr int kSlen[2][16] = {
    {0, 0, 0, 0, 3, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4},
    {0, 1, 2, 3, 0, 1, 2, 3, 1, 2, 3, 1, 2, 3, 2, 3},
};

// Scale-factor bands per partition at the lower sampling frequencies, by
// partition table, block kind (long, short, mixed) and partition.
constexpr int kPartitions[6][3][4] = {
    {{6, 5, 5, 5}, {9, 9, 9, 9}, {6, 9, 9, 9}},       {{6, 5, 7, 3}, {9, 9, 12, 6}, {6, 9, 12, 6}},
    {{11, 10, 0, 0}, {18, 18, 0, 0}, {15, 18, 0, 0}}, {{7, 7, 7, 0}, {12, 12, 12, 0}, {6, 15, 12, 0}},
    {{6, 6, 6, 3}, {12, 9, 9, 6}, {6, 12, 9, 6}},     {{8, 8, 5, 0}, {15, 12, 9, 0}, {6, 18, 9, 0}},
};

constexpr int kPretab[23] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 3, 3, 3, 2, 0, 0};

constexpr double kAlias[8] = {-0.6, -0.535, -0.33, -0.185, -0.095, -0.041, -0.0142, -0.0037};

// Largest quantised value: 15 plus a 13-bit escape.
constexpr int kPowMax = 15 + (1 << 13) - 1;
constexpr int kGainMin = -512;  // lowest quarter-step exponent of the gain table
constexpr int kGainCount = 600;

struct Layer3Tables {
    // sign(v) x |v|^(4/3) for v from -kPowMax to kPowMax, at v + kPowMax:
    // every value the Huffman codes can give.
    float pow43[2 * kPowMax + 1];
    float gain[kGainCount];  // 2^(e / 4) for e = kGainMin ...
    float cs[8], ca[8];
    float isLeft[7], isRight[7];  // MPEG-1 intensity: ratio / (1 + ratio), 1 / (1 + ratio)
    float io[2][32];              // lower sampling frequencies: io^k
    float window[4][36];
    // IMDCT as a product with the distinct rows of its matrix: long blocks
    // outputs 0..7, 19..26, then 8 and 27 (of the 36); short blocks outputs
    // 0..2 and 6..8.
    alignas(32) float longCos[18][24];
    alignas(16) float shortCos[6][8];

    Layer3Tables()
    {
        for (int i = 0; i <= kPowMax; ++i) {
            pow43[kPowMax + i] = static_cast<float>(std::pow(static_cast<double>(i), 4.0 / 3.0));
            pow43[kPowMax - i] = -pow43[kPowMax + i];
        }
        pow43[kPowMax] = 0.0f;
        for (int i = 0; i < kGainCount; ++i)
            gain[i] = static_cast<float>(std::pow(2.0, 0.25 * (i + kGainMin)));
        for (int i = 0; i < 8; ++i) {
            double s = 1.0 / std::sqrt(1.0 + kAlias[i] * kAlias[i]);
            cs[i] = static_cast<float>(s);
            ca[i] = static_cast<float>(kAlias[i] * s);
        }
        for (int p = 0; p < 7; ++p) {
            // The infinite tangent at position 6 is held as 1.0e11.
            float ratio = p == 6 ? 1.0e11f : static_cast<float>(std::tan(p * kPi / 12.0));
            isLeft[p] = ratio / (1.0f + ratio);
            isRight[p] = 1.0f / (1.0f + ratio);
        }
        for (int k = 0; k < 32; ++k) {
            io[0][k] = static_cast<float>(std::pow(0.840896415256, k));
            io[1][k] = static_cast<float>(std::pow(0.707106781188, k));
        }
        for (int i = 0; i < 36; ++i)
            window[0][i] = static_cast<float>(std::sin(kPi / 36.0 * (i + 0.5)));
        for (int i = 0; i < 18; ++i)
            window[1][i] = window[0][i];
        for (int i = 18; i < 24; ++i)
            window[1][i] = 1.0f;
        for (int i = 24; i < 30; ++i)
            window[1][i] = static_cast<float>(std::sin(kPi / 12.0 * (i - 18 + 0.5)));
        for (int i = 30; i < 36; ++i)
            window[1][i] = 0.0f;
        for (int i = 0; i < 12; ++i)
            window[2][i] = static_cast<float>(std::sin(kPi / 12.0 * (i + 0.5)));
        for (int i = 12; i < 36; ++i)
            window[2][i] = 0.0f;
        for (int i = 0; i < 6; ++i)
            window[3][i] = 0.0f;
        for (int i = 6; i < 12; ++i)
            window[3][i] = static_cast<float>(std::sin(kPi / 12.0 * (i - 6 + 0.5)));
        for (int i = 12; i < 18; ++i)
            window[3][i] = 1.0f;
        for (int i = 18; i < 36; ++i)
            window[3][i] = window[0][i];
        std::memset(longCos, 0, sizeof longCos);
        for (int k = 0; k < 18; ++k)
            for (int c = 0; c < 18; ++c) {
                const int r = c < 8 ? c : c < 16 ? c + 1 : c == 16 ? 8 : 17;
                const int i = r < 9 ? r : r + 9;
                longCos[k][c] = static_cast<float>(std::cos(kPi / 72.0 * (2 * i + 19) * (2 * k + 1)));
            }
        std::memset(shortCos, 0, sizeof shortCos);
        for (int k = 0; k < 6; ++k)
            for (int r = 0; r < 6; ++r) {
                int i = r < 3 ? r : r + 3;
                shortCos[k][r] = static_cast<float>(std::cos(kPi / 24.0 * (2 * i + 7) * (2 * k + 1)));
            }
    }
};

const Layer3Tables& Tab()
{
    static const Layer3Tables t;
    return t;
}

// 2^(e / 4), e clamped to the table.
__attribute__((always_inline)) inline float Gain(int e)
{
    int index = e - kGainMin;
    if (index < 0)
        index = 0;
    if (index >= kGainCount)
        index = kGainCount - 1;
    return Tab().gain[index];
}

// x with its sign bit turned where mask has it.
__attribute__((always_inline)) inline float FlipSign(float x, uint32_t mask)
{
    uint32_t u;
    std::memcpy(&u, &x, sizeof u);
    u ^= mask;
    std::memcpy(&x, &u, sizeof x);
    return x;
}

// 36-point IMDCT of 18 lines, windowed: the first half plus the overlap goes
// to out (which may be in), the second half becomes the overlap.  flip is
// the sign mask of the odd output lines (the frequency inversion of odd
// subbands).
__attribute__((always_inline)) inline void ImdctLong(const float* in, const float* win, float* out, float* ov,
                                                     uint32_t flip)
{
    const Layer3Tables& t = Tab();
    typedef float V8 __attribute__((vector_size(32)));
    V8 a0 = {}, a1 = {}, a2 = {};
#pragma GCC unroll 18
    for (int k = 0; k < 18; ++k) {
        const float x = in[k];
        const V8 b = {x, x, x, x, x, x, x, x};
        V8 c0, c1, c2;
        std::memcpy(&c0, t.longCos[k], sizeof c0);
        std::memcpy(&c1, t.longCos[k] + 8, sizeof c1);
        std::memcpy(&c2, t.longCos[k] + 16, sizeof c2);
        a0 += c0 * b;
        a1 += c1 * b;
        a2 += c2 * b;
    }
    // a0 and a1 hold the lines that, in order and reversed, give both ends
    // of each half; a2 the two middle ones.
    typedef int I8 __attribute__((vector_size(32)));
    const I8 odd = {0, -1, 0, -1, 0, -1, 0, -1};
    const I8 flips = odd & static_cast<int>(flip);
    auto load = [](const float* p, V8& x) { std::memcpy(&x, p, sizeof x); };
    V8 w0, w10, w18, w28, o0, o10;
    load(win, w0);
    load(win + 10, w10);
    load(win + 18, w18);
    load(win + 28, w28);
    load(ov, o0);
    load(ov + 10, o10);
    // The first half plus the overlap, the second half's negated mirror.
    const V8 first = (V8)((I8)(a0 * w0 + o0) ^ flips);
    const V8 last = (V8)((I8)(o10 - TAVU_MP3_REVERSE8(a0) * w10) ^ flips);
    const float mid0 = a2[0] * win[8] + ov[8];
    const float mid1 = ov[9] - a2[0] * win[9];
    const V8 next0 = a1 * w18, next10 = TAVU_MP3_REVERSE8(a1) * w28;
    const float next8 = a2[1] * win[26], next9 = a2[1] * win[27];
    std::memcpy(out, &first, sizeof first);
    out[8] = mid0;
    out[9] = FlipSign(mid1, flip);
    std::memcpy(out + 10, &last, sizeof last);
    std::memcpy(ov, &next0, sizeof next0);
    ov[8] = next8;
    ov[9] = next9;
    std::memcpy(ov + 10, &next10, sizeof next10);
}

// Three overlapping 12-point IMDCTs of a short-block subband; in holds the
// three windows' 6 lines one after the other.
__attribute__((always_inline)) inline void ImdctShort(const float* in, float* z)
{
    const Layer3Tables& t = Tab();
    const float* win = t.window[2];
    for (int i = 0; i < 36; ++i)
        z[i] = 0.0f;
    for (int w = 0; w < 3; ++w) {
        float y[6] = {};
        for (int k = 0; k < 6; ++k) {
            const float x = in[w * 6 + k];
            for (int r = 0; r < 6; ++r)
                y[r] += t.shortCos[k][r] * x;
        }
        float* o = z + 6 + 6 * w;
        for (int i = 0; i < 3; ++i) {
            o[i] += y[i] * win[i];
            o[5 - i] += -y[i] * win[5 - i];
            o[6 + i] += y[3 + i] * win[6 + i];
            o[11 - i] += y[3 + i] * win[11 - i];
        }
    }
}

}  // namespace

CMp3Layer3::CMp3Layer3(CMp3Stream& stream, CMp3Header& header, CMp3Synth* left, CMp3Synth* right, CMp3Output* output,
                       int selection)
    : m_stream(stream),
      m_header(header),
      m_pLeft(left),
      m_pRight(right),
      m_pOutput(output),
      m_nSelection(selection),
      m_pReservoir(std::make_unique<CMp3Reservoir>()),
      m_pSide(std::make_unique<SMp3SideInfo>())
{
    (void)Tab();
    (void)CMp3HuffmanTable::Get(0);
    std::memset(m_nIs, 0, sizeof m_nIs);
    std::memset(m_fXr, 0, sizeof m_fXr);
    std::memset(m_fHybrid, 0, sizeof m_fHybrid);
    std::memset(m_fOverlap, 0, sizeof m_fOverlap);
    Configure();
}

CMp3Layer3::~CMp3Layer3() = default;

void CMp3Layer3::Configure()
{
    m_nVersion = m_header.m_nVersion;
    m_nSampleIndex = m_header.m_nSampleIndex % 3;
    m_nMode = m_header.m_nMode;
    m_nLsf = m_nVersion == 1 ? 0 : 1;
    m_nGranules = m_nLsf ? 1 : 2;
    m_nChannels = m_nMode == 3 ? 1 : 2;
    m_nRow = (m_nLsf ? 0 : 3) + m_nSampleIndex;
    if (m_nChannels == 1) {
        m_nFirst = m_nLast = 0;
    } else if (m_nSelection == 0) {
        m_nFirst = 0;
        m_nLast = 1;
    } else if (m_nSelection == 2) {
        m_nFirst = m_nLast = 1;
    } else {
        m_nFirst = m_nLast = 0;
    }
}

void CMp3Layer3::Reset()
{
    std::memset(m_fOverlap, 0, sizeof m_fOverlap);
    m_pReservoir = std::make_unique<CMp3Reservoir>();
}

void CMp3Layer3::ReadSideInfo()
{
    CMp3Stream& s = m_stream;
    SMp3SideInfo& si = *m_pSide;
    if (!m_nLsf) {
        si.main_data_begin = static_cast<int>(s.GetBits(9));
        si.private_bits = static_cast<int>(s.GetBits(m_nChannels == 1 ? 5 : 3));
        for (int ch = 0; ch < m_nChannels; ++ch)
            for (int b = 0; b < 4; ++b)
                si.scfsi[ch][b] = static_cast<int>(s.GetBits(1));
    } else {
        si.main_data_begin = static_cast<int>(s.GetBits(8));
        si.private_bits = static_cast<int>(s.GetBits(m_nChannels == 1 ? 1 : 2));
    }
    for (int gr = 0; gr < m_nGranules; ++gr) {
        for (int ch = 0; ch < m_nChannels; ++ch) {
            SMp3GranuleInfo& g = si.gr[gr][ch];
            g.part2_3_length = static_cast<int>(s.GetBits(12));
            g.big_values = static_cast<int>(s.GetBits(9));
            if (g.big_values > 288)
                g.big_values = 288;
            g.global_gain = static_cast<int>(s.GetBits(8));
            g.scalefac_compress = static_cast<int>(s.GetBits(m_nLsf ? 9 : 4));
            g.window_switching = static_cast<int>(s.GetBits(1));
            if (g.window_switching) {
                g.block_type = static_cast<int>(s.GetBits(2));
                g.mixed_block = static_cast<int>(s.GetBits(1));
                g.table_select[0] = static_cast<int>(s.GetBits(5));
                g.table_select[1] = static_cast<int>(s.GetBits(5));
                g.table_select[2] = 0;
                for (int w = 0; w < 3; ++w)
                    g.subblock_gain[w] = static_cast<int>(s.GetBits(3));
                // The side information carries no region counts here: region 1
                // starts at long band 8 (line 36 for short blocks) and region 2
                // at 576.
                g.region0_count = (g.block_type == 2 && !g.mixed_block) ? 8 : 7;
                g.region1_count = 20 - g.region0_count;
                // Block type 0 is not allowed with window switching: the rest
                // of the side information is not read.
                if (g.block_type == 0)
                    return;
            } else {
                g.block_type = 0;
                g.mixed_block = 0;
                for (int r = 0; r < 3; ++r)
                    g.table_select[r] = static_cast<int>(s.GetBits(5));
                g.region0_count = static_cast<int>(s.GetBits(4));
                g.region1_count = static_cast<int>(s.GetBits(3));
            }
            if (!m_nLsf)
                g.preflag = static_cast<int>(s.GetBits(1));
            g.scalefac_scale = static_cast<int>(s.GetBits(1));
            g.count1table_select = static_cast<int>(s.GetBits(1));
        }
    }
}

void CMp3Layer3::ReadScaleFactors(int gr, int ch)
{
    if (m_nLsf) {
        ReadScaleFactorsLsf(gr, ch);
        return;
    }
    CMp3Reservoir& r = *m_pReservoir;
    const SMp3GranuleInfo& g = m_pSide->gr[gr][ch];
    const int slen1 = kSlen[0][g.scalefac_compress & 15];
    const int slen2 = kSlen[1][g.scalefac_compress & 15];
    int* lsf = m_nLong[ch];
    int(*ssf)[13] = m_nShort[ch];
    if (g.window_switching && g.block_type == 2) {
        int sfb = 0;
        if (g.mixed_block) {
            for (sfb = 0; sfb < 8; ++sfb)
                lsf[sfb] = static_cast<int>(r.GetBits(slen1));
            sfb = 3;
        }
        for (; sfb < 6; ++sfb)
            for (int w = 0; w < 3; ++w)
                ssf[w][sfb] = static_cast<int>(r.GetBits(slen1));
        for (; sfb < 12; ++sfb)
            for (int w = 0; w < 3; ++w)
                ssf[w][sfb] = static_cast<int>(r.GetBits(slen2));
        for (int w = 0; w < 3; ++w)
            ssf[w][12] = 0;
        return;
    }
    static constexpr int kGroups[5] = {0, 6, 11, 16, 21};
    for (int b = 0; b < 4; ++b) {
        if (gr == 1 && m_pSide->scfsi[ch][b])
            continue;  // the first granule's values stand
        const int n = b < 2 ? slen1 : slen2;
        for (int sfb = kGroups[b]; sfb < kGroups[b + 1]; ++sfb)
            lsf[sfb] = static_cast<int>(r.GetBits(n));
    }
    lsf[21] = lsf[22] = 0;
}

void CMp3Layer3::ReadScaleFactorsLsf(int gr, int ch)
{
    CMp3Reservoir& r = *m_pReservoir;
    SMp3GranuleInfo& g = m_pSide->gr[gr][ch];
    int sfc = g.scalefac_compress;
    int slen[4] = {0, 0, 0, 0};
    int table;
    g.preflag = 0;
    const bool intensityRight = ch == 1 && m_nMode == 1 && (m_header.m_nModeExt & 1) != 0;
    if (!intensityRight) {
        if (sfc < 400) {
            slen[0] = (sfc >> 4) / 5;
            slen[1] = (sfc >> 4) % 5;
            slen[2] = (sfc & 15) >> 2;
            slen[3] = sfc & 3;
            table = 0;
        } else if (sfc < 500) {
            sfc -= 400;
            slen[0] = (sfc >> 2) / 5;
            slen[1] = (sfc >> 2) % 5;
            slen[2] = sfc & 3;
            table = 1;
        } else {
            sfc -= 500;
            slen[0] = sfc / 3;
            slen[1] = sfc % 3;
            g.preflag = 1;
            table = 2;
        }
    } else {
        sfc >>= 1;
        if (sfc < 180) {
            slen[0] = sfc / 36;
            slen[1] = (sfc % 36) / 6;
            slen[2] = (sfc % 36) % 6;
            table = 3;
        } else if (sfc < 244) {
            sfc -= 180;
            slen[0] = (sfc & 63) >> 4;
            slen[1] = (sfc & 15) >> 2;
            slen[2] = sfc & 3;
            table = 4;
        } else {
            sfc -= 244;
            slen[0] = sfc / 3;
            slen[1] = sfc % 3;
            table = 5;
        }
    }
    const int kind = (g.window_switching && g.block_type == 2) ? (g.mixed_block ? 2 : 1) : 0;
    int values[39] = {};
    int illegal[39] = {};
    int n = 0;
    for (int p = 0; p < 4; ++p)
        for (int i = 0; i < kPartitions[table][kind][p] && n < 39; ++i) {
            illegal[n] = (1 << slen[p]) - 1;
            values[n++] = static_cast<int>(r.GetBits(slen[p]));
        }
    int* lsf = m_nLong[ch];
    int(*ssf)[13] = m_nShort[ch];
    // Only the right channel's are ever asked for.
    int* lil = m_nIllegalLong;
    int(*sil)[13] = m_nIllegalShort;
    int k = 0;
    if (kind == 0) {
        for (int sfb = 0; sfb < 21; ++sfb, ++k) {
            lsf[sfb] = values[k];
            lil[sfb] = illegal[k];
        }
        lsf[21] = lsf[22] = 0;
        return;
    }
    int sfb = 0;
    if (kind == 2) {
        for (sfb = 0; sfb < 6; ++sfb, ++k) {
            lsf[sfb] = values[k];
            lil[sfb] = illegal[k];
        }
        sfb = 3;
    }
    for (; sfb < 12; ++sfb)
        for (int w = 0; w < 3; ++w, ++k) {
            ssf[w][sfb] = values[k];
            sil[w][sfb] = illegal[k];
        }
    for (int w = 0; w < 3; ++w)
        ssf[w][12] = 0;
}

void CMp3Layer3::HuffmanDecode(int gr, int ch, uint64_t part2Start)
{
    CMp3Reservoir& r = *m_pReservoir;
    const SMp3GranuleInfo& g = m_pSide->gr[gr][ch];
    const uint64_t end = part2Start + static_cast<uint64_t>(g.part2_3_length);
    const int* bands = kLongBands[m_nRow];

    int region1, region2;
    if (g.window_switching && g.block_type == 2) {
        region1 = 36;
        region2 = 576;
    } else {
        // A boundary index past the table means the region starts at 576.
        const int i1 = g.region0_count + 1;
        const int i2 = g.region0_count + g.region1_count + 2;
        region1 = i1 <= 22 ? bands[i1] : 576;
        region2 = i2 <= 22 ? bands[i2] : 576;
    }
    const int bigEnd = g.big_values * 2;

    // The read position is kept in a local, with a look-ahead word that is
    // shifted as bits are taken and loaded again before it can run short.
    const uint8_t* ring = r.Ring();
    uint64_t pos = r.BitsRead();
    uint64_t bits = CMp3Reservoir::Peek57At(ring, pos);
    int have = 64 - static_cast<int>(pos & 7);  // bits of the look-ahead that are the stream's
    auto take = [&](int used) {
        bits <<= used;
        have -= used;
        pos += static_cast<uint64_t>(used);
    };
    auto ensure = [&](int need) {
        if (have < need) {
            bits = CMp3Reservoir::Peek57At(ring, pos);
            have = 64 - static_cast<int>(pos & 7);
        }
    };
    // v, negated when the next bit (its sign) is set; the sign bit is taken
    // only when v is not 0.
    auto signed_ = [&](int v) {
        const int nz = v != 0;
        const int neg = static_cast<int>(bits >> 63) & nz;
        take(nz);
        return (v ^ -neg) + neg;
    };

    int* is = m_nIs;
    int i = 0;
    for (int region = 0; region < 3 && i < bigEnd; ++region) {
        int stop = region == 0 ? region1 : region == 1 ? region2 : 576;
        if (stop > bigEnd)
            stop = bigEnd;
        const CMp3HuffmanTable* t = CMp3HuffmanTable::Get(g.table_select[region]);
        if (t == nullptr || !t->m_bHasTree) {
            // Tables 4 and 14 do not exist: their pairs decode as 0, 0.
            for (; i < stop; i += 2)
                is[i] = is[i + 1] = 0;
            continue;
        }
        // One pair takes at most the longest code, both escapes and both
        // sign bits.
        const int linbits = t->m_nLinbits;
        const int need = t->m_nMaxLen + 2 * (linbits + 1);
        const uint32_t* fast = t->m_signed.data();
        const int fastShift = 64 - t->m_nSignedBits;
        for (; i < stop; i += 2) {
            ensure(need);
            const uint32_t f = fast[bits >> fastShift];
            if ((f & CMp3HuffmanTable::kSlow) == 0) {
                is[i] = static_cast<int8_t>(f & 0xFF);
                is[i + 1] = static_cast<int8_t>((f >> 8) & 0xFF);
                take(static_cast<int>(f >> 16));
                continue;
            }
            const uint32_t e = t->Lookup(static_cast<uint32_t>(bits >> 32));
            take(static_cast<int>(e >> 8));
            int x = static_cast<int>((e >> 4) & 15);
            int y = static_cast<int>(e & 15);
            if (x == 15 && linbits > 0) {
                x += static_cast<int>(bits >> (64 - linbits));
                take(linbits);
            }
            x = signed_(x);
            if (y == 15 && linbits > 0) {
                y += static_cast<int>(bits >> (64 - linbits));
                take(linbits);
            }
            y = signed_(y);
            is[i] = x;
            is[i + 1] = y;
        }
    }

    // Quadruples: a code of at most 6 bits and up to 4 sign bits.
    const CMp3HuffmanTable* quad = CMp3HuffmanTable::Get(32 + (g.count1table_select & 1));
    const int quadShift = 64 - quad->m_nSignedBits;
    bool quads = false;
    while (pos < end && i < 576) {
        ensure(quad->m_nMaxLen + 4);
        int q[4];
        const size_t at = static_cast<size_t>(bits >> quadShift);
        if (const int used = quad->m_signedLength[at]) {
            int8_t b[4];
            std::memcpy(b, &quad->m_signed[at], sizeof b);
            for (int k = 0; k < 4; ++k)
                q[k] = b[k];
            take(used);
        } else {
            const uint32_t e = quad->Lookup(static_cast<uint32_t>(bits >> 32));
            take(static_cast<int>(e >> 8));
            const int v = static_cast<int>(e & 15);
            for (int k = 0; k < 4; ++k)
                q[k] = signed_((v >> (3 - k)) & 1);
        }
        if (i + 4 <= 576) {
            std::memcpy(is + i, q, sizeof q);
        } else {
            for (int k = 0; i + k < 576; ++k)
                is[i + k] = q[k];
        }
        i += 4;
        quads = true;
    }
    r.SetBitsRead(pos);
    if (i > 576)
        i = 576;
    const uint64_t at = r.BitsRead();
    if (at > end) {
        // The last quadruple ran past the granule's data: it does not count.
        r.RewindBits(static_cast<int>(at - end));
        if (quads)
            i = i - 4 > bigEnd ? i - 4 : bigEnd;
    } else if (at < end) {
        r.Skip(static_cast<int>(end - at));
    }
    if (i < 576)
        std::memset(is + i, 0, sizeof(int) * static_cast<size_t>(576 - i));
    m_nNonzero[ch] = i;
}

TAVU_MP3_CLONES void CMp3Layer3::Requantize(int gr, int ch)
{
    const SMp3GranuleInfo& g = m_pSide->gr[gr][ch];
    const int* is = m_nIs;
    float* xr = m_fXr[ch];
    const int nonzero = m_nNonzero[ch];
    const int shift = g.scalefac_scale ? 4 : 2;
    const int base = g.global_gain - 210;
    const int* lb = kLongBands[m_nRow];
    const int* sb = kShortBands[m_nRow];

    // (sign x |v|^(4/3)) x gain for the lines [from, stop): the same as
    // sign x (|v|^(4/3) x gain).  The values are at most kPowMax in size.
    const float* pow43 = Tab().pow43 + kPowMax;
    auto lines = [&](int from, int stop, float gain) {
        for (int i = from; i < stop; ++i)
            xr[i] = pow43[is[i]] * gain;
    };
    std::memset(xr + nonzero, 0, sizeof(float) * static_cast<size_t>(576 - nonzero));

    const bool shortBlocks = g.window_switching && g.block_type == 2;
    if (!shortBlocks) {
        for (int sfb = 0; sfb < 22 && lb[sfb] < nonzero; ++sfb) {
            const int pre = g.preflag ? kPretab[sfb] : 0;
            const float gain = Gain(base - shift * (m_nLong[ch][sfb] + pre));
            const int stop = lb[sfb + 1] < nonzero ? lb[sfb + 1] : nonzero;
            lines(lb[sfb], stop, gain);
        }
        return;
    }
    int firstShort = 0;
    if (g.mixed_block) {
        // Long bands in the first two subbands (MPEG-1 long bands 0 to 7, the
        // lower sampling frequencies' 0 to 5), short bands from there on.
        const int boundary = 36;
        const int longBands = m_nLsf ? 6 : 8;
        for (int sfb = 0; sfb < longBands && lb[sfb] < nonzero; ++sfb) {
            const int pre = g.preflag ? kPretab[sfb] : 0;
            const float gain = Gain(base - shift * (m_nLong[ch][sfb] + pre));
            const int stop = lb[sfb + 1] < nonzero ? lb[sfb + 1] : nonzero;
            lines(lb[sfb], stop, gain);
        }
        while (firstShort < 13 && sb[firstShort] * 3 < boundary)
            ++firstShort;
    }
    for (int sfb = firstShort; sfb < 13; ++sfb) {
        const int width = sb[sfb + 1] - sb[sfb];
        const int start = sb[sfb] * 3;
        if (start >= nonzero)
            break;
        for (int w = 0; w < 3; ++w) {
            const float gain = Gain(base - 8 * g.subblock_gain[w] - shift * m_nShort[ch][w][sfb]);
            const int from = start + w * width;
            const int stop = from + width < nonzero ? from + width : nonzero;
            lines(from, stop, gain);
        }
    }
}

void CMp3Layer3::StereoProcess(int gr)
{
    const int modeExt = m_header.m_nModeExt;
    const bool joint = m_header.m_nMode == 1;
    const bool ms = joint && (modeExt & 2) != 0;
    const bool intensity = joint && (modeExt & 1) != 0;
    float* l = m_fXr[0];
    float* r = m_fXr[1];
    int nonzero = m_nNonzero[0] > m_nNonzero[1] ? m_nNonzero[0] : m_nNonzero[1];
    if (!ms && !intensity)
        return;

    // Intensity position of every line, or NOT_CODED.  MPEG-1 positions
    // from 7 on are not intensity-coded; at the lower sampling frequencies
    // (ISO/IEC 13818-3) a band's illegal position is the largest value of
    // its scale factor's length.
    constexpr uint8_t NOT_CODED = 0xFF;
    uint8_t pos[576];
    std::memset(pos, NOT_CODED, sizeof pos);
    auto coded = [&](int p, int illegal) -> uint8_t {
        if (!m_nLsf)
            return p < 7 ? static_cast<uint8_t>(p) : NOT_CODED;
        return p == illegal || p < 0 || p > 254 ? NOT_CODED : static_cast<uint8_t>(p);
    };
    // The top band (long 21, short 12) carries no scale factor and takes
    // the position of the band below it.  When that band lies below the
    // intensity bound, the lower sampling frequencies give the top band
    // position 0 (both channels at full level); MPEG-1 takes the band
    // below's scale factor all the same.
    const SMp3GranuleInfo& g = m_pSide->gr[gr][1];
    if (intensity) {
        const int* lb = kLongBands[m_nRow];
        const int* sb = kShortBands[m_nRow];
        const bool shortBlocks = g.window_switching && g.block_type == 2;
        if (!shortBlocks) {
            int last = -1;
            for (int i = m_nNonzero[1] - 1; i >= 0; --i)
                if (r[i] != 0.0f) {
                    last = i;
                    break;
                }
            int sfb = 0;
            while (sfb < 22 && lb[sfb + 1] <= last)
                ++sfb;
            if (last >= 0)
                ++sfb;
            const int bound = sfb;
            for (; sfb < 22; ++sfb) {
                const int b = sfb < 21 ? sfb : 20;
                const uint8_t p = m_nLsf && sfb == 21 && bound == 21 ? 0 : coded(m_nLong[1][b], m_nIllegalLong[b]);
                for (int i = lb[sfb]; i < lb[sfb + 1]; ++i)
                    pos[i] = p;
            }
        } else {
            const int firstShort = g.mixed_block ? 3 : 0;
            bool anyShort = false;
            for (int w = 0; w < 3; ++w) {
                int top = -1;
                for (int sfb = 12; sfb >= firstShort && top < 0; --sfb) {
                    const int width = sb[sfb + 1] - sb[sfb];
                    const int from = sb[sfb] * 3 + w * width;
                    for (int i = from; i < from + width; ++i)
                        if (r[i] != 0.0f) {
                            top = sfb;
                            break;
                        }
                }
                if (top >= 0)
                    anyShort = true;
                const int bound = top >= 0 ? top + 1 : firstShort;
                for (int sfb = bound; sfb < 13; ++sfb) {
                    const int b = sfb < 12 ? sfb : 11;
                    const uint8_t p =
                        m_nLsf && sfb == 12 && bound == 12 ? 0 : coded(m_nShort[1][w][b], m_nIllegalShort[w][b]);
                    const int width = sb[sfb + 1] - sb[sfb];
                    const int from = sb[sfb] * 3 + w * width;
                    for (int i = from; i < from + width; ++i)
                        pos[i] = p;
                }
            }
            if (g.mixed_block && !anyShort) {
                // Nothing in the short part: the long bands below it may be
                // intensity-coded too.
                const int limit = sb[3] * 3;
                int last = -1;
                for (int i = limit - 1; i >= 0; --i)
                    if (r[i] != 0.0f) {
                        last = i;
                        break;
                    }
                int sfb = 0;
                while (lb[sfb + 1] <= last)
                    ++sfb;
                if (last >= 0)
                    ++sfb;
                for (; sfb < 22 && lb[sfb + 1] <= limit; ++sfb) {
                    const uint8_t p = coded(m_nLong[1][sfb], m_nIllegalLong[sfb]);
                    for (int i = lb[sfb]; i < lb[sfb + 1]; ++i)
                        pos[i] = p;
                }
            }
        }
        nonzero = 576;
    }

    const float k = 0.707106781188f;
    const Layer3Tables& t = Tab();
    // The intensity scale comes from the right channel's scalefac_compress.
    const float* io = t.io[m_pSide->gr[gr][1].scalefac_compress & 1];
    for (int i = 0; i < nonzero; ++i) {
        const int p = pos[i];
        if (intensity && p != NOT_CODED) {
            const float x = l[i];
            if (!m_nLsf) {
                l[i] = x * t.isLeft[p];
                r[i] = x * t.isRight[p];
            } else {
                float k0 = 1.0f, k1 = 1.0f;
                if (p != 0) {
                    if ((p & 1) == 0)
                        k1 = io[(p / 2) & 31];
                    else
                        k0 = io[((p + 1) / 2) & 31];
                }
                l[i] = x * k0;
                r[i] = x * k1;
            }
        } else if (ms) {
            const float m = l[i], s = r[i];
            l[i] = (m + s) * k;
            r[i] = (m - s) * k;
        }
    }
    m_nNonzero[0] = m_nNonzero[1] = nonzero;
}

// Built for processors with AVX2 and for all others, with the same
// operations in the same order.
TAVU_MP3_CLONES void CMp3Layer3::Hybrid(int gr, int ch, CMp3Synth* synth)
{
    const SMp3GranuleInfo& g = m_pSide->gr[gr][ch];
    const float* xr = m_fXr[ch];
    float(*hy)[18] = m_fHybrid;
    const bool shortBlocks = g.window_switching && g.block_type == 2;
    const Layer3Tables& t = Tab();

    // Reordering: short blocks from band-window order to subband order, each
    // subband holding its three windows' lines one after the other.
    if (!shortBlocks) {
        std::memcpy(hy, xr, sizeof(float) * 576);
    } else {
        const int* sb = kShortBands[m_nRow];
        int firstShort = 0;
        if (g.mixed_block) {
            std::memcpy(hy, xr, sizeof(float) * 36);
            firstShort = 3;
        }
        for (int sfb = firstShort; sfb < 13; ++sfb) {
            const int width = sb[sfb + 1] - sb[sfb];
            for (int w = 0; w < 3; ++w) {
                const float* src = xr + sb[sfb] * 3 + w * width;
                for (int j = 0; j < width; ++j) {
                    const int f = sb[sfb] + j;
                    hy[f / 6][w * 6 + f % 6] = src[j];
                }
            }
        }
    }

    // Alias reduction: every boundary for long blocks, only the first in
    // mixed blocks, none in short blocks.
    int boundaries = shortBlocks ? (g.mixed_block ? 1 : 0) : 31;
    const int used = (m_nNonzero[ch] + 17) / 18;  // subbands that may hold lines
    if (boundaries > used)
        boundaries = used;
    {
        // Eight butterflies per boundary at once; the lower subband's lines
        // are taken and put back in reverse order.
        typedef float V8 __attribute__((vector_size(32)));
        V8 cs, ca;
        std::memcpy(&cs, t.cs, sizeof cs);
        std::memcpy(&ca, t.ca, sizeof ca);
        for (int b = 1; b <= boundaries; ++b) {
            float* lo = hy[b - 1];
            float* hi = hy[b];
            V8 bu, bd;
            std::memcpy(&bu, lo + 10, sizeof bu);
            std::memcpy(&bd, hi, sizeof bd);
            bu = TAVU_MP3_REVERSE8(bu);
            const V8 nlo = TAVU_MP3_REVERSE8(bu * cs - bd * ca);
            const V8 nhi = bd * cs + bu * ca;
            std::memcpy(lo + 10, &nlo, sizeof nlo);
            std::memcpy(hi, &nhi, sizeof nhi);
        }
    }

    // Subbands above the last non-zero one only give out their overlap.
    // Without short blocks the lines are in subband order, so only the
    // subbands up to one past the last non-zero line's (which alias
    // reduction may reach) can hold any.
    int active = shortBlocks ? 32 : (used < 32 ? used + 1 : 32);
    while (active > 0) {
        const float* v = hy[active - 1];
        bool zero = true;
        for (int i = 0; i < 18; ++i)
            if (v[i] != 0.0f) {
                zero = false;
                break;
            }
        if (!zero)
            break;
        --active;
    }

    float(*ov)[18] = m_fOverlap[ch];
    alignas(16) float z[36];
    for (int s = 0; s < 32; ++s) {
        float* v = hy[s];
        float* o = ov[s];
        // Frequency inversion: every odd line of an odd subband has its sign
        // turned.
        const uint32_t flip = static_cast<uint32_t>(s & 1) << 31;
        if (s >= active) {
            for (int i = 0; i < 18; ++i) {
                v[i] = FlipSign(o[i], (i & 1) ? flip : 0);
                o[i] = 0.0f;
            }
            continue;
        }
        int bt = g.window_switching ? g.block_type : 0;
        if (g.mixed_block && g.window_switching && s < 2)
            bt = 0;
        if (bt == 2) {
            ImdctShort(v, z);
            for (int i = 0; i < 18; ++i) {
                v[i] = FlipSign(z[i] + o[i], (i & 1) ? flip : 0);
                o[i] = z[18 + i];
            }
        } else {
            ImdctLong(v, t.window[bt], v, o, flip);
        }
    }

    if (synth == nullptr || m_pOutput == nullptr)
        return;
    synth->OutputSteps(hy, *m_pOutput);
}

bool CMp3Layer3::DecodeFrame()
{
    if (m_header.m_nVersion != m_nVersion || m_header.m_nSampleIndex % 3 != m_nSampleIndex ||
        m_header.m_nMode != m_nMode)
        Configure();

    // Side information follows the header and its CRC in the frame body.
    ReadSideInfo();
    const uint32_t sideEnd = (m_stream.GetBitPosition() + 7) / 8;

    CMp3Reservoir& r = *m_pReservoir;
    const uint64_t frameStart = r.BytesWritten();
    uint32_t size = static_cast<uint32_t>(m_header.m_nMainDataSize);
    const uint32_t body = m_stream.GetFrameLength();
    if (sideEnd >= body)
        size = 0;
    else if (size > body - sideEnd)
        size = body - sideEnd;
    r.PutBytes(m_stream.GetFrameBytes() + sideEnd, size);

    // Where the last frame's main data ended, rounded up to a whole byte.
    uint64_t end = (r.BitsRead() + 7) / 8;
    const int64_t discard = static_cast<int64_t>(frameStart) - static_cast<int64_t>(end) - m_pSide->main_data_begin;
    if (discard < 0)
        return false;  // the data this frame refers to is not in the reservoir
    r.SetReadByte(end + static_cast<uint64_t>(discard));

    for (int gr = 0; gr < m_nGranules; ++gr) {
        for (int ch = 0; ch < m_nChannels; ++ch) {
            const uint64_t part2Start = r.BitsRead();
            ReadScaleFactors(gr, ch);
            HuffmanDecode(gr, ch, part2Start);
            Requantize(gr, ch);
        }
        if (m_nChannels == 2) {
            StereoProcess(gr);
            if (m_nSelection == 3) {
                for (int i = 0; i < 576; ++i)
                    m_fXr[0][i] = (m_fXr[0][i] + m_fXr[1][i]) * 0.5f;
                if (m_nNonzero[1] > m_nNonzero[0])
                    m_nNonzero[0] = m_nNonzero[1];
            }
        }
        for (int ch = m_nFirst; ch <= m_nLast; ++ch) {
            CMp3Synth* synth = (ch == 0 || m_nSelection == 2) ? m_pLeft : m_pRight;
            Hybrid(gr, ch, synth);
        }
    }
    if (m_pOutput != nullptr)
        m_pOutput->Write(true);
    return true;
}
