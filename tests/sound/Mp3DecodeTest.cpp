// Behaviour of the layer decoders and the synthesis filter on frames made by
// our own frame writer and on lame files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Mp3Fixtures.h"
#include "Mp3TestUtil.h"
#include "sound/CMp3Output.h"
#include "sound/CMp3Stream.h"
#include "sound/CMp3Synth.h"
#include "tools/lib/sound/CMp3FrameWriter.h"

namespace {

using Header = CMp3FrameWriter::Header;
using Body = CMp3FrameWriter::Body;

double Energy(const std::vector<int16_t>& s)
{
    double e = 0.0;
    for (int16_t v : s)
        e += double(v) * double(v);
    return e;
}

TEST(Mp3Layer12, InvalidGroupedCodesGiveSilence)
{
    // Allocation 1 in a Layer II subband: 3 levels, three samples in one
    // 5-bit code; codes 27 to 31 name no sample triple.
    Header h;
    h.layer = 2;
    h.bitrateIndex = 10;
    h.sampleIndex = 1;
    h.mode = 3;
    DecodedPcm valid = DecodeBytes(Frames(h, 4, Body{1, 0, 0, 26, false}));
    DecodedPcm invalid = DecodeBytes(Frames(h, 4, Body{1, 0, 0, 31, false}));
    ASSERT_EQ(valid.frames, 4);
    ASSERT_EQ(invalid.frames, 4);
    EXPECT_GT(Energy(valid.samples), 0.0);
    EXPECT_EQ(Energy(invalid.samples), 0.0);
}

TEST(Mp3Layer12, Layer1Allocation15IsSilent)
{
    Header h;
    h.layer = 1;
    h.bitrateIndex = 14;
    h.mode = 3;
    DecodedPcm loud = DecodeBytes(Frames(h, 3, Body{14, 0, 0, 1, false}));
    DecodedPcm silent = DecodeBytes(Frames(h, 3, Body{15, 0, 0, 1, false}));
    ASSERT_EQ(loud.frames, 3);
    ASSERT_EQ(silent.frames, 3);
    EXPECT_GT(Energy(loud.samples), 0.0);
    EXPECT_EQ(Energy(silent.samples), 0.0);
}

TEST(Mp3Layer12, JointStereoSharesSamplesAboveTheBound)
{
    // With equal data in both channels, a joint-stereo frame (bound 4: one
    // sample per subband from 4 on, scaled for each channel) decodes like
    // the stereo frame, and every selection of scale-factor information
    // gives the same constant scale here.
    for (int layer : {1, 2}) {
        for (int scfsi : {0, 1, 2, 3}) {
            Header stereo;
            stereo.layer = layer;
            stereo.bitrateIndex = 14;
            stereo.sampleIndex = 1;
            stereo.mode = 0;
            Header joint = stereo;
            joint.mode = 1;
            joint.modeExt = 0;
            const Body b{2, scfsi, 20, 1, false};  // both frames fit their data
            DecodedPcm a = DecodeBytes(Frames(stereo, 3, b));
            DecodedPcm j = DecodeBytes(Frames(joint, 3, b));
            ASSERT_EQ(a.frames, 3);
            ASSERT_EQ(j.frames, 3);
            EXPECT_GT(Energy(a.samples), 0.0);
            EXPECT_EQ(a.samples, j.samples) << "layer " << layer << " scfsi " << scfsi;
        }
    }
}

TEST(Mp3Layer12, SelectionsRouteTheChannels)
{
    // Dual channel with different data per channel is not what the writer
    // makes, so compare a stereo file's halves against the one-channel
    // selections instead.
    Header h;
    h.layer = 2;
    h.bitrateIndex = 12;
    h.sampleIndex = 1;
    h.mode = 0;
    const std::string bytes = Frames(h, 3, Body{4, 0, 12, 9, false});
    DecodedPcm both = DecodeBytes(bytes, 0);
    DecodedPcm left = DecodeBytes(bytes, 1);
    DecodedPcm right = DecodeBytes(bytes, 2);
    ASSERT_EQ(both.channels, 2);
    ASSERT_EQ(left.channels, 1);
    ASSERT_EQ(right.channels, 1);
    std::vector<int16_t> l, r;
    for (size_t i = 0; i + 1 < both.samples.size(); i += 2) {
        l.push_back(both.samples[i]);
        r.push_back(both.samples[i + 1]);
    }
    EXPECT_EQ(left.samples, l);
    EXPECT_EQ(right.samples, r);
}

class CollectOutput : public CMp3Output {
public:
    void Append(int, int16_t s) override { samples.push_back(s); }
    void Write(bool) override {}
    void Clear() override {}
    void SetStop() override {}
    std::vector<int16_t> samples;
};

TEST(Mp3Synth, ClipsInsteadOfWrapping)
{
    CMp3Synth synth(0);
    CollectOutput out;
    for (int step = 0; step < 32; ++step) {
        for (int sb = 0; sb < 32; ++sb)
            synth.m_fInput[sb] = sb == 0 ? ((step / 8) % 2 ? -8.0f : 8.0f) : 0.0f;
        synth.Output(out);
    }
    ASSERT_EQ(out.samples.size(), 32u * 32u);
    EXPECT_EQ(*std::max_element(out.samples.begin(), out.samples.end()), 32767);
    EXPECT_EQ(*std::min_element(out.samples.begin(), out.samples.end()), -32768);
    // The input is cleared after each step: silence follows the history.
    for (int step = 0; step < 17; ++step)
        synth.Output(out);
    EXPECT_TRUE(std::all_of(out.samples.end() - 32, out.samples.end(), [](int16_t s) { return s == 0; }));
    synth.Reset();
    EXPECT_EQ(synth.GetChannel(), 0);
    EXPECT_EQ(synth.GetScale(), 32768.0f);
}

TEST(Mp3Synth, FullScaleInputGivesFullScaleOutput)
{
    // A DC value in subband 0 of amplitude 1.0 of the standard's scale ends
    // up near 16-bit full scale, and truncation rounds toward zero.
    CMp3Synth synth(0);
    CollectOutput out;
    for (int step = 0; step < 40; ++step) {
        synth.m_fInput[0] = 0.5f;
        synth.Output(out);
    }
    const int16_t last = out.samples.back();
    EXPECT_NEAR(last, 16384, 64);
}

std::string LameFixture(const char* name, const char* recipe)
{
    if (!mp3fix::HaveTool("sox") || !mp3fix::HaveTool("lame"))
        return {};
    return mp3fix::Make(name, recipe);
}

TEST(Mp3Layer3, MixedSelectionIsTheMeanOfBothChannels)
{
    const std::string path = LameFixture("mix_44k_stereo.mp3",
                                         "sox -n -r 44100 -c 2 -b 16 $TMPD/s.wav synth 2 sine 300 sine 1700 gain -6 && "
                                         "lame --quiet -t -m s -b 160 $TMPD/s.wav $OUT");
    if (path.empty())
        GTEST_SKIP() << "sox or lame is not installed";
    const std::string bytes = ReadHostFile(path);
    DecodedPcm both = DecodeBytes(bytes, 0);
    DecodedPcm mixed = DecodeBytes(bytes, 3);
    ASSERT_EQ(both.channels, 2);
    ASSERT_EQ(mixed.channels, 1);
    ASSERT_EQ(mixed.samples.size() * 2, both.samples.size());
    int maxDiff = 0;
    for (size_t i = 0; i < mixed.samples.size(); ++i) {
        const double mean = (double(both.samples[2 * i]) + double(both.samples[2 * i + 1])) / 2.0;
        maxDiff = std::max(maxDiff, int(std::ceil(std::fabs(mixed.samples[i] - mean))));
    }
    EXPECT_LE(maxDiff, 2);
}

TEST(Mp3Layer3, FirstFrameAfterASeekWaitsForItsReservoir)
{
    const std::string path = LameFixture("reservoir_44k.mp3",
                                         "sox -n -r 44100 -c 2 -b 16 $TMPD/s.wav synth 3 pinknoise gain -3 && "
                                         "lame --quiet -t -m j -b 128 $TMPD/s.wav $OUT");
    if (path.empty())
        GTEST_SKIP() << "sox or lame is not installed";
    CMemoryFileManager files;
    files.AddHostFile("m.mp3", path);
    CMp3Decoder dec;
    ASSERT_TRUE(dec.Open(&files, "m.mp3"));
    CMp3BufferOutput out(2, nullptr);
    // Find a frame whose main data begins in an earlier frame.
    int target = -1;
    for (int f = 10; f < 60 && target < 0; ++f) {
        ASSERT_TRUE(dec.Seek(f));
        const uint8_t* body = dec.GetStream()->GetFrameBytes();
        const int mdb = (body[0] << 1) | (body[1] >> 7);
        if (mdb > 0)
            target = f;
    }
    ASSERT_GE(target, 0) << "no frame uses the reservoir";
    ASSERT_TRUE(dec.Seek(target));
    const long before = dec.GetFramesDecoded();
    ASSERT_TRUE(dec.Step(out));
    EXPECT_EQ(dec.GetFramesDecoded(), before) << "the first frame after the seek gives no output";
    // Once the reservoir holds what the frames refer to, they play.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(dec.Step(out));
    EXPECT_GE(dec.GetFramesDecoded(), before + 2);
}

TEST(Mp3Layer3, LowerSamplingFrequenciesGiveOneGranulePerFrame)
{
    const std::string path = LameFixture(
        "granule_22k.mp3",
        "sox -n -r 22050 -c 1 -b 16 $TMPD/s.wav synth 1 sine 500 && lame --quiet -t -b 32 $TMPD/s.wav $OUT");
    if (path.empty())
        GTEST_SKIP() << "sox or lame is not installed";
    DecodedPcm pcm = DecodeBytes(ReadHostFile(path));
    ASSERT_TRUE(pcm.opened);
    EXPECT_EQ(pcm.rate, 22050);
    ASSERT_GT(pcm.frames, 10);
    EXPECT_EQ(pcm.samples.size(), size_t(pcm.frames) * 576u);
}

TEST(Mp3Layer3, SilentFramesDecodeToSilence)
{
    Header h;
    h.layer = 3;
    h.bitrateIndex = 9;
    h.crc = true;
    h.mode = 1;
    h.modeExt = 3;
    std::string bytes;
    for (int i = 0; i < 5; ++i)
        bytes += CMp3FrameWriter::Layer3SilentFrame(h);
    DecodedPcm pcm = DecodeBytes(bytes);
    ASSERT_TRUE(pcm.opened);
    EXPECT_EQ(pcm.frames, 5);
    EXPECT_EQ(pcm.samples.size(), 5u * 1152u * 2u);
    EXPECT_EQ(Energy(pcm.samples), 0.0);
}

}  // namespace
