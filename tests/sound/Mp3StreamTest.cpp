// The frame reader: synchronisation, the header rules, the bounded bit
// reader, CRC checking, the padding table and seeking.
#include <gtest/gtest.h>

#include <filesystem>

#include "Mp3Fixtures.h"
#include "Mp3TestUtil.h"
#include "sound/CMp3Header.h"
#include "sound/CMp3Stream.h"
#include "sound/Mp3Error.h"
#include "tools/lib/sound/CMp3FrameWriter.h"

namespace {

using Header = CMp3FrameWriter::Header;
using Body = CMp3FrameWriter::Body;

Header Layer2Stereo()
{
    Header h;
    h.layer = 2;
    h.bitrateIndex = 10;  // 192 kbit/s
    h.sampleIndex = 1;    // 48 kHz: no padding
    h.mode = 0;
    return h;
}

TEST(Mp3Stream, RefusesHeadersItCannotPlay)
{
    struct Case {
        const char* what;
        Header h;
    };
    Header noCrcLayer1;  // FF FF: never a header
    noCrcLayer1.layer = 1;
    noCrcLayer1.crc = false;
    noCrcLayer1.bitrateIndex = 12;
    Header freeFormat = Layer2Stereo();
    freeFormat.bitrateIndex = 0;
    Header badIndex = Layer2Stereo();
    badIndex.bitrateIndex = 15;
    Header lsfLayer2 = Layer2Stereo();
    lsfLayer2.version = 0;
    Header lsfLayer1 = noCrcLayer1;
    lsfLayer1.version = 0;
    lsfLayer1.crc = true;
    const Case cases[] = {{"Layer I without CRC", noCrcLayer1},
                          {"free format", freeFormat},
                          {"bit-rate index 15", badIndex},
                          {"Layer II at 24 kHz", lsfLayer2},
                          {"Layer I at 22.05 kHz", lsfLayer1}};
    for (const Case& c : cases) {
        std::string bytes = CMp3FrameWriter::RawFrame(c.h, std::string(400, '\x55'));
        bytes += bytes + bytes;
        DecodedPcm pcm = DecodeBytes(bytes);
        EXPECT_FALSE(pcm.opened) << c.what;
        EXPECT_EQ(g_nMp3Error.load(), MP3_ERROR_FILE) << c.what;
    }
    Header ok = noCrcLayer1;
    ok.crc = true;
    EXPECT_TRUE(DecodeBytes(Frames(ok, 3)).opened) << "the same stream with CRC plays";
}

TEST(Mp3Stream, ConformanceStreamsStartingWithFFFFDoNotPlay)
{
    for (const char* name : {"l1-fl4.bit", "l1-fl8.bit"}) {
        const std::string path = std::string(TAVU_TESTDATA_DIR) + "/mpeg-audio/" + name;
        if (!std::filesystem::exists(path))
            GTEST_SKIP() << "conformance data not found";
        DecodedPcm pcm = DecodeBytes(ReadHostFile(path));
        EXPECT_FALSE(pcm.opened && pcm.frames > 0) << name;
    }
}

TEST(Mp3Stream, SkipsDataBeforeTheFirstFrameInsideTheBuffer)
{
    // 100 KB of other data, a header with the reserved layer bits 00, then
    // ten frames: the first real header is found, and the reader does not
    // refill its buffer once per byte.
    const std::string junk(100 * 1024, '\x00');
    const std::string reserved = "\xFF\xF9\x90\x00";
    const std::string frames = Frames(Layer2Stereo(), 10);
    CMemoryFileManager files;
    files.AddData("m.mp2", junk + reserved + frames);
    CMp3Decoder dec;
    ASSERT_TRUE(dec.Open(&files, "m.mp2"));
    EXPECT_EQ(dec.GetSampleRate(), 48000);
    EXPECT_EQ(dec.GetLayer(), 2);
    CMp3BufferOutput out(2, nullptr);
    EXPECT_EQ(dec.DecodeAll(out), 10);
    const long size = static_cast<long>(junk.size() + reserved.size() + frames.size());
    EXPECT_LE(files.BytesRead(), size + 8192);
    EXPECT_LE(files.ReadCalls(), size / 4096 + 8);
}

TEST(Mp3Stream, SkipsAnId3TagThatHoldsAFalseHeader)
{
    // An ID3v2 tag whose content looks like a 32 kHz single-channel frame.
    std::string tag = std::string("ID3\x03\x00\x00\x00\x00\x01\x00", 10);  // 128 bytes of content
    std::string content(128, '\0');
    const std::string fake = "\xFF\xFD\x18\xC0";
    content.replace(16, 4, fake);
    content.replace(16 + 104, 4, fake);
    const std::string frames = Frames(Layer2Stereo(), 4);
    DecodedPcm pcm = DecodeBytes(tag + content + frames);
    ASSERT_TRUE(pcm.opened);
    EXPECT_EQ(pcm.rate, 48000);
    EXPECT_EQ(pcm.channels, 2);
    EXPECT_EQ(pcm.frames, 4);
}

// The track's length counts frames, not the tag in front of them.
TEST(Mp3Stream, LengthLeavesTheId3TagOut)
{
    const std::string frames = Frames(Layer2Stereo(), 50);                 // 50 x 24 ms
    std::string tag = std::string("ID3\x03\x00\x00\x00\x03\x00\x00", 10);  // 49152 bytes of content
    tag += std::string(49152, '\0');
    for (const std::string& bytes : {frames, tag + frames}) {
        CMemoryFileManager files;
        files.AddData("t.mp3", bytes);
        CMp3Stream stream("t.mp3", &files);
        CMp3Header header;
        uint16_t* crc = nullptr;
        ASSERT_TRUE(header.Read(stream, &crc));
        EXPECT_NEAR(static_cast<double>(header.GetLength(stream)), 1200.0, 1.0) << bytes.size();
    }
}

TEST(Mp3Stream, BitsPastTheFrameBodyReadAsZero)
{
    Header h = Layer2Stereo();
    CMemoryFileManager files;
    files.AddData("m.mp2", Frames(h, 1, Body{0, 0, 0, 0, false}) + std::string(8, '\xFF'));
    CMp3Stream s("m.mp2", &files);
    uint32_t word = 0;
    ASSERT_TRUE(s.ReadHeader(word, false));
    const uint32_t body = static_cast<uint32_t>(CMp3FrameWriter::FrameLength(h) - 4);
    ASSERT_TRUE(s.ReadFrame(body));
    for (uint32_t i = 0; i < body * 8 / 16; ++i)
        s.GetBits(16);
    // The file's next bytes are FF, but the reader stays inside the body.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(s.GetBits(16), 0u);
    EXPECT_FALSE(s.ReadFrame(CMp3Stream::FRAME_BUFFER_BYTES + 1));
}

TEST(Mp3Stream, FramesClaimingMoreBitsThanTheyHoldDecode)
{
    // Allocation 15 everywhere claims far more sample bits than a frame of
    // 64 (Layer I) or 32 kbit/s (Layer II) holds; the reader stays within
    // the body.
    for (int layer : {1, 2}) {
        Header h;
        h.layer = layer;
        h.bitrateIndex = layer == 1 ? 2 : 1;
        h.crc = layer == 1;
        h.mode = 0;
        DecodedPcm pcm = DecodeBytes(Frames(h, 3, Body{15, 0, 5, 0x7FFF, false}));
        ASSERT_TRUE(pcm.opened) << layer;
        EXPECT_EQ(pcm.frames, 3) << layer;
    }
}

TEST(Mp3Stream, CrcMismatchDropsTheFrame)
{
    for (int layer : {1, 2}) {
        Header h = Layer2Stereo();
        h.layer = layer;
        h.bitrateIndex = layer == 1 ? 12 : 10;
        std::string bytes = Frames(h, 2) + CMp3FrameWriter::Layer12Frame(h, Body{3, 0, 10, 5, true}) + Frames(h, 2);
        DecodedPcm pcm = DecodeBytes(bytes);
        ASSERT_TRUE(pcm.opened);
        EXPECT_EQ(pcm.frames, 4) << "layer " << layer;
        EXPECT_EQ(pcm.samples.size(), 4u * (layer == 1 ? 384u : 1152u) * 2u);
    }
}

TEST(Mp3Stream, ThreeByteTailEndsTheStream)
{
    DecodedPcm pcm = DecodeBytes(Frames(Layer2Stereo(), 5) + "\xFF\xFD\x00");
    ASSERT_TRUE(pcm.opened);
    EXPECT_EQ(pcm.frames, 5);
}

// Every frame body of a 44.1 kHz file read in order, for the seek tests.
std::vector<std::string> AllBodies(CMemoryFileManager& files, const char* name)
{
    std::vector<std::string> bodies;
    CMp3Stream s(name, &files);
    CMp3Header h;
    uint16_t* crc = nullptr;
    while (h.Read(s, &crc))
        bodies.emplace_back(reinterpret_cast<const char*>(s.GetFrameBytes()), s.GetFrameLength());
    return bodies;
}

TEST(Mp3Stream, SeekAt44kLandsOnTheFrameThroughThePaddingTable)
{
    if (!mp3fix::HaveTool("sox") || !mp3fix::HaveTool("lame"))
        GTEST_SKIP() << "sox or lame is not installed";
    // 128 kbit/s at 44.1 kHz pads some frames and not others.
    const std::string path = mp3fix::Make(
        "seek_44k_128.mp3",
        "sox -n -r 44100 -c 2 -b 16 $TMPD/s.wav synth 4 sine 440 && lame --quiet -t -b 128 $TMPD/s.wav $OUT");
    ASSERT_FALSE(path.empty());
    CMemoryFileManager files;
    files.AddHostFile("m.mp3", path);
    const std::vector<std::string> bodies = AllBodies(files, "m.mp3");
    ASSERT_GT(bodies.size(), 100u);

    CMp3Stream s("m.mp3", &files);
    CMp3Header h;
    uint16_t* crc = nullptr;
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(h.Read(s, &crc));
    // Forward beyond the highest frame read, then back to frames already read.
    for (int target : {90, 7, 0, 89, 100, 1}) {
        ASSERT_TRUE(h.Seek(s, target)) << target;
        EXPECT_EQ(s.GetFrameIndex(), target);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.GetFrameBytes()), s.GetFrameLength()),
                  bodies[static_cast<size_t>(target)])
            << target;
    }
    EXPECT_EQ(h.m_padding.size(), 101u);
}

