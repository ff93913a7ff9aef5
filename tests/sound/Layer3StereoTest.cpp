// Layer III intensity stereo and mixed blocks on frames of known content.
// Each case is a pair of streams that must decode alike: one uses the coding
// under test (intensity positions, mixed blocks) and the other spells out,
// with plain stereo scale factors and separate frames, what the standard
// makes of it.  Both go through the same requantisation and filter bank, so
// they agree to within the output's truncation.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Mp3TestUtil.h"
#include "tools/lib/sound/CMp3FrameWriter.h"

namespace {

using Header = CMp3FrameWriter::Header;
using Granule = CMp3FrameWriter::Granule;

// Scale factor band boundaries: 44.1 kHz and 22.05 kHz.
constexpr int kLong44[23] = {0,  4,  8,   12,  16,  20,  24,  30,  36,  44,  52, 62,
                             74, 90, 110, 134, 162, 196, 238, 288, 342, 418, 576};
constexpr int kShort44[14] = {0, 4, 8, 12, 16, 22, 30, 40, 52, 66, 84, 106, 136, 192};
constexpr int kLong22[23] = {0,   6,   12,  18,  24,  30,  36,  44,  54,  66,  80, 96,
                             116, 140, 168, 200, 238, 284, 336, 396, 464, 522, 576};
constexpr int kShort22[14] = {0, 4, 8, 12, 18, 24, 32, 42, 56, 74, 100, 132, 174, 192};

Header Mpeg1(int mode, int modeExt)
{
    Header h;
    h.version = 1;
    h.layer = 3;
    h.crc = false;
    h.bitrateIndex = 14;  // 320 kbit/s
    h.sampleIndex = 0;
    h.mode = mode;
    h.modeExt = modeExt;
    return h;
}

Header Lsf(int mode, int modeExt)
{
    Header h = Mpeg1(mode, modeExt);
    h.version = 0;
    h.bitrateIndex = 14;  // 160 kbit/s at 22.05 kHz
    return h;
}

// Lines [from, to) of a granule: a fixed pattern of -1, 0 and 1 (every
// band gets some of each).
void Fill(Granule& g, int from, int to, int seed)
{
    for (int i = from; i < to; ++i)
        g.lines[i] = (i * 7 + seed) % 5 == 0 ? 0 : ((i * 3 + seed) % 4 < 2 ? 1 : -1);
}

// Lines of short band sfb, window w.
void FillShort(Granule& g, const int* sb, int sfb, int w, int seed)
{
    const int width = sb[sfb + 1] - sb[sfb];
    Fill(g, sb[sfb] * 3 + w * width, sb[sfb] * 3 + (w + 1) * width, seed);
}

void CopyLines(Granule& to, const Granule& from, int a, int b, bool on)
{
    for (int i = a; i < b; ++i)
        to.lines[i] = on ? from.lines[i] : 0;
}

// What the standard makes of intensity position p in plain stereo terms:
// each channel's scale factor (a step of 2^-1/2, or of 2^-1 in MPEG-1 where
// the frames use scalefac_scale) or -1 for silence.
struct Levels {
    int left, right;
};

Levels Mpeg1Position(int p)
{
    // Position p pans by tan(p x 15 degrees): 0 all right, 3 the middle
    // (both at half), 6 all left; 7 is not intensity-coded.
    if (p == 0)
        return {-1, 0};
    if (p == 3)
        return {1, 1};
    return {0, -1};
}

Levels LsfPosition(int p, int illegal, int intensityScale)
{
    if (p == illegal)
        return {0, -1};  // not intensity-coded: left as it is, right silent
    // An even position lowers the right by io^(p/2), an odd one the left by
    // io^((p+1)/2); io is 2^-1/4 or 2^-1/2 (intensity_scale 0 or 1), that
    // is half a scale factor step or one.
    const int steps = p % 2 == 0 ? p / 2 : (p + 1) / 2;
    const int sf = intensityScale ? steps : steps / 2;
    return p % 2 == 0 ? Levels{0, sf} : Levels{sf, 0};
}

// Lines [from, to) of the intensity-coded channel l spelled out in plain
// stereo: each channel gets them or silence, and its scale factor (a band
// without one, the top band, takes none).
void SpellOut(const Levels& v, const Granule& l, int from, int to, Granule& pl, Granule& pr, int* leftSf, int* rightSf)
{
    CopyLines(pl, l, from, to, v.left >= 0);
    CopyLines(pr, l, from, to, v.right >= 0);
    if (leftSf != nullptr) {
        *leftSf = v.left > 0 ? v.left : 0;
        *rightSf = v.right > 0 ? v.right : 0;
    }
}

struct Pair {
    std::vector<std::vector<Granule>> coded;  // frames of the coding under test
    std::vector<std::vector<Granule>> plain;  // what it must decode to
    Header codedHeader, plainHeader;
    // The plain result as the sum of several streams (mixed blocks): each
    // decoded on its own, the outputs added.
    std::vector<std::vector<std::vector<Granule>>> parts;
};

std::string Stream(const Header& h, const std::vector<std::vector<Granule>>& frames)
{
    std::string bytes;
    for (const auto& f : frames) {
        const std::string frame = CMp3FrameWriter::Layer3Frame(h, f);
        EXPECT_FALSE(frame.empty()) << "a frame does not fit or cannot be coded";
        bytes += frame;
    }
    // Two silent frames let the last frame's overlap out.
    bytes += CMp3FrameWriter::Layer3SilentFrame(h);
    bytes += CMp3FrameWriter::Layer3SilentFrame(h);
    return bytes;
}

// MPEG-1, long blocks: the right channel holds lines up to band 8; bands 8
// to 20 carry positions 0, 3, 6 and 7, and band 21 takes band 20's (0).
Pair Mpeg1Long()
{
    Pair c;
    c.codedHeader = Mpeg1(1, 1);
    c.plainHeader = Mpeg1(0, 0);
    static const int pos[21] = {0, 0, 0, 0, 0, 0, 0, 0, 3, 6, 7, 0, 3, 6, 7, 3, 0, 6, 3, 7, 0};
    for (int frame = 0; frame < 2; ++frame) {
        std::vector<Granule> coded(4), plain(4);
        for (int gr = 0; gr < 2; ++gr) {
            Granule& l = coded[gr * 2];
            Granule& r = coded[gr * 2 + 1];
            Granule& pl = plain[gr * 2];
            Granule& pr = plain[gr * 2 + 1];
            l.globalGain = r.globalGain = pl.globalGain = pr.globalGain = 176;
            pl.scalefacScale = pr.scalefacScale = r.scalefacScale = true;
            pl.slen[0] = pl.slen[1] = pr.slen[0] = pr.slen[1] = 1;
            r.slen[0] = r.slen[1] = 3;
            Fill(l, 0, 576, frame + gr);
            Fill(r, 0, kLong44[8], 3 + gr);
            CopyLines(pl, l, 0, kLong44[8], true);
            CopyLines(pr, r, 0, kLong44[8], true);
            for (int b = 8; b < 22; ++b) {
                const int p = pos[b < 21 ? b : 20];
                if (b < 21)
                    r.longSf[b] = p;
                SpellOut(Mpeg1Position(p), l, kLong44[b], kLong44[b + 1], pl, pr, b < 21 ? &pl.longSf[b] : nullptr,
                         &pr.longSf[b < 21 ? b : 0]);
            }
        }
        c.coded.push_back(coded);
        c.plain.push_back(plain);
    }
    return c;
}

// Short blocks (and mixed ones): a bound per window.  tops[w] is the first
// short band of window w above the right channel's lines; positions come
// from pos(w, sfb) (short band 12 takes band 11's, or position 0 at the
// lower sampling frequencies when band 11 lies below the bound).
Pair ShortBlocks(bool lsf, bool mixed, const int (&tops)[3], int longTop, const std::function<int(int, int)>& pos,
                 const std::function<int(int, int)>& illegal, int intensityScale)
{
    Pair c;
    c.codedHeader = lsf ? Lsf(1, 1) : Mpeg1(1, 1);
    c.plainHeader = lsf ? Lsf(0, 0) : Mpeg1(0, 0);
    const int* lb = lsf ? kLong22 : kLong44;
    const int* sb = lsf ? kShort22 : kShort44;
    const int longBands = mixed ? (lsf ? 6 : 8) : 0;
    const int firstShort = mixed ? 3 : 0;
    const int granules = lsf ? 1 : 2;
    std::vector<Granule> coded(granules * 2), plain(granules * 2);
    for (int gr = 0; gr < granules; ++gr) {
        Granule& l = coded[gr * 2];
        Granule& r = coded[gr * 2 + 1];
        Granule& pl = plain[gr * 2];
        Granule& pr = plain[gr * 2 + 1];
        for (Granule* g : {&l, &r, &pl, &pr}) {
            g->globalGain = 176;
            g->blockType = 2;
            g->mixed = mixed;
            g->subblockGain[1] = 1;
        }
        if (!lsf) {
            pl.scalefacScale = pr.scalefacScale = r.scalefacScale = true;
            pl.slen[0] = pl.slen[1] = pr.slen[0] = pr.slen[1] = 1;
            r.slen[0] = r.slen[1] = 3;
        } else {
            for (int p = 0; p < 4; ++p)
                pl.slen[p] = pr.slen[p] = 3;
            r.slen[0] = 3;
            r.slen[1] = 2;
            r.slen[2] = 4;
            r.intensityScale = intensityScale;
        }
        Fill(l, 0, 576, gr);
        // The long part: right lines below longTop, positions above.
        for (int b = 0; b < longBands; ++b) {
            CopyLines(pl, l, lb[b], lb[b + 1], true);
            if (b < longTop) {
                Fill(r, lb[b], lb[b + 1], 5 + b);
                CopyLines(pr, r, lb[b], lb[b + 1], true);
                continue;
            }
            const int p = pos(-1, b);
            r.longSf[b] = p;
            SpellOut(lsf ? LsfPosition(p, illegal(-1, b), intensityScale) : Mpeg1Position(p), l, lb[b], lb[b + 1], pl,
                     pr, &pl.longSf[b], &pr.longSf[b]);
        }
        for (int w = 0; w < 3; ++w)
            for (int sfb = firstShort; sfb < 13; ++sfb) {
                const int width = sb[sfb + 1] - sb[sfb];
                const int from = sb[sfb] * 3 + w * width;
                if (sfb < tops[w]) {
                    r.shortSf[w][sfb] = pr.shortSf[w][sfb] = pos(w, sfb) % 2;
                    FillShort(r, sb, sfb, w, 7 + w);
                    CopyLines(pl, l, from, from + width, true);
                    CopyLines(pr, r, from, from + width, true);
                    continue;
                }
                int p = pos(w, sfb < 12 ? sfb : 11);
                int bad = illegal(w, sfb < 12 ? sfb : 11);
                if (sfb < 12)
                    r.shortSf[w][sfb] = p;
                else if (lsf && tops[w] == 12)
                    p = 0, bad = -1;
                SpellOut(lsf ? LsfPosition(p, bad, intensityScale) : Mpeg1Position(p), l, from, from + width, pl, pr,
                         sfb < 12 ? &pl.shortSf[w][sfb] : nullptr, &pr.shortSf[w][sfb < 12 ? sfb : 0]);
            }
    }
    c.coded.push_back(coded);
    c.plain.push_back(plain);
    return c;
}

// Lower sampling frequencies, long blocks: the right channel's lines end
// below band `top`; positions with both intensity scales, the illegal
// position of each partition's length, and the top band's rule.
Pair LsfLong(int top, int intensityScale, const int (&pos)[21])
{
    Pair c;
    c.codedHeader = Lsf(1, 1);
    c.plainHeader = Lsf(0, 0);
    // Right channel lengths: bands 0-6, 7-13 and 14-20 of 3, 2 and 4 bits.
    static const int rightSlen[3] = {3, 2, 4};
    std::vector<Granule> coded(2), plain(2);
    Granule& l = coded[0];
    Granule& r = coded[1];
    Granule& pl = plain[0];
    Granule& pr = plain[1];
    l.globalGain = r.globalGain = pl.globalGain = pr.globalGain = 176;
    for (int p = 0; p < 3; ++p)
        r.slen[p] = rightSlen[p];
    r.intensityScale = intensityScale;
    // The left's scalefac_compress is even: the scale must come from the right.
    l.slen[3] = intensityScale ? 0 : 1;
    for (int p = 0; p < 4; ++p)
        pl.slen[p] = pr.slen[p] = 3;
    Fill(l, 0, 576, 1);
    Fill(r, 0, kLong22[top], 2);
    // The right's last line lies in the band below the bound.
    r.lines[kLong22[top] - 1] = 1;
    CopyLines(pl, l, 0, kLong22[top], true);
    CopyLines(pr, r, 0, kLong22[top], true);
    // Below the bound the right's scale factors are levels.
    for (int b = 0; b < top; ++b)
        r.longSf[b] = pr.longSf[b] = pos[b] % 2;
    for (int b = top; b < 22; ++b) {
        int p = pos[b < 21 ? b : 20];
        int illegal = (1 << rightSlen[(b < 21 ? b : 20) / 7]) - 1;
        if (b < 21)
            r.longSf[b] = p;
        else if (top == 21)
            p = 0, illegal = -1;  // band 20 lies below the bound: position 0
        SpellOut(LsfPosition(p, illegal, intensityScale), l, kLong22[b], kLong22[b + 1], pl, pr,
                 b < 21 ? &pl.longSf[b] : nullptr, &pr.longSf[b < 21 ? b : 0]);
    }
    c.coded.push_back(coded);
    c.plain.push_back(plain);
    return c;
}

// Mixed blocks without stereo coding: the long part must decode as a long
// block and the short part as short blocks, so a mixed frame equals the sum
// of a long frame holding its lines below 28 (the first subbands, clear of
// the alias butterflies a long block has at line 36) and a short frame
// holding its short bands from 3 on.
Pair Mixed(bool lsf)
{
    Pair c;
    c.codedHeader = c.plainHeader = lsf ? Lsf(3, 0) : Mpeg1(3, 0);
    const int* sb = lsf ? kShort22 : kShort44;
    const int longBands = lsf ? 6 : 8;
    const int granules = lsf ? 1 : 2;
    std::vector<Granule> mixed(granules), longs(granules), shorts(granules);
    for (int gr = 0; gr < granules; ++gr) {
        Granule& m = mixed[gr];
        Granule& lo = longs[gr];
        Granule& sh = shorts[gr];
        m.globalGain = lo.globalGain = sh.globalGain = 180;
        m.blockType = sh.blockType = 2;
        m.mixed = true;
        for (int w = 0; w < 3; ++w)
            m.subblockGain[w] = sh.subblockGain[w] = w;
        for (int p = 0; p < 4; ++p)
            m.slen[p] = lo.slen[p] = sh.slen[p] = lsf ? 3 : 0;
        if (!lsf) {
            m.slen[0] = m.slen[1] = lo.slen[0] = lo.slen[1] = sh.slen[0] = sh.slen[1] = 3;
        }
        for (int b = 0; b < longBands; ++b)
            m.longSf[b] = lo.longSf[b] = (b * 3 + gr) % 5;
        for (int w = 0; w < 3; ++w)
            for (int sfb = 3; sfb < 12; ++sfb)
                m.shortSf[w][sfb] = sh.shortSf[w][sfb] = (sfb + 2 * w + gr) % 6;
        Fill(m, 0, 28, gr);
        for (int w = 0; w < 3; ++w)
            for (int sfb = 3; sfb < 13; ++sfb)
                FillShort(m, sb, sfb, w, 3 * w + gr);
        CopyLines(lo, m, 0, 28, true);
        CopyLines(sh, m, sb[3] * 3, 576, true);
    }
    c.coded.push_back(mixed);
    c.parts.push_back({longs});
    c.parts.push_back({shorts});
    return c;
}

struct Case {
    const char* name;
    std::function<Pair()> make;
};

const Case kStereoCases[] = {
    {"Mpeg1LongBoundAndTopBand", Mpeg1Long},
    {"Mpeg1ShortBoundPerWindow",
     [] {
         const int tops[3] = {4, 0, 9};
         return ShortBlocks(
             false, false, tops, 0,
             [](int w, int sfb) { return sfb == 11      ? (w == 1 ? 0 : 6)
                                         : sfb % 4 == 1 ? 7
                                                        : (sfb + w) % 3 * 3; },
             [](int, int) { return 7; }, 0);
     }},
    {"Mpeg1MixedLongBandsBelowAnEmptyShortPart",
     [] {
         const int tops[3] = {3, 3, 3};
         return ShortBlocks(
             false, true, tops, 4,
             [](int w, int sfb) {
                 return w < 0 ? (sfb % 2) * 6 : sfb == 11 ? (w == 0 ? 0 : w == 1 ? 6 : 7) : (sfb + w) % 3 * 3;
             },
             [](int, int) { return 7; }, 0);
     }},
    {"LsfLongScaleOneIllegalPositions",
     [] {
         static const int pos[21] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 0, 3, 5, 6, 15, 9, 4, 7, 0};
         return LsfLong(9, 1, pos);
     }},
    {"LsfLongScaleZero",
     [] {
         static const int pos[21] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 3, 4, 8, 15, 11, 0, 15};
         return LsfLong(14, 0, pos);
     }},
    {"LsfLongBoundBelowTheTopBand",
     [] {
         static const int pos[21] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5};
         return LsfLong(21, 1, pos);
     }},
    {"LsfShortBoundPerWindowAndTopBand",
     [] {
         // Partitions of four short bands: lengths 3, 2 and 4 bits.
         const int tops[3] = {12, 4, 0};
         return ShortBlocks(
             true, false, tops, 0,
             [](int w, int sfb) {
                 // Short band 11 of window 0 lies below the bound; band 12
                 // of the others takes band 11's position.
                 if (sfb == 11)
                     return w == 0 ? 5 : w == 1 ? 0 : 15;
                 return sfb < 4 ? (sfb + w) % 8 : sfb < 8 ? (sfb + w) % 4 : (sfb * 3 + w) % 16;
             },
             [](int, int sfb) { return sfb < 4   ? 7
                                       : sfb < 8 ? 3
                                                 : 15; }, 1);
     }},
    {"LsfMixedLongBandsBelowAnEmptyShortPart",
     [] {
         // Lengths 3 bits for the long bands, 2 for short bands 3 to 7 and
         // 4 for 8 to 11.
         const int tops[3] = {3, 3, 3};
         return ShortBlocks(
             true, true, tops, 2,
             [](int w, int sfb) {
                 if (w < 0)
                     return sfb * 3 % 8;
                 if (sfb == 11)
                     return w == 1 ? 15 : 0;
                 return sfb < 8 ? (sfb + w) % 4 : (sfb * 5 + w) % 16;
             },
             [](int w, int sfb) { return w < 0     ? 7
                                         : sfb < 8 ? 3
                                                   : 15; }, 1);
     }},
    {"Mpeg1MixedBlocks", [] { return Mixed(false); }},
    {"LsfMixedBlocks", [] { return Mixed(true); }},
};

