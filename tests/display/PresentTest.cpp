/*
 * Tests cover what reaches the screen and the text and colour conversions behind it. A fade paced
 * by CWaitTimer is checked for timing, present count and darkening order. Frame capture is tested
 * as PNG files written every Nth present or on request, with requests from F12 and from an input
 * script. The TextCodec tests check UTF-8 and CP949 decoding, with one U+FFFD per undecodable
 * sequence, and the PixelFormats tests check colour conversion both ways.
 */
#include <filesystem>
#include <vector>

#include "DisplayFixture.h"
#include "InputFixture.h"
#include "display/CWaitTimer.h"
#include "display/SurfaceOps.h"
#include "platform/host/TextCodec.h"
#include "platform/image/PngFile.h"
#include "platform/window/FrameCapture.h"
#include "tests/support/ScratchDir.h"

using namespace plat;

using Presenting = DisplayFixture;

// A fade as the scenes run it: per level a wait timer, the picture copied
// over the canvas, darkened, unlocked and presented, then the wait.
TEST_F(Presenting, FadeOutPresentsEveryLevelAtItsPace)
{
    ASSERT_EQ(g_DisplayEngine.SetDisplayMode(hwnd, 640, 480, 16, 2, 1), 1);
    std::vector<uint16_t> picture(640 * 480, 0xFFFF);
    // A 640×480 all-white 565 picture with a pitch of 1280 bytes, wrapped as a surface with no
    // device context.
    SSurfaceDesc pic{1280, 640, 480, picture.data(), nullptr, 0};
    const Rect whole{0, 0, 640, 480};
    const uint32_t start = clock->Milliseconds();
    const uint64_t presents = ScreenOutput::PresentCount();
    std::vector<ColorRef> shown;
    // There are 17 levels, 16 down to 0, each presented once.
    for (int level = 16; level >= 0; --level) {
        CWaitTimer wait;
        // Each level's timer starts before its drawing, so Wait sleeps only what is left of 100
        // ms, and 17 levels take exactly 1700 ms on the virtual clock.
        wait.Start(100);
        if (g_DisplayEngine.Lock()) {
            SSurfaceDesc* d = g_DisplayEngine.GetMemoryPtr();
            CopySurface(d, 0, 0, &pic, &whole, &whole);
            DarkenSurface(d, static_cast<unsigned>(level), 1);
            g_DisplayEngine.Unlock();
            g_DisplayEngine.FlushText();
            g_DisplayEngine.Flip();
            shown.push_back(ScreenOutput::LastPixel(320, 240));
        }
        wait.Wait();
    }
    EXPECT_EQ(clock->Milliseconds() - start, 1700u);
    EXPECT_EQ(ScreenOutput::PresentCount(), presents + 17);
    ASSERT_EQ(shown.size(), 17u);
    EXPECT_EQ(shown.front(), Rgb(255, 255, 255));
    // shown[i] holds level 16 - i, so shown[8] is the middle level 8.
    EXPECT_EQ(shown[8], PixelFormats::ToColor(PixelFormat::Rgb565, 0x7BEF));
    EXPECT_EQ(shown.back(), Rgb(0, 0, 0));
    // Red never grows as the levels go down.
    for (size_t i = 1; i < shown.size(); ++i)
        EXPECT_LE(RedOf(shown[i]), RedOf(shown[i - 1]));
}

