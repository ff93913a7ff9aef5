/*
 * Builds MPEG audio frames bit by bit for the decoder's tests. A writer object is a growing bit
 * list: Put appends fields most significant bit first, and Bytes packs them, zero-padding the last
 * byte. HeaderWord and FrameLength derive the four header bytes and the frame size from a Header.
 * RawFrame, Layer12Frame, Layer3SilentFrame and Layer3Frame each return one whole frame, cut or
 * zero-filled to that size. The Layer I/II and Layer III builders first assemble the protected
 * bits (allocation or side info) in a separate writer, so the CRC can be taken over them before
 * the frame is joined.
 */
#include "tools/lib/sound/CMp3FrameWriter.h"

#include <utility>

namespace {

// Bit rates in kbit/s by version, layer and index, and sampling rates, as
// the standard gives them.  The decoder (sound/CMp3Header.cpp) has the same
// tables; the writer keeps its own copy on purpose: the tests read the
// frames made here through the decoder, so a wrong entry in either table
// shows as frames cut in the wrong place, where one shared table would let
// it pass unseen.  (It also keeps this fixture library off the sound
// library.)
constexpr int kBitrates[2][3][16] = {
    {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}},
    {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
     {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0}},
};
// Indexed [version & 1][sampleIndex], with version 1 in the higher row; sampleIndex 3 has no
// entry, which FrameLength guards.
constexpr int kRates[2][3] = {{22050, 24000, 16000}, {44100, 48000, 32000}};

// Feeds the low n bits of value into acc, most significant first: the top bit is shifted out and
// the generator is XORed in when it differs from the incoming bit. Callers start from 0xFFFF and
// feed the header's low 16 bits first.
uint16_t Crc(uint16_t acc, unsigned value, int n)
{
    for (int i = n - 1; i >= 0; --i) {
        unsigned bit = (value >> i) & 1u;
        unsigned top = (acc >> 15) & 1u;
        acc = static_cast<uint16_t>(acc << 1);
        if (bit != top)
            acc ^= 0x8005;
    }
    return acc;
}

// Allocation field width of Layer II by subband limit, as the standard's
// tables give it.
int AllocBits(int limit, int sb)
{
    // Limits 8 and 12 share the narrow layout: 4-bit fields for subbands 0 and 1, 3-bit above.
    // Limits 27 and 30 use 4, then 3, then 2 bits.
    if (limit <= 12)
        return sb < 2 ? 4 : 3;
    return sb < 11 ? 4 : sb < 23 ? 3 : 2;
}

int Layer2Limit(const CMp3FrameWriter::Header& h)
{
    // Outside mono the index is lowered by 4 to a per-channel one, with index 4 counted as low.
    // Stereo index 6 becomes 2, giving limit 8, or 12 at sampleIndex 2; mono index 10 gives 30, or
    // 27 at sampleIndex 1.
    int r = h.bitrateIndex;
    bool low = false;
    if (h.mode != 3) {
        if (r == 4)
            low = true;
        else
            r -= 4;
    }
    if (low || r == 1 || r == 2)
        return h.sampleIndex == 2 ? 12 : 8;
    if (h.sampleIndex == 1 || (r >= 3 && r <= 5))
        return 27;
    return 30;
}

// Levels of a Layer II allocation in the rows of the standard's tables.
int Layer2Levels(int limit, int sb, int alloc)
{
    static const int high[15] = {3, 7, 15, 31, 63, 127, 255, 511, 1023, 2047, 4095, 8191, 16383, 32767, 65535};
    static const int mid[15] = {3, 5, 7, 9, 15, 31, 63, 127, 255, 511, 1023, 2047, 4095, 8191, 65535};
    static const int row3[7] = {3, 5, 7, 9, 15, 31, 65535};
    static const int row2[3] = {3, 5, 65535};
    static const int low4[15] = {3, 5, 9, 15, 31, 63, 127, 255, 511, 1023, 2047, 4095, 8191, 16383, 32767};
    static const int low3[7] = {3, 5, 9, 15, 31, 63, 127};
    // alloc must be at least 1, since zero means the subband is not sent and callers skip it.
    // Shorter rows repeat their last entry for higher codes; limit 30, sb 15, alloc 5 reads
    // row3[4] = 15.
    const int i = alloc - 1;
    if (limit <= 12)
        return sb < 2 ? low4[i] : low3[i < 7 ? i : 6];
    if (sb < 3)
        return high[i];
    if (sb < 11)
        return mid[i];
    if (sb < 23)
        return row3[i < 7 ? i : 6];
    return row2[i < 3 ? i : 2];
}

