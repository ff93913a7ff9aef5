#pragma once
// Layer III decoder (MPEG-1, and the lower sampling frequencies of
// ISO/IEC 13818-3): side information, bit reservoir, scale factors, Huffman
// decoding, requantisation, stereo processing, reordering, alias reduction,
// IMDCT with overlap-add, frequency inversion and polyphase synthesis.
#include <cstdint>
#include <memory>

#include "sound/CMp3Reservoir.h"

class CMp3Stream;
class CMp3Header;
class CMp3Synth;
class CMp3Output;

struct SMp3GranuleInfo {
    int part2_3_length = 0;
    int big_values = 0;
    int global_gain = 0;
    int scalefac_compress = 0;
    int window_switching = 0;
    int block_type = 0;
    int mixed_block = 0;
    int table_select[3] = {0, 0, 0};
    int subblock_gain[3] = {0, 0, 0};
    int region0_count = 0;
    int region1_count = 0;
    int preflag = 0;
    int scalefac_scale = 0;
    int count1table_select = 0;
};

struct SMp3SideInfo {
    int main_data_begin = 0;
    int private_bits = 0;
    int scfsi[2][4] = {};
    SMp3GranuleInfo gr[2][2];
};

class CMp3Layer3 {
public:
    // right may be null (one output channel).
    CMp3Layer3(CMp3Stream& stream, CMp3Header& header, CMp3Synth* left, CMp3Synth* right, CMp3Output* output,
               int selection);
    ~CMp3Layer3();
    CMp3Layer3(const CMp3Layer3&) = delete;
    CMp3Layer3& operator=(const CMp3Layer3&) = delete;

    // After a seek: empty reservoir, silent overlap.
    void Reset();
    // Decodes the frame in the stream's frame buffer and hands its PCM to the
    // output.  False when the frame was skipped because its main data refers
    // to bytes the reservoir does not hold.
    bool DecodeFrame();

private:
    void ReadSideInfo();
    void ReadScaleFactors(int gr, int ch);
    void ReadScaleFactorsLsf(int gr, int ch);
    void HuffmanDecode(int gr, int ch, uint64_t part2Start);
    void Requantize(int gr, int ch);
    void StereoProcess(int gr);
    void Hybrid(int gr, int ch, CMp3Synth* synth);

    // The derived layout of the stream.
    void Configure();

    alignas(16) int m_nIs[576];           // quantised values, subband-major
    alignas(16) float m_fXr[2][576];      // requantised, then stereo-processed values
    alignas(16) float m_fHybrid[32][18];  // reordered input, then output of the hybrid filter
    alignas(16) float m_fOverlap[2][32][18];
    int m_nNonzero[2] = {0, 0};  // lines after the last non-zero one are 0

    CMp3Stream& m_stream;
    CMp3Header& m_header;
    CMp3Synth* m_pLeft;
    CMp3Synth* m_pRight;
    CMp3Output* m_pOutput;
    int m_nSelection;

    std::unique_ptr<CMp3Reservoir> m_pReservoir;
    std::unique_ptr<SMp3SideInfo> m_pSide;
    int m_nLong[2][23] = {};      // long-block scale factors (the last two stay 0)
    int m_nShort[2][3][13] = {};  // short-block scale factors per window (the last stays 0)
    // Lower sampling frequencies, intensity stereo: the right channel's
    // illegal intensity position of each band (the largest value its scale
    // factor length can hold), which marks a band as not intensity-coded.
    int m_nIllegalLong[23] = {};
    int m_nIllegalShort[3][13] = {};

    int m_nGranules = 2;
    int m_nChannels = 2;
    int m_nFirst = 0, m_nLast = 1;
    int m_nRow = 3;
    int m_nLsf = 0;
    int m_nSampleIndex = -1;
    int m_nVersion = -1;
    int m_nMode = -1;
};
