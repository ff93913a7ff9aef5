/*
 * Tests splitting and packing colour-coded text, then the text queue of g_DisplayEngine. PrintText
 * formats a text, packs it with its runs into a pool and queues it, and FlushText draws and
 * empties the queue. Split wraps SplitColorText as a vector of runs. The DrawnText fixture sets a
 * 640x480 16-bit mode, clears the canvas between Lock and Unlock, and reads pixels back row by
 * row. Its tests count pixel values and take bounding boxes to check colours, alignment, clipping,
 * shadow, brightness, font slots, drawing at once and Korean text in UTF-8 and CP949; font slots,
 * font files and measuring come last.
 */
#include <cstdarg>
#include <cstring>
#include <string>
#include <vector>

#include "DisplayFixture.h"
#include "display/SurfaceOps.h"
#include "platform/image/Font.h"
#include "platform/image/FontResources.h"

using namespace plat;

namespace {

struct TextRun {
    std::string text;
    int color;
};

std::vector<TextRun> Split(const std::string& s, uint32_t flags)
{
    // The list is static, so it is reused between calls and kept off the stack.
    static SColorTextList list;
    SplitColorText(s.data(), s.size(), flags, &list);
    std::vector<TextRun> v;
    for (int i = 0; i < list.nCount; ++i)
        v.push_back({std::string(list.Runs[i].szText, list.Runs[i].byLength), list.Runs[i].byColor});
    return v;
}

// Fonts count as present when the default face resolves to a file.
bool HaveFonts() { return !FontResources::FileFor("굴림", true).empty(); }

}  // namespace

TEST(ColorText, CodesStartRunsAsTheGrammarSays)
{
    // Flag 1 makes a slash and digits start a run, and flag 2 keeps the code in the text. Without
    // flag 1 the text is a single run in the default colour 255. Two digits are read only while
    // they give at most 25, so /26 is colour 2 and 50/50 ends in colour 5. A run left empty by the
    // next code is reused for it.
    struct Case {
        const char* text;
        uint32_t flags;
        std::vector<TextRun> runs;
    } cases[] = {
        {"Hi /15there", 1, {{"Hi ", 255}, {"there", 15}}},
        {"Hi /15there", 3, {{"Hi ", 255}, {"/15there", 15}}},
        {"Hi /15there", 2, {{"Hi /15there", 255}}},
        {"Hi /15there", 0, {{"Hi there", 255}}},
        {"/26x", 1, {{"6x", 2}}},
        {"50/50", 1, {{"50", 255}, {"0", 5}}},
        {"a/", 1, {{"a/", 255}}},               // "/" at the end is text
        {"a/b/ c", 1, {{"a/b/ c", 255}}},       // "/" before a non-digit is text
        {"/1/2x/0y", 1, {{"x", 2}, {"y", 0}}},  // an empty run is reused
        {"/25z/250", 1, {{"z", 25}, {"0", 25}}},
        {"", 1, {{"", 255}}},
    };
    for (const Case& c : cases) {
        auto got = Split(c.text, c.flags);
        ASSERT_EQ(got.size(), c.runs.size()) << c.text << " flags " << c.flags;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].text, c.runs[i].text) << c.text << " flags " << c.flags;
            EXPECT_EQ(got[i].color, c.runs[i].color) << c.text << " flags " << c.flags;
        }
    }
    // A run holds at most 255 characters, so 280 splits into 255 and 25, the second keeping colour
    // 255.
    auto longRuns = Split(std::string(280, 'k'), 2);
    ASSERT_EQ(longRuns.size(), 2u);
    EXPECT_EQ(longRuns[0].text.size(), 255u);
    EXPECT_EQ(longRuns[1].text.size(), 25u);
    EXPECT_EQ(longRuns[1].color, 255);
}