class Layer3Stereo : public ::testing::TestWithParam<Case> {};

TEST_P(Layer3Stereo, DecodesAsTheStandardSpellsItOut)
{
    const Pair c = GetParam().make();
    const DecodedPcm coded = DecodeBytes(Stream(c.codedHeader, c.coded));
    ASSERT_TRUE(coded.opened);
    std::vector<int16_t> expected;
    int tolerance = 1;
    if (c.parts.empty()) {
        const DecodedPcm plain = DecodeBytes(Stream(c.plainHeader, c.plain));
        ASSERT_TRUE(plain.opened);
        expected = plain.samples;
    } else {
        // Each part is truncated on its own: one more LSB.
        tolerance = 2;
        for (const auto& part : c.parts) {
            const DecodedPcm p = DecodeBytes(Stream(c.plainHeader, part));
            ASSERT_TRUE(p.opened);
            expected.resize(p.samples.size(), 0);
            for (size_t i = 0; i < p.samples.size(); ++i)
                expected[i] = static_cast<int16_t>(expected[i] + p.samples[i]);
        }
    }
    ASSERT_EQ(coded.samples.size(), expected.size());
    const PcmDiff d = ComparePcm(coded.samples, expected);
    double energy = 0.0;
    for (int16_t s : expected)
        energy += double(s) * double(s);
    // Enough signal that a wrong level or a misplaced band shows.
    EXPECT_GT(std::sqrt(energy / double(expected.size())), 100.0);
    EXPECT_LE(d.maxAbs, tolerance) << "first sample off: " << d.firstBad;
}

INSTANTIATE_TEST_SUITE_P(Frames, Layer3Stereo, ::testing::ValuesIn(kStereoCases),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace
