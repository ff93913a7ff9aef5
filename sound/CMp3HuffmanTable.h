#pragma once
// Layer III Huffman tables 0 to 33 (32 and 33 are the count-1 quadruple
// tables), decoded through lookup tables built from the standard's code
// tables at first use.
#include <cstdint>
#include <vector>

namespace mp3huff {
extern const uint8_t kLen1[4], kLen2[9], kLen3[9], kLen5[16], kLen6[16], kLen7[36], kLen8[36], kLen9[36], kLen10[64],
    kLen11[64], kLen12[64], kLen13[256], kLen15[256], kLen16[256], kLen24[256], kLen32[16], kLen33[16];
extern const uint16_t kCode1[4], kCode2[9], kCode3[9], kCode5[16], kCode6[16], kCode7[36], kCode8[36], kCode9[36],
    kCode10[64], kCode11[64], kCode12[64], kCode13[256], kCode15[256], kCode16[256], kCode24[256], kCode32[16],
    kCode33[16];
}  // namespace mp3huff

class CMp3HuffmanTable {
public:
    // Table by number 0 to 33; null for any other number.
    static const CMp3HuffmanTable* Get(int number);

    char m_szName[4] = {};
    int m_nXLen = 0;  // values per row (x and y run from 0 to m_nXLen - 1)
    int m_nLinbits = 0;
    int m_nMaxLen = 0;        // longest code, in bits
    bool m_bHasTree = false;  // tables 4 and 14 have none

    // The code at the top of 32 look-ahead bits: its length << 8 | symbol
    // (x << 4 | y for pairs, v << 3 | w << 2 | x << 1 | y for quadruples);
    // 0 when no code matches.  Only for tables with codes.
    uint32_t Lookup(uint32_t peek) const
    {
        uint32_t e = m_lookup[peek >> (32 - m_nFirstBits)];
        if (e & kSub) {
            const int sub = static_cast<int>((e >> 24) & 31);
            e = m_lookup[(e & 0xFFFFFF) + ((peek << m_nFirstBits) >> (32 - sub))];
        }
        return e;
    }

    // Whole pairs or quadruples with their sign bits, by the next
    // m_nSignedBits bits of the stream, for codes that fit there with their
    // signs (and, for pairs, need no escape).  Pairs: x and y as signed
    // bytes, then the bits taken << 16, or kSlow.  Quadruples: the four
    // values as signed bytes from v, and the bits taken in m_signedLength
    // (0: does not fit).  The rest take Lookup and the sign bits one by one.
    static constexpr uint32_t kSlow = 0x80000000u;
    int m_nSignedBits = 0;
    std::vector<uint32_t> m_signed;
    std::vector<uint8_t> m_signedLength;

private:
    static constexpr uint32_t kSub = 0x80000000u;
    void BuildSigned(bool quadruples);
    void Build(const uint8_t* lengths, const uint16_t* codes, int count);

    int m_nFirstBits = 0;
    // Leaf: code length << 8 | symbol.  Link: kSub | bits << 24 | offset.
    std::vector<uint32_t> m_lookup;
};
