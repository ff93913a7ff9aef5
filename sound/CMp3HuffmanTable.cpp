/*
 * Builds the 34 Layer III Huffman tables once, on the first Get, into a function-local static
 * whose initialisation C++ runs only once. Each table is a two-level lookup: up to 10 leading bits
 * index a first level whose entries are either a leaf (code length and symbol) or a link to a
 * second-level block for longer codes. Pair symbols are then rewritten as x << 4 | y. BuildSigned
 * precomputes whole values with their sign bits for codes short enough to fit.
 */
#include "sound/CMp3HuffmanTable.h"

#include <cstdio>

using namespace mp3huff;

namespace {

// Width of the first look-up level; a table whose longest code is shorter uses that length
// instead.
constexpr int kFirstBits = 10;

// Per table: the source of its code lengths and codes, its values per row and its escape bits.
struct TableSpec {
    const uint8_t* len;
    const uint16_t* code;
    int xlen;
    int linbits;
};

// Tables 16 to 23 share the codes of 16, tables 24 to 31 those of 24.
const TableSpec kSpecs[34] = {
    {nullptr, nullptr, 0, 0}, {kLen1, kCode1, 2, 0},    {kLen2, kCode2, 3, 0},     {kLen3, kCode3, 3, 0},
    {nullptr, nullptr, 0, 0}, {kLen5, kCode5, 4, 0},    {kLen6, kCode6, 4, 0},     {kLen7, kCode7, 6, 0},
    {kLen8, kCode8, 6, 0},    {kLen9, kCode9, 6, 0},    {kLen10, kCode10, 8, 0},   {kLen11, kCode11, 8, 0},
    {kLen12, kCode12, 8, 0},  {kLen13, kCode13, 16, 0}, {nullptr, nullptr, 0, 0},  {kLen15, kCode15, 16, 0},
    {kLen16, kCode16, 16, 1}, {kLen16, kCode16, 16, 2}, {kLen16, kCode16, 16, 3},  {kLen16, kCode16, 16, 4},
    {kLen16, kCode16, 16, 6}, {kLen16, kCode16, 16, 8}, {kLen16, kCode16, 16, 10}, {kLen16, kCode16, 16, 13},
    {kLen24, kCode24, 16, 4}, {kLen24, kCode24, 16, 5}, {kLen24, kCode24, 16, 6},  {kLen24, kCode24, 16, 7},
    {kLen24, kCode24, 16, 8}, {kLen24, kCode24, 16, 9}, {kLen24, kCode24, 16, 11}, {kLen24, kCode24, 16, 13},
    {kLen32, kCode32, 0, 0},  {kLen33, kCode33, 0, 0},
};

// Fills all 34 tables in a constructor, so the static in Get is built in one step.
struct AllTables {
    CMp3HuffmanTable t[34];
    AllTables(void (*build)(CMp3HuffmanTable&, int))
    {
        for (int i = 0; i < 34; ++i)
            build(t[i], i);
    }
};

}  // namespace

void CMp3HuffmanTable::Build(const uint8_t* lengths, const uint16_t* codes, int count)
{
    int maxLen = 0;
    for (int i = 0; i < count; ++i)
        if (lengths[i] > maxLen)
            maxLen = lengths[i];
    // Most codes are resolved by the first level; the longer ones take a
    // second look-up.
    const int first = maxLen < kFirstBits ? maxLen : kFirstBits;
    m_nMaxLen = maxLen;
    m_nFirstBits = first;
    // First-level slots left 0 stand for no code.
    m_lookup.assign(size_t(1) << first, 0);
    // Longest code behind each first-level prefix, to size its second level.
    std::vector<int> longest(size_t(1) << first, 0);
    // First pass: for each first-level prefix, the most bits any of its codes has beyond the first
    // level.
    for (int i = 0; i < count; ++i) {
        const int len = lengths[i];
        if (len > first) {
            const unsigned prefix = codes[i] >> (len - first);
            if (len - first > longest[prefix])
                longest[prefix] = len - first;
        }
    }
    // Each prefix with longer codes gets a block of 2^longest entries appended after the first
    // level; the link keeps the block width in bits 24 to 28 and its start in the low 24 bits.
    for (size_t p = 0; p < longest.size(); ++p) {
        if (longest[p] > 0) {
            const uint32_t offset = static_cast<uint32_t>(m_lookup.size());
            m_lookup[p] = kSub | (uint32_t(longest[p]) << 24) | offset;
            m_lookup.resize(m_lookup.size() + (size_t(1) << longest[p]), 0);
        }
    }
    for (int i = 0; i < count; ++i) {
        const int len = lengths[i];
        // Leaf: code length from bit 8 up, symbol index in the low byte (at most 255).
        const uint32_t leaf = (uint32_t(len) << 8) | static_cast<uint32_t>(i);
        if (len <= first) {
            // A short code owns every slot that starts with it: with first = 10, code 01 of length
            // 2 fills slots 256 to 511.
            const uint32_t start = uint32_t(codes[i]) << (first - len);
            for (uint32_t k = 0; k < (1u << (first - len)); ++k)
                m_lookup[start + k] = leaf;
        } else {
            const unsigned prefix = codes[i] >> (len - first);
            const uint32_t link = m_lookup[prefix];
            const int sub = static_cast<int>((link >> 24) & 31);
            const uint32_t base = link & 0xFFFFFF;
            const int rest = len - first;
            const uint32_t suffix = codes[i] & ((1u << rest) - 1u);
            // Inside the block, the code's remaining bits are left-aligned to the block width and
            // the slots below them filled, as on the first level.
            const uint32_t start = suffix << (sub - rest);
            for (uint32_t k = 0; k < (1u << (sub - rest)); ++k)
                m_lookup[base + start + k] = leaf;
        }
    }
}