TEST(ColorText, WorstCasePackingFitsAndRunsAreCapped)
{
    // 149 kept codes of two characters each: 149 runs, 3 + 149 x 4 bytes,
    // more than the 512 a packed list was once assumed to need.
    std::string s;
    for (int i = 0; i < 149; ++i)
        s += "/1";
    s += "/";
    static SColorTextList list;
    // Flag 3 keeps each /1 as text and starts a run for it; the final lone slash joins the last
    // run as text.
    SplitColorText(s.data(), s.size(), 3, &list);
    EXPECT_EQ(list.nCount, 149);
    uint8_t packed[kMaxPackedText + 8];
    const size_t n = PackColorText(list, packed, kMaxPackedText);
    // The first two bytes give the total length, high byte first, and the third the run count;
    // each run takes 4 bytes and the trailing slash 1.
    EXPECT_EQ(n, 3u + 149 * 4 + 1);
    EXPECT_EQ(packed[0], n >> 8);
    EXPECT_EQ(packed[1], n & 0xFF);
    EXPECT_EQ(packed[2], 149);
    // A buffer of 100 bytes is too small for the list, so the call returns 0.
    EXPECT_EQ(PackColorText(list, packed, 100), 0u);  // does not fit: nothing written
    // More codes than runs: the list stops at its cap.
    std::string many;
    for (int i = 0; i < 400; ++i)
        many += "/3x";
    SplitColorText(many.data(), many.size(), 1, &list);
    // 400 codes ask for more runs than the list holds; the count stops one below kMaxRuns.
    EXPECT_EQ(list.nCount, SColorTextList::kMaxRuns - 1);
}

using TextQueue = DisplayFixture;

TEST_F(TextQueue, QueueLimitsAndFormatting)
{
    SDrawText t;
    // An empty text packs to 5 bytes, so the pool fills (2999 x 5 = 14995)
    // before the 5000 items do.
    for (int i = 0; i < 5001; ++i)
        g_DisplayEngine.PrintText(t, "%s", "");
    // A 3000th text would bring the pool to 3000 x 5 = 15000, its limit, so it is refused.
    EXPECT_EQ(g_DisplayEngine.GetTextCount(), 2999);
    EXPECT_EQ(g_DisplayEngine.GetTextPoolUsed(), 14995);
    g_DisplayEngine.FlushText();  // no mode: dropped, and emptied
    EXPECT_EQ(g_DisplayEngine.GetTextCount(), 0);
    EXPECT_EQ(g_DisplayEngine.GetTextPoolUsed(), 0);
    // A long format keeps 299 characters: 3 + 2 runs x 2 + 299 bytes.
    std::string big(1000, 'q');
    g_DisplayEngine.PrintText(t, "%s", big.c_str());
    EXPECT_EQ(g_DisplayEngine.GetTextPoolUsed(), 3 + 4 + 299);
    g_DisplayEngine.FlushText();
    // The worst run list of a 299-character text is queued whole.
    std::string codes;
    for (int i = 0; i < 149; ++i)
        codes += "/1";
    codes += "/";
    SDrawText kept;
    kept.dwFlags = DT_RUNS | DT_KEEPCODES;
    g_DisplayEngine.PrintText(kept, "%s", codes.c_str());
    EXPECT_EQ(g_DisplayEngine.GetTextPoolUsed(), 3 + 149 * 4 + 1);
    g_DisplayEngine.FlushText();
    // The pool: a text that would bring it to 15000 bytes or more is dropped.
    std::string chunk(295, 'p');  // packs to 3 + 4 + 295 = 302 bytes
    int accepted = 0;
    for (int i = 0; i < 60; ++i) {
        int before = g_DisplayEngine.GetTextCount();
        g_DisplayEngine.PrintText(t, "%s", chunk.c_str());
        accepted += g_DisplayEngine.GetTextCount() - before;
    }
    EXPECT_EQ(accepted, 49);  // 49 x 302 = 14798; one more would reach 15100
    EXPECT_LT(g_DisplayEngine.GetTextPoolUsed(), 15000);
    g_DisplayEngine.FlushText();
}

