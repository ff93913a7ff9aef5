// The decoder's shortcuts against plain forms of the same work: the Huffman
// tables' whole-pair look-ups against a bit-by-bit reading of the code
// tables, the bit reservoir's run writes against byte writes, and the decode
// buffer's block interleaving against sample-by-sample appends.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "sound/CMp3BufferOutput.h"
#include "sound/CMp3HuffmanTable.h"
#include "sound/CMp3Reservoir.h"

namespace {

using namespace mp3huff;

struct SCodes {
    const uint8_t* len;
    const uint16_t* code;
    int count;
};

// The code table each table number uses (16 to 23 share 16's, 24 to 31
// 24's); count 0 for the tables without codes.
SCodes CodesOf(int n)
{
    switch (n) {
    case 1:
        return {kLen1, kCode1, 4};
    case 2:
        return {kLen2, kCode2, 9};
    case 3:
        return {kLen3, kCode3, 9};
    case 5:
        return {kLen5, kCode5, 16};
    case 6:
        return {kLen6, kCode6, 16};
    case 7:
        return {kLen7, kCode7, 36};
    case 8:
        return {kLen8, kCode8, 36};
    case 9:
        return {kLen9, kCode9, 36};
    case 10:
        return {kLen10, kCode10, 64};
    case 11:
        return {kLen11, kCode11, 64};
    case 12:
        return {kLen12, kCode12, 64};
    case 13:
        return {kLen13, kCode13, 256};
    case 15:
        return {kLen15, kCode15, 256};
    case 32:
        return {kLen32, kCode32, 16};
    case 33:
        return {kLen33, kCode33, 16};
    default:
        if (n >= 16 && n <= 23)
            return {kLen16, kCode16, 256};
        if (n >= 24 && n <= 31)
            return {kLen24, kCode24, 256};
        return {nullptr, nullptr, 0};
    }
}

struct SDecoded {
    bool found = false;
    bool escape = false;  // a pair value of 15 in a table with linbits
    int used = 0;
    int v[4] = {};
};

// The symbol whose code starts the 64 bits, then each value's sign bit
// (for a value that is not 0), read one bit at a time.
SDecoded ReadPlainly(int n, uint64_t bits)
{
    const SCodes c = CodesOf(n);
    const CMp3HuffmanTable& t = *CMp3HuffmanTable::Get(n);
    SDecoded d;
    int symbol = -1;
    for (int i = 0; i < c.count && symbol < 0; ++i)
        if (c.len[i] > 0 && (bits >> (64 - c.len[i])) == c.code[i]) {
            symbol = i;
            d.used = c.len[i];
        }
    if (symbol < 0)
        return d;
    d.found = true;
    const int count = n >= 32 ? 4 : 2;
    if (n >= 32) {
        for (int k = 0; k < 4; ++k)
            d.v[k] = (symbol >> (3 - k)) & 1;
    } else {
        d.v[0] = symbol / t.m_nXLen;
        d.v[1] = symbol % t.m_nXLen;
        d.escape = t.m_nLinbits > 0 && (d.v[0] == 15 || d.v[1] == 15);
    }
    for (int k = 0; k < count; ++k)
        if (d.v[k] != 0) {
            if ((bits << d.used) >> 63)
                d.v[k] = -d.v[k];
            ++d.used;
        }
    return d;
}

TEST(Mp3Huffman, WholePairLookUpsAgreeWithTheCodeTablesReadBitByBit)
{
    std::mt19937_64 random(14);
    for (int n = 0; n < 34; ++n) {
        const CMp3HuffmanTable& t = *CMp3HuffmanTable::Get(n);
        if (CodesOf(n).count == 0) {
            EXPECT_FALSE(t.m_bHasTree) << n;
            continue;
        }
        const int bits = t.m_nSignedBits;
        ASSERT_GT(bits, 0) << n;
        int fast = 0;
        for (uint64_t p = 0; p < (uint64_t(1) << bits); ++p) {
            // Every prefix with tails of zeros, ones and random bits.
            for (const uint64_t tail : {uint64_t(0), ~uint64_t(0), uint64_t(random())}) {
                const uint64_t stream = (p << (64 - bits)) | (tail >> bits);
                const SDecoded d = ReadPlainly(n, stream);
                const bool fits = d.found && !d.escape && d.used <= bits;
                const size_t at = static_cast<size_t>(p);
                int v[4] = {};
                int used = 0;
                bool signedEntry = false;
                if (n >= 32) {
                    used = t.m_signedLength[at];
                    signedEntry = used != 0;
                    for (int k = 0; k < 4; ++k)
                        v[k] = static_cast<int8_t>((t.m_signed[at] >> (8 * k)) & 0xFF);
                } else {
                    const uint32_t e = t.m_signed[at];
                    signedEntry = (e & CMp3HuffmanTable::kSlow) == 0;
                    v[0] = static_cast<int8_t>(e & 0xFF);
                    v[1] = static_cast<int8_t>((e >> 8) & 0xFF);
                    used = static_cast<int>((e >> 16) & 0xFF);
                }
                ASSERT_EQ(signedEntry, fits) << "table " << n << " prefix " << p;
                if (!fits)
                    continue;
                ++fast;
                EXPECT_EQ(used, d.used) << "table " << n << " prefix " << p;
                for (int k = 0; k < 4; ++k)
                    EXPECT_EQ(v[k], d.v[k]) << "table " << n << " prefix " << p << " value " << k;
            }
        }
        EXPECT_GT(fast, 0) << n;
    }
}

TEST(Mp3Reservoir, RunWritesReadBackAsByteWrites)
{
    // Chunks that end exactly at the ring's end, cross it, fill it whole and
    // exceed it, read back at every bit position near the wrap.
    const std::vector<uint32_t> chunks = {4000, 96, 1, 8, 4087, 4096, 5000, 7, 3};
    std::mt19937 random(7);
    CMp3Reservoir runs, bytes;
    for (const uint32_t n : chunks) {
        std::vector<uint8_t> data(n);
        for (uint8_t& b : data)
            b = static_cast<uint8_t>(random());
        runs.PutBytes(data.data(), n);
        for (const uint8_t b : data)
            bytes.PutByte(b);
        ASSERT_EQ(runs.BytesWritten(), bytes.BytesWritten());
        const uint64_t written = runs.BytesWritten();
        for (uint64_t at = written > 600 ? (written - 600) * 8 : 0; at < written * 8; at += 3) {
            runs.SetBitsRead(at);
            bytes.SetBitsRead(at);
            ASSERT_EQ(runs.Peek57(), bytes.Peek57()) << "after " << n << " at bit " << at;
            ASSERT_EQ(runs.Peek32(), bytes.Peek32()) << "after " << n << " at bit " << at;
        }
    }
}

TEST(Mp3BufferOutput, BlocksInterleaveAsSingleSamples)
{
    // Blocks of every length up to 40, the left and right channels in turn
    // and out of step, against the same samples appended one by one.
    std::vector<int16_t> blocked, single;
    CMp3BufferOutput a(2, [&](const int16_t* s, size_t n) { blocked.assign(s, s + n); });
    CMp3BufferOutput b(2, [&](const int16_t* s, size_t n) { single.assign(s, s + n); });
    int16_t next = 1;
    for (int count = 1; count <= 40; ++count) {
        for (int ch : {0, 1, 1, 0}) {
            std::vector<int16_t> samples(static_cast<size_t>(count));
            for (int16_t& s : samples)
                s = next++;
            a.AppendBlock(ch, samples.data(), count);
            for (const int16_t s : samples)
                b.Append(ch, s);
        }
        a.Write(true);
        b.Write(true);
        ASSERT_EQ(blocked, single) << count;
        ASSERT_EQ(blocked.size(), static_cast<size_t>(4 * count)) << count;
    }
}

}  // namespace