TEST_F(Presenting, CaptureEveryNthPresentToPng)
{
    namespace fs = std::filesystem;
    ScratchDir scratch{"frames-"};
    const fs::path& dir = scratch.path;
    setenv("TAVU_CAPTURE", dir.c_str(), 1);
    // With period 3, only presents whose number is a multiple of 3 are written.
    setenv("TAVU_CAPTURE_EVERY", "3", 1);
    ASSERT_EQ(g_DisplayEngine.SetDisplayMode(hwnd, 64, 48, 16, 2, 1), 1);
    // This is the number of the first present in the loop, counted before anything is flipped.
    const uint64_t first = ScreenOutput::PresentCount() + 1;
    for (int i = 0; i < 7; ++i) {
        ASSERT_EQ(g_DisplayEngine.Lock(), 1);
        FillSurface(g_DisplayEngine.GetMemoryPtr(), static_cast<uint16_t>(0xF800 >> i));
        g_DisplayEngine.GetMemoryPtr()->Row(47)[63] = 0x07E0;
        g_DisplayEngine.Unlock();
        g_DisplayEngine.Flip();
    }
    int files = 0;
    for (uint64_t n = first; n < first + 7; ++n) {
        char name[32];
        // Files are named by the six-digit present number, for example frame-000012.png for
        // present 12.
        std::snprintf(name, sizeof name, "frame-%06llu.png", static_cast<unsigned long long>(n));
        const bool exists = fs::exists(dir / name);
        // Seven consecutive numbers hold two or three multiples of 3, so at least two files must
        // exist.
        EXPECT_EQ(exists, n % 3 == 0) << name;
        if (!exists)
            continue;
        ++files;
        int w = 0, h = 0;
        std::vector<uint8_t> rgb;
        ASSERT_TRUE(PngFile::ReadRgb((dir / name).string(), w, h, rgb));
        EXPECT_EQ(w, 64);
        EXPECT_EQ(h, 48);
        // This is the bottom-right pixel (47, 63), three bytes per pixel: (47 * 64 + 63) * 3 =
        // 9213, and 0x07E0 was written there as pure green.
        const size_t last = (47 * 64 + 63) * 3;
        EXPECT_EQ(rgb[last], 0);
        EXPECT_EQ(rgb[last + 1], 255);
        EXPECT_EQ(rgb[last + 2], 0);
        // Present n showed the fill 0xF800 >> (n - first); the third present, for example, is
        // filled with 0xF800 >> 2 = 0x3E00.
        const ColorRef c = PixelFormats::ToColor(PixelFormat::Rgb565, static_cast<uint16_t>(0xF800 >> (n - first)));
        EXPECT_EQ(rgb[0], RedOf(c)) << name;
        EXPECT_EQ(rgb[1], GreenOf(c)) << name;
    }
    EXPECT_GE(files, 2);
    // Without a period only a requested frame is written.
    unsetenv("TAVU_CAPTURE_EVERY");
    const uint64_t written = FrameCapture::FilesWritten();
    g_DisplayEngine.Flip();
    EXPECT_EQ(FrameCapture::FilesWritten(), written);
    // A request covers only the next Flip; the one after it writes nothing.
    FrameCapture::RequestNext();
    g_DisplayEngine.Flip();
    EXPECT_EQ(FrameCapture::FilesWritten(), written + 1);
    g_DisplayEngine.Flip();
    EXPECT_EQ(FrameCapture::FilesWritten(), written + 1);
    unsetenv("TAVU_CAPTURE");
}

class CaptureKey : public InputFixture {};

TEST_F(CaptureKey, F12AndTheScriptAskForAFrame)
{
    namespace fs = std::filesystem;
    ScratchDir scratch{"keyframes-"};
    const fs::path& dir = scratch.path;
    setenv("TAVU_CAPTURE", dir.c_str(), 1);
    ASSERT_EQ(g_DisplayEngine.SetDisplayMode(hwnd, 16, 16, 16, 2, 1), 1);
    uint64_t written = FrameCapture::FilesWritten();
    Key("F12", true);
    // A key repeat while F12 is held adds no request, so two flips write one file.
    Key("F12", true, true);  // held: one request
    Key("F12", false);
    g_DisplayEngine.Flip();
    g_DisplayEngine.Flip();
    EXPECT_EQ(FrameCapture::FilesWritten(), written + 1);
    EXPECT_TRUE(fs::exists(FrameCapture::LastFile()));
    std::vector<ScriptedEvent> ev;
    std::string error;
    // A script event at time 0 asks for a capture; it is delivered once the queue is dispatched,
    // and the next Flip writes the file.
    ASSERT_TRUE(ScriptedInput::Parse("0 capture\n", ev, error));
    ScriptedInput::Install(ev);
    Dispatch();
    g_DisplayEngine.Flip();
    EXPECT_EQ(FrameCapture::FilesWritten(), written + 2);
    // InputFixture's TearDown doesn't restore the display, so this test releases the mode itself.
    g_DisplayEngine.RestoreDisplayMode();
    unsetenv("TAVU_CAPTURE");
}