class DrawnText : public DisplayFixture {
protected:
    void SetUp() override
    {
        DisplayFixture::SetUp();
        if (!HaveFonts())
            GTEST_SKIP() << "fonts-nanum is not installed";
        // The last argument 1 gives the full-screen mode, whose white is 0xFFFF; the windowed mode
        // later reads white as 0x7FFF.
        ASSERT_EQ(g_DisplayEngine.SetDisplayMode(hwnd, 640, 480, 16, 2, 1), 1);
        Clear(0);
    }
    void Clear(uint16_t c)
    {
        ASSERT_EQ(g_DisplayEngine.Lock(), 1);
        FillSurface(g_DisplayEngine.GetMemoryPtr(), c);
        g_DisplayEngine.Unlock();
    }
    // The canvas pixels after the queue is drawn.
    std::vector<uint16_t> Flush()
    {
        g_DisplayEngine.FlushText();
        std::vector<uint16_t> px(640 * 480);
        EXPECT_EQ(g_DisplayEngine.Lock(), 1);
        SSurfaceDesc* d = g_DisplayEngine.GetMemoryPtr();
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                px[y * 640 + x] = d->Row(y)[x];
        g_DisplayEngine.Unlock();
        return px;
    }
    static int Count(const std::vector<uint16_t>& px, uint16_t v, int x0 = 0, int x1 = 640)
    {
        int n = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = x0; x < x1; ++x)
                n += px[y * 640 + x] == v;
        return n;
    }
    // Bounding box of the pixels that are not the background.
    static Rect Box(const std::vector<uint16_t>& px, uint16_t bg = 0)
    {
        // Starting inverted, the box stays empty, with right below left, when every pixel is
        // background.
        Rect r{640, 480, -1, -1};
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if (px[y * 640 + x] != bg) {
                    r.left = std::min(r.left, x);
                    r.top = std::min(r.top, y);
                    r.right = std::max(r.right, x + 1);
                    r.bottom = std::max(r.bottom, y + 1);
                }
        return r;
    }
};

TEST_F(DrawnText, ColourCodesPickTheTableColours)
{
    SDrawText t;
    t.nLeft = 10;
    t.nTop = 10;
    t.nColorIndex = 19;  // white
    t.dwFlags = DT_RUNS;
    g_DisplayEngine.PrintText(t, "%s", "WWWWW/13WWWWW");
    auto px = Flush();
    Rect box = Box(px);
    ASSERT_GT(box.right, box.left);
    // The two five-letter halves meet near the middle of the box, so white and the table colour
    // are counted on either side of it.
    const int mid = (box.left + box.right) / 2;
    EXPECT_GT(Count(px, 0xFFFF, box.left, mid), 20);  // white before the code
    EXPECT_EQ(Count(px, 0xFFFF, mid, 640), 0);
    EXPECT_GT(Count(px, 0xF800, mid, 640), 20);  // 0x0000FF: red after it
    EXPECT_EQ(Count(px, 0xF800, 0, mid), 0);

    // The default flags draw the code as text in one colour.
    Clear(0);
    t.dwFlags = 2;
    g_DisplayEngine.PrintText(t, "%s", "WWWWW/13WWWWW");
    px = Flush();
    EXPECT_EQ(Count(px, 0xF800), 0);
    EXPECT_GT(Count(px, 0xFFFF), 40);
}

TEST_F(DrawnText, ColourZeroAndOutOfRangeIndexesUseTheOwnColour)
{
    struct Case {
        int index;
        ColorRef own;
        uint16_t base, zero;  // pixels of the base colour and of colour 0
    } cases[] = {
        {-5, 0x0000FF00, 0x07E0, 0x07E0},          // a negative index: own colour for both
        {26, 0x00FF0000, 0x001F, 0x001F},          // blue
        {15, 0x0000FF00, 0xFFE0, 0xFFE0},          // table colour 15 (yellow) for both
        {0x100 + 19, 0x000000FF, 0xFFFF, 0xF800},  // low byte selects the base; colour 0 uses the own colour
    };
    // A negative or out-of-range index falls back to crColor, read with red in the low byte, so
    // 0x00FF0000 draws blue 0x001F. An index above 0xFF uses its low byte for the base colour.
    for (const Case& c : cases) {
        Clear(0);
        SDrawText t;
        t.nColorIndex = c.index;
        t.crColor = c.own;
        t.dwFlags = DT_RUNS;
        t.nTop = 100;
        // The text switches to colour 0 halfway, so the right half shows what colour 0 resolves
        // to.
        g_DisplayEngine.PrintText(t, "%s", "MMMM/0MMMM");
        auto px = Flush();
        Rect box = Box(px);
        const int mid = (box.left + box.right) / 2;
        EXPECT_GT(Count(px, c.base, 0, mid), 10) << c.index;
        EXPECT_GT(Count(px, c.zero, mid, 640), 10) << c.index;
    }
}