TEST(Mp3Stream, PaddingTableGrowsWithVariableBitRate)
{
    if (!mp3fix::HaveTool("sox") || !mp3fix::HaveTool("lame"))
        GTEST_SKIP() << "sox or lame is not installed";
    // Silence then noise: the first frames are the shortest, so the file
    // holds far more frames than its size divided by the first frame's length.
    const std::string path = mp3fix::Make(
        "vbr_growing.mp3",
        "sox -n -r 44100 -c 2 -b 16 $TMPD/a.wav synth 1 sine 0 gain -90 && "
        "sox -n -r 44100 -c 2 -b 16 $TMPD/b.wav synth 3 whitenoise && sox $TMPD/a.wav $TMPD/b.wav $TMPD/s.wav && "
        "lame --quiet -t -V 0 -B 320 $TMPD/s.wav $OUT");
    ASSERT_FALSE(path.empty());
    CMemoryFileManager files;
    files.AddHostFile("m.mp3", path);
    CMp3Stream s("m.mp3", &files);
    CMp3Header h;
    uint16_t* crc = nullptr;
    ASSERT_TRUE(h.Read(s, &crc));
    const uint32_t estimate = h.GetFrameCount(s);
    int frames = 1;
    while (h.Read(s, &crc))
        ++frames;
    EXPECT_EQ(h.m_padding.size(), static_cast<size_t>(frames));
    EXPECT_GT(static_cast<uint32_t>(frames), estimate);
    // Seeking in such a file is not exact, but stays safe.
    EXPECT_TRUE(h.Seek(s, 3) || g_nMp3Error == MP3_ERROR_FILE);
}

}  // namespace