TEST(TextCodec, EachEncodingAsToldAndBadBytesSurvive)
{
    // Plain ASCII decodes the same in both encodings.
    EXPECT_EQ(TextCodec::Decode("abc", TextEncoding::Utf8), U"abc");
    EXPECT_EQ(TextCodec::Decode("abc", TextEncoding::Cp949), U"abc");
    EXPECT_EQ(TextCodec::Decode("굴림", TextEncoding::Utf8), U"굴림");
    EXPECT_EQ(TextCodec::Decode("\xB1\xBC\xB8\xB2", TextEncoding::Cp949), U"굴림");
    EXPECT_EQ(TextCodec::Cp949ToUtf8("\xB0\xA1"), "가");
    // A double-byte character cut in two, and bytes that are nothing, in
    // either encoding: one U+FFFD per byte passed over.
    EXPECT_EQ(TextCodec::Decode("a\xB0", TextEncoding::Cp949), U"a\uFFFD");
    EXPECT_EQ(TextCodec::Decode("a\xB0", TextEncoding::Utf8), U"a\uFFFD");
    EXPECT_EQ(TextCodec::Decode("\xC0\x80z", TextEncoding::Utf8), U"\uFFFD\uFFFDz");  // overlong
    EXPECT_EQ(TextCodec::Decode("\xE0\xA0", TextEncoding::Utf8), U"\uFFFD\uFFFD");    // cut off
    EXPECT_FALSE(TextCodec::IsValidUtf8("\xC0\x80"));
    EXPECT_FALSE(TextCodec::IsValidUtf8("\xED\xA0\x80"));  // surrogate
    EXPECT_FALSE(TextCodec::IsValidUtf8("\xE0\xA0"));
    std::string junk;
    for (int i = 0; i < 512; ++i)
        junk += static_cast<char>(i * 37);
    for (TextEncoding e : {TextEncoding::Utf8, TextEncoding::Cp949}) {
        const std::u32string d = TextCodec::Decode(junk, e);
        // Each decoded character uses at least one byte, so the text can't get longer than the
        // input.
        EXPECT_LE(d.size(), junk.size());
        EXPECT_NE(d.find(U'\uFFFD'), std::u32string::npos);
    }
}

// Every undecodable CP949 sequence gives one U+FFFD, and decoding goes on at
// the byte after it: a pair the code page has no character for is one
// sequence, a lead byte before a byte that cannot follow it is one of its
// own (the byte after it is read again), in the middle of a text and at its
// end.
TEST(TextCodec, Cp949UndecodableSequencesGiveOneReplacementEach)
{
    const struct {
        const char* what;
        std::string bytes;
        std::u32string text;
    } cases[] = {
        {"unmapped pair A2 E8 inside", "AB\xA2\xE8xz", U"AB\uFFFDxz"},
        {"unmapped pair at the end", "name\xA2\xE8", U"name\uFFFD"},
        {"unmapped pair alone", "\xA2\xE8", U"\uFFFD"},
        {"between syllables", "\xB0\xA1\xA2\xE8\xB0\xA1", U"가\uFFFD가"},
        {"user-defined pair", "\xC9\xA1z", U"\uFFFDz"},
        {"lead before a space", "\xA1 x", U"\uFFFD x"},
        {"lead before a line feed", "\xB0\n", U"\uFFFD\n"},
        {"lead at the end", "a\xB0", U"a\uFFFD"},
        {"bytes that start nothing", "\x80\x41\xFFq", U"\uFFFDA\uFFFDq"},
        {"mapped pair with a letter trail", "\xA2\x41", U"\uC910"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TextCodec::Decode(c.bytes, TextEncoding::Cp949), c.text);
    }
    // Cp949ToUtf8 writes the replacement character as its UTF-8 bytes EF BF BD.
    EXPECT_EQ(TextCodec::Cp949ToUtf8("name\xA2\xE8"), "name\xEF\xBF\xBD");
}