// Code length and grouping of a class.
int CodeBits(int levels, bool& grouped)
{
    // 3, 5 and 9 levels pack the three samples of a group into one code of 5, 7 or 10 bits. Other
    // counts take one code per sample, w bits wide where 2^w ≥ levels + 1: 7 gives 3 bits, 15
    // gives 4, 65535 gives 16.
    grouped = levels == 3 || levels == 5 || levels == 9;
    if (levels == 3)
        return 5;
    if (levels == 5)
        return 7;
    if (levels == 9)
        return 10;
    int bits = 0;
    while ((1 << bits) < levels + 1)
        ++bits;
    return bits;
}

}  // namespace

void CMp3FrameWriter::Put(unsigned value, int bits)
{
    // Only the low `bits` bits of value are kept.
    for (int i = bits - 1; i >= 0; --i)
        m_bits.push_back(((value >> i) & 1u) != 0);
}

std::string CMp3FrameWriter::Bytes() const
{
    // A partial last byte keeps zero bits at its low end.
    std::string out((m_bits.size() + 7) / 8, '\0');
    for (size_t i = 0; i < m_bits.size(); ++i)
        if (m_bits[i])
            out[i / 8] = static_cast<char>(out[i / 8] | (0x80 >> (i % 8)));
    return out;
}

uint32_t CMp3FrameWriter::HeaderWord(const Header& h)
{
    // The layer field counts down: layer 1 is 3, layer 3 is 1, and layer 0 gives 0.
    const uint32_t layerBits = h.layer == 0 ? 0u : static_cast<uint32_t>(4 - h.layer);
    // The protection bit is 0 when a CRC follows, and the bits below modeExt stay 0. Version 1,
    // layer 3, no CRC, index 9, sampleIndex 0 and mode 3 give 0xFFFB90C0.
    return (0xFFFu << 20) | (uint32_t(h.version & 1) << 19) | (layerBits << 17) | (uint32_t(h.crc ? 0 : 1) << 16) |
           (uint32_t(h.bitrateIndex & 15) << 12) | (uint32_t(h.sampleIndex & 3) << 10) |
           (uint32_t(h.padding & 1) << 9) | (uint32_t(h.mode & 3) << 6) | (uint32_t(h.modeExt & 3) << 4);
}

int CMp3FrameWriter::FrameLength(const Header& h)
{
    // A header with no usable size gets length 4, the header alone; bit-rate indexes 0 and 15 read
    // 0 from the table and land there too.
    if (h.layer < 1 || h.layer > 3 || h.sampleIndex > 2)
        return 4;
    const int br = kBitrates[h.version & 1][h.layer - 1][h.bitrateIndex & 15] * 1000;
    const int rate = kRates[h.version & 1][h.sampleIndex];
    if (br == 0)
        return 4;
    if (h.layer == 1)
        return (12 * br / rate + h.padding) * 4;
    // Integer division truncates: MPEG-1 Layer III at 128 kbit/s and 44100 Hz gives 417 bytes, 418
    // with padding. Other versions use 72 instead of 144.
    return (h.version == 1 ? 144 : 72) * br / rate + h.padding;
}

std::string CMp3FrameWriter::RawFrame(const Header& h, const std::string& body)
{
    CMp3FrameWriter w;
    w.Put(HeaderWord(h), 32);
    std::string out = w.Bytes() + body;
    // The body is cut or zero-filled to the frame size; when the header gives no usable size, the
    // whole body is kept after it.
    out.resize(static_cast<size_t>(FrameLength(h) > 4 ? FrameLength(h) : 4 + static_cast<int>(body.size())), '\0');
    return out;
}

