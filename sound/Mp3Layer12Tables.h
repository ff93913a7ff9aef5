#pragma once
// Tables of Layers I and II (ISO/IEC 11172-3 Annex B): scale factors, the
// Layer I requantisation factors, and the Layer II allocation tables with
// their quantisation classes.

// One Layer II quantisation class.
struct SMp3QuantClass {
    int levels;          // 3 to 65535
    int bits;            // code length: per sample, or of the grouped code
    bool grouped;        // three samples in one code (3, 5 and 9 levels)
    float factor;        // ungrouped: raw x factor - 1.0 is the fraction
    float c, d;          // requantisation: (fraction + D) x C
    const float* group;  // grouped: 3 requantised values per code, 2^bits codes
};

namespace mp3tab {

// 2.0 x 2^(-k/3) for k = 0 to 62; entry 63 is 0.0.
float ScaleFactor(unsigned index);

// Layer I, allocation 1 to 15: the factor and offset of the allocation's
// bit count; allocation 15 gives 0, 0.
float Layer1Factor(int allocation);
float Layer1Offset(int allocation);

// Layer II allocation table chosen by the subband limit (8, 12, 27 or 30).
// AllocationBits: width of a subband's allocation field.  Class: the
// quantisation class of a non-zero allocation, null when there is none.
int AllocationBits(int subbandLimit, int subband);
const SMp3QuantClass* Class(int subbandLimit, int subband, int allocation);

}  // namespace mp3tab