// CP949 syllables whose two bytes are also a valid UTF-8 character: read
// from data they are the syllable, never the Latin sign.
TEST(TextCodec, Cp949SyllablesThatLookLikeUtf8)
{
    const struct {
        const char* bytes;
        const char32_t* fromData;
        const char32_t* asUtf8;
    } cases[] = {
        {"\xC2\xA5\xC2\xA1", U"짜징", U"¥¡"},
        {"\xC2\x81", U"혖", U"\u0081"},  // the first of them (extended range)
        {"\xC3\xBB", U"청", U"û"},
        {"\xC3\x84", U"횆", U"Ä"},
        {"\xC5\x81", U"흟", U"Ł"},
        {"\xC7\xB5", U"풩", U"ǵ"},
        {"\xC8\xBF", U"효", U"ȿ"},  // the last
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(TextCodec::IsValidUtf8(c.bytes)) << c.bytes;
        // Decoding follows the encoding the caller names, and Decode with no encoding reads the
        // bytes as UTF-8.
        EXPECT_EQ(TextCodec::Decode(c.bytes, TextEncoding::Cp949), c.fromData) << c.bytes;
        EXPECT_EQ(TextCodec::Decode(c.bytes, TextEncoding::Utf8), c.asUtf8) << c.bytes;
        EXPECT_EQ(TextCodec::Decode(c.bytes), c.asUtf8) << c.bytes;  // a program text
    }
    // Every such pair: lead C2-DF, trail 80-BF.  345 of them are syllables.
    int syllables = 0;
    // The loops try 30 lead bytes × 64 trail bytes = 1920 pairs and count those that decode to one
    // character in the Hangul syllable block U+AC00 to U+D7A3.
    for (int lead = 0xC2; lead <= 0xDF; ++lead)
        for (int trail = 0x80; trail <= 0xBF; ++trail) {
            const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            const std::u32string d = TextCodec::Decode(std::string_view(pair, 2), TextEncoding::Cp949);
            syllables += d.size() == 1 && d[0] >= 0xAC00 && d[0] <= 0xD7A3;
        }
    EXPECT_EQ(syllables, 345);
}

TEST(PixelFormats, ColoursBothWays)
{
    EXPECT_EQ(PixelFormats::FromColor(PixelFormat::Rgb565, 0xFFFFFF), 0xFFFFu);
    // 555 has five bits per channel, so white is 0x7FFF with bit 15 clear, while 565 white fills
    // all 16 bits.
    EXPECT_EQ(PixelFormats::FromColor(PixelFormat::Rgb555, 0xFFFFFF), 0x7FFFu);
    EXPECT_EQ(PixelFormats::FromColor(PixelFormat::Rgb565, Rgb(255, 0, 0)), 0xF800u);
    EXPECT_EQ(PixelFormats::FromColor(PixelFormat::Rgb555, Rgb(0, 0, 255)), 0x001Fu);
    EXPECT_EQ(PixelFormats::ToColor(PixelFormat::Rgb565, 0x07E0), Rgb(0, 255, 0));
    // Bit 15 of a converted 555 picture is not a colour.
    EXPECT_EQ(PixelFormats::ToColor(PixelFormat::Rgb555, 0x83E0), PixelFormats::ToColor(PixelFormat::Rgb555, 0x03E0));
    // A 32-bit value splits into its three bytes, high to low, as red, green and blue.
    EXPECT_EQ(PixelFormats::ToColor(PixelFormat::Rgb32, 0x123456), Rgb(0x12, 0x34, 0x56));
}
