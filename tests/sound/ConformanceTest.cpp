// The decoder against the ISO/IEC 11172-4 conformance streams (and one
// lower-sampling-frequency stream of ISO/IEC 13818-4) and their
// reference decodings (rounded to 16 bits).  Our output truncates toward zero
// after clipping, which alone costs about 0.58 LSB RMS against an exact
// decoding and at most 1 LSB per sample; the bounds: every sample within
// 1 LSB, RMS error below 0.75 LSB.  Measured against the truncations the
// rounded reference allows, truncation costs nothing: most streams match
// exactly there, the rest within 0.11 LSB RMS, so that bound is 0.15.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "Mp3TestUtil.h"

namespace {

const std::string kDir = std::string(TAVU_TESTDATA_DIR) + "/mpeg-audio/";

struct Vector {
    const char* name;
    int rate;
    int channels;
};

class Conformance : public ::testing::TestWithParam<Vector> {};

TEST_P(Conformance, WithinOneLsbOfReference)
{
    const Vector& v = GetParam();
    const std::string bit = kDir + v.name + ".bit";
    if (!std::filesystem::exists(bit))
        GTEST_SKIP() << "conformance data not found: " << bit;
    DecodedPcm pcm = DecodeBytes(ReadHostFile(bit));
    ASSERT_TRUE(pcm.opened);
    EXPECT_EQ(pcm.rate, v.rate);
    EXPECT_EQ(pcm.channels, v.channels);
    std::vector<int16_t> ref = ToSamples(ReadHostFile(kDir + v.name + ".pcm"));
    ASSERT_GT(pcm.samples.size(), 0u);
    // The reference may run past what the stream decodes to, never the other way.
    ASSERT_LE(pcm.samples.size(), ref.size() + 1152u * 2u);
    PcmDiff d = ComparePcm(pcm.samples, ref);
    EXPECT_EQ(d.compared, std::min(pcm.samples.size(), ref.size()));
    EXPECT_LE(d.maxAbs, 1) << "first sample off by more than 1 LSB: " << d.firstBad;
    EXPECT_LT(d.rms, 0.75);
    EXPECT_LT(d.rmsTruncated, 0.15);
}

INSTANTIATE_TEST_SUITE_P(
    Mp3, Conformance,
    ::testing::Values(Vector{"l1-fl1", 32000, 2}, Vector{"l1-fl2", 44100, 2}, Vector{"l1-fl3", 48000, 2},
                      Vector{"l1-fl5", 48000, 2}, Vector{"l1-fl6", 44100, 2}, Vector{"l1-fl7", 44100, 2},
                      Vector{"l2-fl10", 32000, 2}, Vector{"l2-fl11", 44100, 2}, Vector{"l2-fl12", 48000, 2},
                      Vector{"l2-fl13", 32000, 1}, Vector{"l2-fl14", 48000, 2}, Vector{"l2-fl15", 48000, 2},
                      Vector{"l2-fl16", 48000, 2}, Vector{"l3-compl", 48000, 1}, Vector{"l3-he_32khz", 32000, 1},
                      Vector{"l3-he_44khz", 44100, 1}, Vector{"l3-he_48khz", 48000, 1}, Vector{"l3-hecommon", 44100, 2},
                      Vector{"l3-si", 44100, 1}, Vector{"l3-si_block", 44100, 1}, Vector{"l3-si_huff", 44100, 1},
                      Vector{"l3-sin1k0db", 44100, 2},
                      // 22.05 kHz joint stereo with intensity coding: long and
                      // short blocks, bounds moving up and down to the top band.
                      Vector{"l3-test45", 22050, 2}),
    [](const ::testing::TestParamInfo<Vector>& i) {
        std::string n = i.param.name;
        for (char& c : n)
            if (c == '-')
                c = '_';
        return n;
    });

}  // namespace