TEST_F(DrawnText, CentredBoxAlignmentClipAndShadow)
{
    SDrawText t;
    t.nRight = 640;
    t.nBottom = 480;
    t.nAlignH = 1;
    t.nAlignV = 1;
    t.nColorIndex = 19;
    const char* text = "Tavu 1234";
    Size sz;
    // The result of slot 1 is 20 pixels high, its slot height.
    g_DisplayEngine.MeasureText(1, text, static_cast<int>(std::strlen(text)), &sz, false);
    ASSERT_GT(sz.cx, 0);
    EXPECT_EQ(sz.cy, 20);
    g_DisplayEngine.PrintText(t, "%s", text);
    auto px = Flush();
    Rect box = Box(px);
    // Centring in the 640x480 box puts the text at 320 - cx/2, 240 - cy/2; the right edge may pass
    // the measured width by 2 pixels.
    const int x = 320 - sz.cx / 2, y = 240 - sz.cy / 2;
    EXPECT_GE(box.left, x);
    EXPECT_LE(box.right, x + sz.cx + 2);
    EXPECT_GE(box.top, y);
    EXPECT_LE(box.bottom, y + sz.cy);

    // Clipped to a rectangle, with a black shadow on a grey canvas.
    Clear(0x8410);
    Rect clip{0, 0, 330, 480};
    t.prcClip = &clip;
    t.dwFlags = 2 | DT_SHADOW;
    g_DisplayEngine.PrintText(t, "%s", text);
    clip = {0, 0, 0, 0};  // the queue keeps its own copy
    px = Flush();
    box = Box(px, 0x8410);
    EXPECT_LE(box.right, 330);
    // On grey 0x8410 the shadow shows as black and the text as white, and no pixel passes the
    // clip's right edge of 330.
    EXPECT_GT(Count(px, 0x0000), 10);
    EXPECT_GT(Count(px, 0xFFFF), 10);
}

TEST_F(DrawnText, BrightnessScalesTheTextColour)
{
    // A second value of 0 gives a text factor of 0.75, so white becomes 255 x 0.75 = 191.25, drawn
    // as 191 per channel.
    g_DisplayEngine.SetBrightness(5, 0);
    EXPECT_FLOAT_EQ(g_DisplayEngine.GetTextFactor(), 0.75f);
    SDrawText t;
    t.nColorIndex = 19;
    g_DisplayEngine.PrintText(t, "%s", "HHHH");
    auto px = Flush();
    EXPECT_EQ(Count(px, 0xFFFF), 0);
    const uint16_t dim = static_cast<uint16_t>(PixelFormats::FromColor(PixelFormat::Rgb565, Rgb(191, 191, 191)));
    EXPECT_GT(Count(px, dim), 10);
    g_DisplayEngine.SetBrightness(5, 4);
    EXPECT_FLOAT_EQ(g_DisplayEngine.GetTextFactor(), 1.25f);
    // A first value of 1 or a negative second value leaves the factor at 1.0.
    g_DisplayEngine.SetBrightness(1, 4);
    EXPECT_FLOAT_EQ(g_DisplayEngine.GetTextFactor(), 1.0f);
    g_DisplayEngine.SetBrightness(5, -1);
    EXPECT_FLOAT_EQ(g_DisplayEngine.GetTextFactor(), 1.0f);
    g_DisplayEngine.SetBrightness(5, 2);
}

TEST_F(DrawnText, UnusableFontSlotsDrawWithTheDefault)
{
    // Slots -3, 7, 13 and 1000 must still draw white text.
    for (int slot : {-3, 7, 13, 1000}) {
        Clear(0);
        SDrawText t;
        t.nFont = slot;
        t.nColorIndex = 19;
        g_DisplayEngine.PrintText(t, "%s", "slot");
        auto px = Flush();
        EXPECT_GT(Count(px, 0xFFFF), 10) << slot;
    }
}