std::string CMp3FrameWriter::Layer12Frame(const Header& h, const Body& b)
{
    // In mode 1 only subbands below 4*(modeExt+1), capped at limit, carry both channels: modeExt 1
    // gives 8. Other modes use the full limit.
    const int channels = h.mode == 3 ? 1 : 2;
    const int limit = h.layer == 1 ? 32 : Layer2Limit(h);
    const int bound = h.mode == 1 ? (4 * (h.modeExt + 1) < limit ? 4 * (h.modeExt + 1) : limit) : limit;
    // Allocation (and selection information) first: they are protected.
    CMp3FrameWriter p;
    for (int sb = 0; sb < limit; ++sb) {
        const int nch = sb < bound ? channels : 1;
        const int bits = h.layer == 1 ? 4 : AllocBits(limit, sb);
        // One allocation value serves every subband, masked to each field's width: 5 stays 5 in a
        // 3- or 4-bit field but becomes 1 in a 2-bit one.
        const int alloc = b.allocation & ((1 << bits) - 1);
        for (int ch = 0; ch < nch; ++ch)
            p.Put(static_cast<unsigned>(alloc), bits);
    }
    // Layer II selection info: two bits per channel for each subband whose masked allocation is
    // nonzero.
    if (h.layer == 2 && b.allocation != 0)
        for (int sb = 0; sb < limit; ++sb)
            for (int ch = 0; ch < channels; ++ch)
                if ((b.allocation & ((1 << AllocBits(limit, sb)) - 1)) != 0)
                    p.Put(static_cast<unsigned>(b.scfsi & 3), 2);
    // The CRC covers the header's low 16 bits, then every allocation and selection bit, in stream
    // order.
    uint16_t crc = 0xFFFF;
    crc = Crc(crc, HeaderWord(h) & 0xFFFFu, 16);
    {
        const std::string bytes = p.Bytes();
        for (size_t i = 0; i < p.BitCount(); ++i)
            crc = Crc(crc, (static_cast<uint8_t>(bytes[i / 8]) >> (7 - i % 8)) & 1u, 1);
    }
    // Gives tests a frame whose stored checksum cannot match.
    if (b.corruptCrc)
        crc ^= 0x1234;

    CMp3FrameWriter w;
    w.Put(HeaderWord(h), 32);
    if (h.crc)
        w.Put(crc, 16);
    // The protected bits go in unchanged after the header and CRC.
    w.m_bits.insert(w.m_bits.end(), p.m_bits.begin(), p.m_bits.end());
    // Scale factors.
    for (int sb = 0; sb < limit; ++sb) {
        // Scale factors are written for every channel, even above bound.
        const int bits = h.layer == 1 ? 4 : AllocBits(limit, sb);
        if ((b.allocation & ((1 << bits) - 1)) == 0)
            continue;
        for (int ch = 0; ch < channels; ++ch) {
            if (h.layer == 1) {
                w.Put(static_cast<unsigned>(b.scaleIndex), 6);
            } else {
                // By selection info: 0 sends three, 2 sends one, 1 and 3 send two; each one is
                // scaleIndex.
                const int count = (b.scfsi & 3) == 0 ? 3 : (b.scfsi & 3) == 2 ? 1 : 2;
                for (int i = 0; i < count; ++i)
                    w.Put(static_cast<unsigned>(b.scaleIndex), 6);
            }
        }
    }
    // Samples: 12 groups (Layer I one sample, Layer II three).
    for (int g = 0; g < 12; ++g) {
        for (int sb = 0; sb < limit; ++sb) {
            const int nch = sb < bound ? channels : 1;
            const int abits = h.layer == 1 ? 4 : AllocBits(limit, sb);
            const int alloc = b.allocation & ((1 << abits) - 1);
            if (alloc == 0)
                continue;
            for (int ch = 0; ch < nch; ++ch) {
                if (h.layer == 1) {
                    w.Put(b.sample, alloc + 1);
                } else {
                    bool grouped = false;
                    const int cb = CodeBits(Layer2Levels(limit, sb, alloc), grouped);
                    // A grouped class writes one code per group, others three; every code is
                    // b.sample.
                    const int codes = grouped ? 1 : 3;
                    for (int i = 0; i < codes; ++i)
                        w.Put(b.sample, cb);
                }
            }
        }
    }
    std::string out = w.Bytes();
    // Bits past the frame size are cut off.
    out.resize(static_cast<size_t>(FrameLength(h)), '\0');
    return out;
}

std::string CMp3FrameWriter::Layer3SilentFrame(const Header& h)
{
    CMp3FrameWriter w;
    w.Put(HeaderWord(h), 32);
    if (h.crc)
        w.Put(0, 16);
    std::string out = w.Bytes();
    out.resize(static_cast<size_t>(FrameLength(h)), '\0');
    return out;
}