void CMp3HuffmanTable::BuildSigned(bool quadruples)
{
    // Width of the fast table: the longest code plus one sign bit per value, capped at 10.
    const int bits = m_nMaxLen + (quadruples ? 4 : 2) < kFirstBits ? m_nMaxLen + (quadruples ? 4 : 2) : kFirstBits;
    m_nSignedBits = bits;
    m_signed.assign(size_t(1) << bits, kSlow);
    m_signedLength.assign(size_t(1) << bits, 0);
    for (uint32_t p = 0; p < (1u << bits); ++p) {
        // p sits at the top of the 32 look-ahead bits; slots with no code, or with a code longer
        // than the width, keep kSlow and length 0.
        const uint32_t e = Lookup(p << (32 - bits));
        int used = static_cast<int>(e >> 8);
        if (used == 0 || used > bits)
            continue;
        // The values, each followed by its sign bit when it is not 0.
        const int count = quadruples ? 4 : 2;
        int v[4];
        // Quadruple symbols are v << 3 | w << 2 | x << 1 | y, so k = 0 takes v.
        if (quadruples) {
            for (int k = 0; k < 4; ++k)
                v[k] = static_cast<int>((e >> (3 - k)) & 1);
        } else {
            v[0] = static_cast<int>((e >> 4) & 15);
            v[1] = static_cast<int>(e & 15);
            // In tables with escape bits, a 15 needs bits the table does not hold, so such codes
            // take the slow path.
            if (m_nLinbits > 0 && (v[0] == 15 || v[1] == 15))
                continue;
        }
        bool fits = true;
        // Each non-zero value takes the next bit after the code as its sign, 1 meaning negative,
        // and a sign past the width makes the slot slow. Example: width 6, code of length 3 for x
        // = 1, y = 0: one sign bit, so used = 4, and x = −1 if that bit is set.
        for (int k = 0; k < count && fits; ++k) {
            if (v[k] == 0)
                continue;
            if (used >= bits) {
                fits = false;
                break;
            }
            if ((p >> (bits - 1 - used)) & 1)
                v[k] = -v[k];
            ++used;
        }
        if (!fits)
            continue;
        // Value k goes in byte k as a signed byte. Pairs fill bytes 0 and 1 and carry the bits
        // taken from bit 16 up, while quadruples fill all four bytes, so their length goes to
        // m_signedLength.
        uint32_t entry = 0;
        for (int k = 0; k < count; ++k)
            entry |= static_cast<uint32_t>(static_cast<uint8_t>(static_cast<int8_t>(v[k]))) << (8 * k);
        if (!quadruples)
            entry |= static_cast<uint32_t>(used) << 16;
        m_signed[p] = entry;
        m_signedLength[p] = static_cast<uint8_t>(used);
    }
}

const CMp3HuffmanTable* CMp3HuffmanTable::Get(int number)
{
    // The lambda fills one table; AllTables runs it for numbers 0 to 33.
    static const AllTables tables([](CMp3HuffmanTable& t, int n) {
        std::snprintf(t.m_szName, sizeof t.m_szName, "%d", n);
        const TableSpec& s = kSpecs[n];
        t.m_nLinbits = s.linbits;
        t.m_nXLen = s.xlen;
        // Tables 0, 4 and 14 stop here with m_bHasTree false and empty look-ups.
        t.m_bHasTree = s.len != nullptr;
        if (s.len == nullptr)
            return;
        // Symbols: pairs are indexed x * xlen + y; store them as x << 4 | y.
        const int count = n >= 32 ? 16 : s.xlen * s.xlen;
        // Pair tables have xlen² codes, e.g. 16 × 16 = 256; the quadruple tables 32 and 33 have
        // 16.
        std::vector<uint8_t> lens(s.len, s.len + count);
        std::vector<uint16_t> codes(s.code, s.code + count);
        t.Build(lens.data(), codes.data(), count);
        if (n < 32) {
            for (uint32_t& e : t.m_lookup) {
                // Only leaves are rewritten, not links or empty slots: with xlen 16, symbol index
                // 37 becomes x = 2, y = 5, stored as 0x25.
                if ((e & kSub) == 0 && (e >> 8) != 0) {
                    const uint32_t i = e & 0xFF;
                    const uint32_t x = i / static_cast<uint32_t>(s.xlen), y = i % static_cast<uint32_t>(s.xlen);
                    e = (e & ~0xFFu) | (x << 4) | y;
                }
            }
        }
        // Quadruple tables keep the symbol index itself, whose bits already are v, w, x, y.
        t.BuildSigned(n >= 32);
    });
    // The range check comes after the static, so even an out-of-range number builds the tables on
    // the first call.
    if (number < 0 || number > 33)
        return nullptr;
    return &tables.t[number];
}