TEST_F(DrawnText, DrawNowOnlyWhileLocked)
{
    SDrawText t;
    t.bDrawNow = 1;
    t.nColorIndex = 19;
    g_DisplayEngine.PrintText(t, "%s", "now");  // not locked: a box, nothing drawn
    EXPECT_EQ(Boxes("GetMemoryPtr"), 1u);
    EXPECT_EQ(g_DisplayEngine.GetTextCount(), 0);
    ASSERT_EQ(g_DisplayEngine.Lock(), 1);
    // While locked, the text is drawn at once onto the locked surface instead of being queued, and
    // the lock is kept.
    g_DisplayEngine.PrintText(t, "%s", "now");
    EXPECT_EQ(g_DisplayEngine.IsLocked(), 1);  // still locked for the scene
    SSurfaceDesc* d = g_DisplayEngine.GetMemoryPtr();
    int white = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x)
            white += d->Row(y)[x] == 0xFFFF;
    g_DisplayEngine.Unlock();
    EXPECT_GT(white, 10);
    // Windowed, through the bitmap's own context.
    ASSERT_EQ(g_DisplayEngine.SetDisplayMode(hwnd, 640, 480, 16, 2, 0), 1);
    ASSERT_EQ(g_DisplayEngine.Lock(), 1);
    g_DisplayEngine.PrintText(t, "%s", "now");
    d = g_DisplayEngine.GetMemoryPtr();
    white = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x)
            white += d->Row(y)[x] == 0x7FFF;
    g_DisplayEngine.Unlock();
    EXPECT_GT(white, 10);
}

TEST_F(DrawnText, KoreanTextsInUtf8AndCp949)
{
    SDrawText t;
    t.nColorIndex = 19;
    g_DisplayEngine.PrintText(t, "%s", "가나다");
    auto utf8 = Flush();
    Clear(0);
    t.dwFlags |= DT_CP949;
    g_DisplayEngine.PrintText(t, "%s", "\xB0\xA1\xB3\xAA\xB4\xD9");  // the same in code page 949
    auto cp949 = Flush();
    EXPECT_GT(Count(utf8, 0xFFFF), 20);
    // Both encodings must give exactly the same pixels.
    EXPECT_EQ(utf8, cp949);
}

// Bytes that read as valid UTF-8 ("¥¡") are "짜징" when they come from
// data; a program text queued after them is UTF-8 again.
TEST_F(DrawnText, DataTextsAreCp949EvenWhenTheyLookLikeUtf8)
{
    SDrawText t;
    t.nColorIndex = 19;
    g_DisplayEngine.PrintText(t, "%s", "짜징");
    auto literal = Flush();
    Clear(0);
    SDrawText data = t;
    data.dwFlags |= DT_CP949;
    // DT_CP949 makes these bytes read as CP949.
    g_DisplayEngine.PrintText(data, "%s", "\xC2\xA5\xC2\xA1");
    SDrawText below = t;
    below.nTop = 100;
    g_DisplayEngine.PrintText(below, "%s", "짜징");
    auto both = Flush();
    Clear(0);
    g_DisplayEngine.PrintText(t, "%s", "\xC2\xA5\xC2\xA1");
    auto latin = Flush();

    EXPECT_GT(Count(literal, 0xFFFF), 20);
    // The top half of `both` is the data text, the rest the literal moved
    // down by 100 rows.
    std::vector<uint16_t> top(both.begin(), both.begin() + 640 * 100), lower(both.begin() + 640 * 100, both.end());
    EXPECT_EQ(top, std::vector<uint16_t>(literal.begin(), literal.begin() + 640 * 100));
    // The lower part must equal the literal's first 380 rows, which shows the text queued after
    // the data text went back to UTF-8.
    EXPECT_EQ(lower, std::vector<uint16_t>(literal.begin(), literal.end() - 640 * 100));
    // Without the flag, the same bytes draw as other characters.
    EXPECT_NE(latin, literal);

    Size fromData, asUtf8, syllables;
    g_DisplayEngine.MeasureText(1, "\xC2\xA5\xC2\xA1", 4, &fromData, false, TextEncoding::Cp949);
    g_DisplayEngine.MeasureText(1, "\xC2\xA5\xC2\xA1", 4, &asUtf8, false);
    g_DisplayEngine.MeasureText(1, "짜징", 6, &syllables, false);
    // Measured as CP949 the bytes give the syllables' width, and measured as UTF-8 they do not.
    EXPECT_EQ(fromData.cx, syllables.cx);
    EXPECT_NE(asUtf8.cx, syllables.cx);
}

