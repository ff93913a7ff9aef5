#include "sound/Mp3Layer12Tables.h"

#include <cmath>

namespace {

// One row of kClasses: levels, code bits, whether three samples share a code, and the C and D
// constants.
struct ClassSpec {
    int levels;
    int bits;
    bool grouped;
    double c, d;
};

// The 17 classes of table 3-B.4, by number of levels.
constexpr ClassSpec kClasses[17] = {
    {3, 5, true, 1.33333333333, 0.50000000000},       {5, 7, true, 1.60000000000, 0.50000000000},
    {7, 3, false, 1.14285714286, 0.25000000000},      {9, 10, true, 1.77777777777, 0.50000000000},
    {15, 4, false, 1.06666666666, 0.12500000000},     {31, 5, false, 1.03225806452, 0.06250000000},
    {63, 6, false, 1.01587301587, 0.03125000000},     {127, 7, false, 1.00787401575, 0.01562500000},
    {255, 8, false, 1.00392156863, 0.00781250000},    {511, 9, false, 1.00195694716, 0.00390625000},
    {1023, 10, false, 1.00097751711, 0.00195312500},  {2047, 11, false, 1.00048851979, 0.00097656250},
    {4095, 12, false, 1.00024420024, 0.00048828125},  {8191, 13, false, 1.00012208522, 0.00024414063},
    {16383, 14, false, 1.00006103888, 0.00012207031}, {32767, 15, false, 1.00003051851, 0.00006103516},
    {65535, 16, false, 1.00001525902, 0.00003051758},
};

// Class numbers (index into kClasses) per allocation value, allocation 0
// excluded, for the rows of tables 3-B.2a to d.
constexpr int kRowHigh[15] = {0, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};  // 3, 7, 15 ... 65535
constexpr int kRowMid[15] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16};     // 3, 5, 7, 9 ... 8191, 65535
constexpr int kRow3[7] = {0, 1, 2, 3, 4, 5, 16};                                    // 3, 5, 7, 9, 15, 31, 65535
constexpr int kRow2[3] = {0, 1, 16};                                                // 3, 5, 65535
constexpr int kRowLow4[15] = {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};   // 3, 5, 9, 15 ... 32767
constexpr int kRowLow3[7] = {0, 1, 3, 4, 5, 6, 7};                                  // 3, 5, 9, 15 ... 127

struct Tables {
    float scale[64];
    float l1Factor[16], l1Offset[16];
    SMp3QuantClass classes[17];
    // Grouping tables sized to every code the code length can hold; codes
    // past levels^3 - 1 give zeros.
    float group3[32 * 3], group5[128 * 3], group9[1024 * 3];

    Tables()
    {
        // Each step of k divides by the cube root of two, so every third entry halves: k = 0 gives
        // 2.0 and k = 3 gives 1.0.
        for (int k = 0; k < 63; ++k)
            scale[k] = static_cast<float>(2.0 * std::pow(2.0, -k / 3.0));
        scale[63] = 0.0f;
        l1Factor[0] = l1Offset[0] = 0.0f;
        // Allocation a means a + 1 bits a sample and n = 2^(a+1): a = 1 gives n = 4, factor 2/3
        // and offset -2/3.
        for (int a = 1; a < 15; ++a) {
            double n = std::ldexp(1.0, a + 1);
            l1Factor[a] = static_cast<float>(2.0 / (n - 1.0));
            l1Offset[a] = static_cast<float>((2.0 - n) / (n - 1.0));
        }
        l1Factor[15] = l1Offset[15] = 0.0f;
        for (int i = 0; i < 17; ++i) {
            const ClassSpec& s = kClasses[i];
            SMp3QuantClass& q = classes[i];
            q.levels = s.levels;
            q.bits = s.bits;
            q.grouped = s.grouped;
            q.c = static_cast<float>(s.c);
            q.d = static_cast<float>(s.d);
            // For ungrouped classes factor is 2^(1-bits): with 4 bits it is 1/8, so raw 0 becomes
            // fraction -1 and raw 15 becomes 0.875.
            q.factor = s.grouped ? 0.0f : static_cast<float>(std::ldexp(1.0, 1 - s.bits));
            q.group = nullptr;
        }
        // The code counts 32, 128 and 1024 are 2^bits of the 3-, 5- and 9-level classes (5, 7 and
        // 10 bits); sampleBits is what one such sample alone would need.
        Group(group3, 3, 2, 32, classes[0]);
        Group(group5, 5, 3, 128, classes[1]);
        Group(group9, 9, 4, 1024, classes[3]);
    }

    // Each of the three values: C x (v / 2^(nb-1) - 1 + D), nb the bits a
    // single sample of the class would take.
    static void Group(float* out, int levels, int sampleBits, int codes, SMp3QuantClass& q)
    {
        // Codes are read in base levels, lowest digit first. For 3 levels, code 5 gives digits 2,
        // 1, 0, fractions 0, -0.5, -1 and, with C = 4/3 and D = 0.5, values 0.667, 0, -0.667;
        // codes 27 to 31 give zeros.
        const int valid = levels * levels * levels;
        for (int code = 0; code < codes; ++code) {
            int c = code;
            for (int i = 0; i < 3; ++i) {
                float v = 0.0f;
                if (code < valid) {
                    int s = c % levels;
                    double fraction = s / std::ldexp(1.0, sampleBits - 1) - 1.0;
                    v = static_cast<float>((fraction + static_cast<double>(q.d)) * static_cast<double>(q.c));
                }
                out[code * 3 + i] = v;
                c /= levels;
            }
        }
        q.group = out;
    }
};

const Tables& T()
{
    // A function-local static is built only once, even when several threads make the first call
    // together.
    static const Tables tables;
    return tables;
}

}  // namespace

namespace mp3tab {

// The masks keep any index inside the arrays: ScaleFactor(64) reads entry 0.
float ScaleFactor(unsigned index) { return T().scale[index & 63]; }
float Layer1Factor(int allocation) { return T().l1Factor[allocation & 15]; }
float Layer1Offset(int allocation) { return T().l1Offset[allocation & 15]; }

int AllocationBits(int limit, int sb)
{
    // Limits 8 and 12 use the low-rate tables; the other limits use 4, 3 or 2 bits by subband.
    if (limit <= 12)
        return sb < 2 ? 4 : 3;
    if (sb < 11)
        return 4;
    if (sb < 23)
        return 3;
    return 2;
}

const SMp3QuantClass* Class(int limit, int sb, int allocation)
{
    if (allocation <= 0 || sb < 0 || sb >= limit)
        return nullptr;
    // Allocation 1 picks the row's first class. For limit 30, subband 5 and allocation 3,
    // kRowMid[2] is 2, the 7-level class with 3-bit codes.
    const int index = allocation - 1;
    const int* row;
    int count;
    if (limit <= 12) {
        if (sb < 2) {
            row = kRowLow4;
            count = 15;
        } else {
            row = kRowLow3;
            count = 7;
        }
    } else if (sb < 3) {
        row = kRowHigh;
        count = 15;
    } else if (sb < 11) {
        row = kRowMid;
        count = 15;
    } else if (sb < 23) {
        row = kRow3;
        count = 7;
    } else {
        row = kRow2;
        count = 3;
    }
    // An allocation past the row's length has no class.
    if (index >= count)
        return nullptr;
    return &T().classes[row[index]];
}

}  // namespace mp3tab