namespace {

// Scale factor bands per partition at the lower sampling frequencies: by
// table (0 for scalefac_compress below 400, 3 for the right channel of an
// intensity frame) and block kind (long, short, mixed).
constexpr int kLsfPartitions[2][3][4] = {
    {{6, 5, 5, 5}, {9, 9, 9, 9}, {6, 9, 9, 9}},
    {{7, 7, 7, 0}, {12, 12, 12, 0}, {6, 15, 12, 0}},
};
// The index is MPEG-1's scalefac_compress, and each pair gives the lengths of the two band groups.
constexpr int kSlenPairs[16][2] = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {3, 0}, {1, 1}, {1, 2}, {1, 3},
                                   {2, 1}, {2, 2}, {2, 3}, {3, 1}, {3, 2}, {3, 3}, {4, 2}, {4, 3}};

// The scale factors of a granule in stream order, each with its length.
// False when the lengths cannot be coded.
bool ScaleFactors(const CMp3FrameWriter::Header& h, const CMp3FrameWriter::Granule& g, bool intensityRight,
                  std::vector<std::pair<int, int>>& out, int& compress)
{
    // Values come in stream order. A mixed block sends long bands 0–7 (MPEG-1) or 0–5, then short
    // bands from 3 window by window. Pure short blocks send 36 values and long blocks 21.
    const bool shortBlocks = g.blockType == 2;
    std::vector<int> values;
    if (shortBlocks && g.mixed)
        for (int sfb = 0; sfb < (h.version == 1 ? 8 : 6); ++sfb)
            values.push_back(g.longSf[sfb]);
    if (shortBlocks) {
        for (int sfb = g.mixed ? 3 : 0; sfb < 12; ++sfb)
            for (int w = 0; w < 3; ++w)
                values.push_back(g.shortSf[w][sfb]);
    } else {
        for (int sfb = 0; sfb < 21; ++sfb)
            values.push_back(g.longSf[sfb]);
    }
    std::vector<int> lengths;
    if (h.version == 1) {
        // A length pair missing from the table leaves compress at -1 and fails.
        compress = -1;
        for (int i = 0; i < 16; ++i)
            if (kSlenPairs[i][0] == g.slen[0] && kSlenPairs[i][1] == g.slen[1])
                compress = i;
        if (compress < 0)
            return false;
        // slen1 up to long band 10 or short band 5 (the long bands of a mixed
        // block included), slen2 above.
        const size_t first = shortBlocks ? (g.mixed ? 8 + 3 * 3 : 6 * 3) : 11;
        for (size_t i = 0; i < values.size(); ++i)
            lengths.push_back(i < first ? g.slen[0] : g.slen[1]);
    } else {
        const int kind = shortBlocks ? (g.mixed ? 2 : 1) : 0;
        const int* parts = kLsfPartitions[intensityRight ? 1 : 0][kind];
        if (intensityRight) {
            if (g.slen[0] > 5 || g.slen[1] > 5 || g.slen[2] > 5 || g.slen[3] != 0)
                return false;
            // slen {1, 2, 3, 0} with intensityScale 1 gives ((36 + 12 + 3) << 1) | 1 = 103.
            compress = ((g.slen[0] * 36 + g.slen[1] * 6 + g.slen[2]) << 1) | (g.intensityScale & 1);
        } else {
            if (g.slen[0] > 4 || g.slen[1] > 4 || g.slen[2] > 3 || g.slen[3] > 3)
                return false;
            // slen {2, 3, 1, 0} gives ((10 + 3) << 4) + 4 = 212.
            compress = ((g.slen[0] * 5 + g.slen[1]) << 4) + (g.slen[2] << 2) + g.slen[3];
        }
        for (int p = 0; p < 4; ++p)
            for (int i = 0; i < parts[p]; ++i)
                lengths.push_back(g.slen[p]);
        // In every case the partition counts add up to the value count (21, 36 or 33), and the
        // resize keeps the two lists the same length.
        lengths.resize(values.size(), 0);
    }
    for (size_t i = 0; i < values.size(); ++i)
        out.emplace_back(values[i], lengths[i]);
    return true;
}

}  // namespace