TEST_F(TextQueue, FontSlotsAndFontFiles)
{
    // Slot 1 is set up in advance with its face, height 20 and weight 700.
    EXPECT_EQ(g_DisplayEngine.GetFontSlot(1).bUsed, 1);
    EXPECT_STREQ(g_DisplayEngine.GetFontSlot(1).szFace, "굴림");
    EXPECT_EQ(g_DisplayEngine.GetFontSlot(1).nHeight, 20);
    EXPECT_EQ(g_DisplayEngine.GetFontSlot(1).nWeight, 700);
    // Slots run from 0 to 12, so 13 and -1 are refused.
    EXPECT_FALSE(g_DisplayEngine.SetFont(13, 10, 400, "x"));
    EXPECT_FALSE(g_DisplayEngine.SetFont(-1, 10, 400, "x"));
    std::string longFace(150, 'f');
    EXPECT_TRUE(g_DisplayEngine.SetFont(12, 10, 400, longFace.c_str()));
    // A 150-character face is kept as its first 99 characters.
    EXPECT_EQ(std::strlen(g_DisplayEngine.GetFontSlot(12).szFace), 99u);

    std::string folder(600, 'd');
    EXPECT_FALSE(g_DisplayEngine.AddFontFile(0, folder.c_str(), "x.ttf"));  // does not fit 512
    EXPECT_FALSE(g_DisplayEngine.AddFontFile(5, "/", "x.ttf"));
    // A folder that does not exist is refused.
    EXPECT_FALSE(g_DisplayEngine.AddFontFile(0, "/nonexistent/", "x.ttf"));
    std::string file = FontResources::FileFor("Times New Roman", false);
    if (file.empty())
        GTEST_SKIP() << "fonts-nanum is not installed";
    size_t slash = file.rfind('/');
    // The folder is passed with its trailing slash, and the file name on its own.
    EXPECT_TRUE(g_DisplayEngine.AddFontFile(0, file.substr(0, slash + 1).c_str(), file.substr(slash + 1).c_str()));
}

TEST_F(TextQueue, MeasureAndRunColourQueries)
{
    Size sz{-1, -1};
    g_DisplayEngine.MeasureText(1, "abc", 3, &sz, false);  // no mode: nothing
    EXPECT_EQ(sz.cx, -1);
    ASSERT_EQ(g_DisplayEngine.SetDisplayMode(hwnd, 640, 480, 16, 2, 1), 1);
    std::string big(1024, 'a');
    g_DisplayEngine.MeasureText(1, big.c_str(), 1024, &sz, false);
    // A 1024-byte text is not measured either, so sz stays unchanged.
    EXPECT_EQ(sz.cx, -1);
    if (HaveFonts()) {
        Size plain, coded, kept;
        g_DisplayEngine.MeasureText(1, "ab", 2, &plain, false);
        g_DisplayEngine.MeasureText(1, "a/12b", 5, &coded, false);
        g_DisplayEngine.MeasureText(1, "a/12b", 5, &kept, true);
        // Colour codes take no width unless the last argument keeps them.
        EXPECT_EQ(plain.cx, coded.cx);
        EXPECT_GT(kept.cx, coded.cx);
    }
    // The result is the colour of the last code, or the given default when there is none; a
    // trailing /0 counts as colour 0.
    EXPECT_EQ(g_DisplayEngine.GetTextRunColor("plain", 7), 7);
    EXPECT_EQ(g_DisplayEngine.GetTextRunColor("a/3b/14c", 7), 14);
    EXPECT_EQ(g_DisplayEngine.GetTextRunColor("a/0", 7), 0);
}
