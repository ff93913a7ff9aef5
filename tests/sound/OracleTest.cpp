// The decoder against libmpg123 on files made by lame and twolame: the lower
// sampling frequencies, joint stereo (mid/side), mono, short blocks and
// Layer II with and without CRC.  libmpg123 rounds and we truncate, so the
// bounds are those of the conformance tests: every sample within 1 LSB and
// an RMS error below 0.75 LSB.
#include <gtest/gtest.h>

#include "Mp3Fixtures.h"
#include "Mp3TestUtil.h"
#include "tools/lib/sound/Mpg123Oracle.h"

namespace {

struct OracleCase {
    const char* name;
    const char* tool;    // encoder the recipe needs
    const char* recipe;  // shell recipe writing $OUT
    int rate;
    int channels;
};

// Two different signals per channel (a sweep and noise), or noise bursts
// with silence between them, which make lame switch to short blocks.
#define TWO_TONES(rate) "sox -n -r " #rate " -c 2 -b 16 $TMPD/s.wav synth 3 sine 200:6000 pinknoise gain -4"
#define BURSTS(rate) "sox -n -r " #rate " -c 2 -b 16 $TMPD/s.wav synth 0.08 pinknoise pad 0 0.25 repeat 6 gain -2"

const OracleCase kOracleCases[] = {
    {"lame_44k_joint.mp3", "lame", TWO_TONES(44100) " && lame --quiet -t -m j -b 128 $TMPD/s.wav $OUT", 44100, 2},
    {"lame_48k_stereo.mp3", "lame", TWO_TONES(48000) " && lame --quiet -t -m s -b 192 $TMPD/s.wav $OUT", 48000, 2},
    {"lame_32k_mono.mp3", "lame", TWO_TONES(32000) " && lame --quiet -t -m m -b 64 $TMPD/s.wav $OUT", 32000, 1},
    {"lame_44k_bursts.mp3", "lame", BURSTS(44100) " && lame --quiet -t -m j -b 160 $TMPD/s.wav $OUT", 44100, 2},
    {"lame_44k_vbr.mp3", "lame", TWO_TONES(44100) " && lame --quiet -t -m j -V 2 $TMPD/s.wav $OUT", 44100, 2},
    {"lame_22k_joint.mp3", "lame", TWO_TONES(22050) " && lame --quiet -t -m j -b 64 $TMPD/s.wav $OUT", 22050, 2},
    {"lame_24k_stereo.mp3", "lame", TWO_TONES(24000) " && lame --quiet -t -m s -b 96 $TMPD/s.wav $OUT", 24000, 2},
    {"lame_16k_mono.mp3", "lame", TWO_TONES(16000) " && lame --quiet -t -m m -b 32 $TMPD/s.wav $OUT", 16000, 1},
    {"lame_22k_bursts.mp3", "lame", BURSTS(22050) " && lame --quiet -t -m j -b 48 $TMPD/s.wav $OUT", 22050, 2},
    {"lame_16k_joint_crc.mp3", "lame", TWO_TONES(16000) " && lame --quiet -t -p -m j -b 40 $TMPD/s.wav $OUT", 16000, 2},
    {"twolame_44k_stereo.mp2", "twolame", TWO_TONES(44100) " && twolame --quiet -m s -b 192 $TMPD/s.wav $OUT", 44100,
     2},
    {"twolame_48k_joint_crc.mp2", "twolame", TWO_TONES(48000) " && twolame --quiet -p -m j -b 128 $TMPD/s.wav $OUT",
     48000, 2},
    {"twolame_32k_mono_crc.mp2", "twolame", TWO_TONES(32000) " && twolame --quiet -p -a -m m -b 64 $TMPD/s.wav $OUT",
     32000, 1},
};
#undef TWO_TONES
#undef BURSTS

class Oracle : public ::testing::TestWithParam<OracleCase> {};

TEST_P(Oracle, MatchesLibmpg123)
{
    const OracleCase& c = GetParam();
    if (!mp3fix::HaveTool("sox") || !mp3fix::HaveTool(c.tool))
        GTEST_SKIP() << "sox or " << c.tool << " is not installed";
    Mpg123Oracle oracle;
    if (!oracle.Available())
        GTEST_SKIP() << "libmpg123 is not installed";
    const std::string path = mp3fix::Make(c.name, c.recipe);
    ASSERT_FALSE(path.empty()) << "could not make " << c.name;

    DecodedPcm ours = DecodeBytes(ReadHostFile(path));
    ASSERT_TRUE(ours.opened);
    EXPECT_EQ(ours.rate, c.rate);
    EXPECT_EQ(ours.channels, c.channels);
    Mpg123Oracle::Result ref = oracle.Decode(path);
    ASSERT_TRUE(ref.ok);
    ASSERT_EQ(ref.channels, c.channels);
    ASSERT_GT(ours.samples.size(), 0u);
    // Same frames decoded (within one frame).
    const long frame = (c.rate < 32000 ? 576 : 1152) * c.channels;
    EXPECT_LE(std::labs(long(ours.samples.size()) - long(ref.samples.size())), frame);
    PcmDiff d = ComparePcm(ours.samples, ref.samples);
    EXPECT_LE(d.maxAbs, 1) << "first sample off by more than 1 LSB: " << d.firstBad;
    EXPECT_LT(d.rms, 0.75);
    // libmpg123 rounds: against the truncations its samples allow, every
    // file matches exactly today.
    EXPECT_LT(d.rmsTruncated, 0.05);
}

INSTANTIATE_TEST_SUITE_P(Mp3, Oracle, ::testing::ValuesIn(kOracleCases),
                         [](const ::testing::TestParamInfo<OracleCase>& i) {
                             std::string n = i.param.name;
                             for (char& ch : n)
                                 if (ch == '.' || ch == '-')
                                     ch = '_';
                             return n;
                         });

}  // namespace