std::string CMp3FrameWriter::Layer3Frame(const Header& h, const std::vector<Granule>& granules)
{
    const bool lsf = h.version != 1;
    const int nGranules = lsf ? 1 : 2;
    const int channels = h.mode == 3 ? 1 : 2;
    // Granules are ordered granule-major, channel-minor: MPEG-1 stereo needs four and lower-rate
    // mono one. Any other count gives an empty string.
    if (granules.size() != static_cast<size_t>(nGranules * channels))
        return {};
    const bool intensity = h.mode == 1 && (h.modeExt & 1) != 0;

    // Main data first: it gives each granule's part2_3_length.
    CMp3FrameWriter main;
    std::vector<int> lengths;
    std::vector<int> compress;
    for (size_t k = 0; k < granules.size(); ++k) {
        const Granule& g = granules[k];
        const size_t start = main.BitCount();
        std::vector<std::pair<int, int>> sf;
        int c = 0;
        // Lower-rate frames have one granule, so odd k is the right channel.
        if (!ScaleFactors(h, g, lsf && intensity && k % 2 == 1, sf, c))
            return {};
        for (const auto& [value, bits] : sf)
            main.Put(static_cast<unsigned>(value), bits);
        // Trailing zero lines are not coded, so an all-zero granule writes only its scale factors.
        int end = 576;
        while (end > 0 && g.lines[end - 1] == 0)
            --end;
        for (int i = 0; i < end; i += 4) {
            unsigned code = 0;
            for (int j = 0; j < 4; ++j)
                code = code << 1 | (i + j < 576 && g.lines[i + j] != 0 ? 1u : 0u);
            main.Put(15u - code, 4);  // table B: the four bits inverted
            for (int j = 0; j < 4 && i + j < 576; ++j)
                if (g.lines[i + j] != 0)
                    main.Put(g.lines[i + j] < 0 ? 1u : 0u, 1);
        }
        // part2_3_length: this granule's scale factor bits plus its count-1 bits.
        lengths.push_back(static_cast<int>(main.BitCount() - start));
        compress.push_back(c);
    }

    CMp3FrameWriter side;
    // 0 means the main data starts right after this frame's side info.
    side.Put(0, lsf ? 8 : 9);  // main_data_begin
    // Private bits, zero.
    side.Put(0, lsf ? (channels == 1 ? 1 : 2) : (channels == 1 ? 5 : 3));
    if (!lsf)
        side.Put(0, 4 * channels);  // scfsi
    for (int gr = 0; gr < nGranules; ++gr)
        for (int ch = 0; ch < channels; ++ch) {
            const size_t k = static_cast<size_t>(gr * channels + ch);
            const Granule& g = granules[k];
            // The field widths are fixed per version, so side info comes to 17 or 32 bytes (MPEG-1
            // mono, stereo), or 9 or 17 at lower rates. It is always whole bytes, so Bytes() adds
            // no padding before the main data.
            side.Put(static_cast<unsigned>(lengths[k]), 12);
            side.Put(0, 9);  // big_values: everything is in the count-1 region
            side.Put(static_cast<unsigned>(g.globalGain), 8);
            side.Put(static_cast<unsigned>(compress[k]), lsf ? 9 : 4);
            if (g.blockType != 0) {
                side.Put(1, 1);
                side.Put(static_cast<unsigned>(g.blockType), 2);
                side.Put(g.mixed ? 1 : 0, 1);
                side.Put(0, 10);  // table_select of two regions
                for (int w = 0; w < 3; ++w)
                    side.Put(static_cast<unsigned>(g.subblockGain[w]), 3);
            } else {
                side.Put(0, 1);
                // Long blocks: 15 bits of table_select and 4 + 3 bits of region counts, all zero.
                side.Put(0, 15 + 4 + 3);  // table_select of three regions, region counts
            }
            if (!lsf)
                side.Put(g.preflag ? 1 : 0, 1);
            side.Put(g.scalefacScale ? 1 : 0, 1);
            side.Put(1, 1);  // count1table_select: table B
        }

    CMp3FrameWriter w;
    w.Put(HeaderWord(h), 32);
    if (h.crc) {
        // The CRC covers only the header's low 16 bits and the side info.
        uint16_t crc = Crc(0xFFFF, HeaderWord(h) & 0xFFFFu, 16);
        const std::string bytes = side.Bytes();
        for (size_t i = 0; i < side.BitCount(); ++i)
            crc = Crc(crc, (static_cast<uint8_t>(bytes[i / 8]) >> (7 - i % 8)) & 1u, 1);
        w.Put(crc, 16);
    }
    std::string out = w.Bytes() + side.Bytes() + main.Bytes();
    // Main data that overflows the frame gives an empty string rather than a cut frame.
    if (out.size() > static_cast<size_t>(FrameLength(h)))
        return {};
    out.resize(static_cast<size_t>(FrameLength(h)), '\0');
    return out;
}
