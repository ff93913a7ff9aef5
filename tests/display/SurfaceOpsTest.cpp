/*
 * Checks the 16-bit pixel routines on TestSurface pictures, whose rows are followed by padding
 * that must stay untouched. DarkenSurface scales each channel by a level through shifted masks.
 * ConvertSurface moves pixels between 565 and 555 without loss, and the copy routines clip against
 * source, destination and optional bounds. ColorKeyCopy and ScaledKeyCopy skip key pixels, and
 * FillRect16, FillSurface and FillBytes fill with clipping or at other depths. The cases compare
 * exact pixel values or counts of a value.
 */
#include <gtest/gtest.h>

#include "TestSurface.h"
#include "display/SurfaceOps.h"

TEST(DarkenSurface, LevelsGiveExactPixels)
{
    struct Case {
        unsigned level;
        uint8_t is565;
        uint16_t in, out;
    } cases[] = {
        {16, 1, 0xFFFF, 0xFFFF},
        {8, 1, 0xFFFF, 0x7BEF},
        {0, 1, 0xFFFF, 0x0000},
        {17, 1, 0x1234, 0x1234},
        {static_cast<unsigned>(-3), 1, 0x1234, 0x1234},  // a negative level is a huge one: nothing
        {15, 1, 0xFFFF, 0xD71A},                         // each term truncated on its own
        {4, 1, 0xFFFF, 0x39E7},
        {2, 1, 0xFFFF, 0x18E3},
        {1, 1, 0xFFFF, 0x0861},
        {12, 1, 0xF800, 0xB000},
        {8, 0, 0x7FFF, 0x3DEF},
        {8, 0, 0xFFFF, 0x3DEF},  // the 555 masks clear bit 15
        {15, 0, 0x7FFF, 0x6B5A},
        {1, 0, 0x7FFF, 0x0421},
        {16, 0, 0xFFFF, 0xFFFF},
    };
    // Levels above 16 leave pixels unchanged, and each term is truncated on its own; level 15 on
    // 0xFFFF sums 0x7BEF + 0x39E7 + 0x18E3 + 0x0861 = 0xD71A.
    for (const Case& c : cases) {
        TestSurface s(7, 3, c.in);  // odd width: the tail after the 4-pixel groups
        DarkenSurface(&s.desc, c.level, c.is565);
        EXPECT_EQ(s.Count(c.out), 21) << "level " << c.level << " 565 " << int(c.is565) << " in " << std::hex << c.in;
        EXPECT_TRUE(s.PaddingIntact());
    }
}

TEST(DarkenSurface, EveryLevelMatchesTheTermRule)
{
    // Each channel scaled separately with per-term truncation, for every
    // level and a spread of pixels, in both formats.
    for (int is565 = 0; is565 < 2; ++is565)
        for (unsigned level = 1; level < 16; ++level) {
            TestSurface s(64, 2);
            for (int i = 0; i < 128; ++i)
                s.At(i % 64, i / 64) = static_cast<uint16_t>(i * 0x1FF + 7);
            DarkenSurface(&s.desc, level, static_cast<uint8_t>(is565));
            // Mask b keeps only the channel bits that stay inside their channel after shifting by
            // b + 1, so nothing spills into the next channel; level bit 8 uses shift 1 and bit 1
            // uses shift 4.
            const uint16_t m[4] = {
                static_cast<uint16_t>(is565 ? 0x7BEF : 0x3DEF), static_cast<uint16_t>(is565 ? 0x39E7 : 0x1CE7),
                static_cast<uint16_t>(is565 ? 0x18E3 : 0x0C63), static_cast<uint16_t>(is565 ? 0x0861 : 0x0421)};
            for (int i = 0; i < 128; ++i) {
                uint16_t p = static_cast<uint16_t>(i * 0x1FF + 7);
                unsigned want = 0;
                // For level 12 (bits 8 and 4) on 565 0xF800 this gives (0x7C00 & 0x7BEF) + (0x3E00
                // & 0x39E7) = 0x7800 + 0x3800 = 0xB000, as the table above expects.
                for (int b = 0; b < 4; ++b)
                    if (level & (8 >> b))
                        want += (p >> (b + 1)) & m[b];
                ASSERT_EQ(s.At(i % 64, i / 64), want) << level << " " << is565 << " " << i;
            }
        }
}

TEST(ConvertSurface, RoundTripsAndKeepsLowGreenInBit15)
{
    struct Case {
        uint16_t p565, p555;
    } cases[] = {{0xFFFF, 0xFFFF}, {0x07E0, 0x83E0}, {0xF800, 0x7C00}, {0x001F, 0x001F}, {0x0020, 0x8000}};
    for (const Case& c : cases) {
        TestSurface s(5, 2, c.p565);
        ConvertSurface(&s.desc, 0);
        EXPECT_EQ(s.Count(c.p555), 10) << std::hex << c.p565;
        ConvertSurface(&s.desc, 1);
        EXPECT_EQ(s.Count(c.p565), 10) << std::hex << c.p565;
        EXPECT_TRUE(s.PaddingIntact());
    }
    // Every 16-bit value survives 565 -> 555 -> 565.
    TestSurface all(256, 256);
    // One pixel for each of the 65536 values shows that no value is lost.
    for (int i = 0; i < 65536; ++i)
        all.At(i % 256, i / 256) = static_cast<uint16_t>(i);
    ConvertSurface(&all.desc, 0);
    ConvertSurface(&all.desc, 1);
    for (int i = 0; i < 65536; ++i)
        ASSERT_EQ(all.At(i % 256, i / 256), i);
}

TEST(ConvertSurface, TaggedFormOnlyConvertsWhenTheFormatDiffers)
{
    TestSurface s(4, 1, 0xF800);
    uint8_t is565 = 1;
    EXPECT_FALSE(ConvertSurfaceTagged(&s.desc, &is565, 1));  // already 565: a blind toggle would give 0xF020
    EXPECT_EQ(s.Count(0xF800), 4);
    // The tag follows each conversion, so asking again for the format already held leaves the
    // pixels alone.
    EXPECT_TRUE(ConvertSurfaceTagged(&s.desc, &is565, 0));
    EXPECT_EQ(is565, 0);
    EXPECT_EQ(s.Count(0x7C00), 4);
    EXPECT_FALSE(ConvertSurfaceTagged(&s.desc, &is565, 0));
    EXPECT_EQ(s.Count(0x7C00), 4);
    EXPECT_TRUE(ConvertSurfaceTagged(&s.desc, &is565, 1));
    EXPECT_EQ(s.Count(0xF800), 4);
}

class CopyTest : public ::testing::Test {
protected:
    CopyTest() : src(640, 4), dst(640, 4, 0)
    {
        // Each source pixel is non-zero and distinct, so any copied pixel stands out from the
        // zeroed destination.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 640; ++x)
                src.At(x, y) = static_cast<uint16_t>(1 + x + y * 1000);
    }
    TestSurface src, dst;
};

TEST_F(CopyTest, ClipsAtLeftAndRight)
{
    // A destination x of -10 drops the first 10 source columns, leaving 630 copied per row.
    CopySurface(&dst.desc, -10, 0, &src.desc, nullptr, nullptr);
    EXPECT_EQ(dst.At(0, 0), src.At(10, 0));
    EXPECT_EQ(dst.At(629, 3), src.At(639, 3));
    EXPECT_EQ(dst.At(630, 0), 0);  // 10 pixels narrower
    EXPECT_TRUE(dst.PaddingIntact());

    TestSurface d2(640, 4, 0);
    // Starting at x 630, only 10 columns fit: 40 pixels over 4 rows.
    CopySurface(&d2.desc, 630, 0, &src.desc, nullptr, nullptr);
    EXPECT_EQ(d2.Count(0), 640 * 4 - 40);
    EXPECT_EQ(d2.At(630, 1), src.At(0, 1));
    EXPECT_EQ(d2.At(639, 1), src.At(9, 1));
    EXPECT_TRUE(d2.PaddingIntact());
}

TEST_F(CopyTest, NothingAtOrBeyondTheBounds)
{
    plat::Rect bounds{0, 0, 100, 2};
    // The bounds end before right 100 and bottom 2, so these two copies write nothing. So does the
    // one starting below the 4-row destination, and a null source is ignored.
    CopySurface(&dst.desc, 100, 0, &src.desc, nullptr, &bounds);
    CopySurface(&dst.desc, 0, 2, &src.desc, nullptr, &bounds);
    CopySurface(&dst.desc, 5, 5, &src.desc, nullptr, nullptr);
    CopySurface(&dst.desc, 0, 0, nullptr, nullptr, nullptr);
    EXPECT_EQ(dst.Count(0), 640 * 4);
    // Only the bounds' right and bottom limit: a source rectangle part.
    plat::Rect part{2, 1, 6, 3};
    // The 4x2 part at x 98 keeps 2 columns before the bounds' right of 100 and both of its rows: 4
    // pixels in all.
    CopySurface(&dst.desc, 98, 0, &src.desc, &part, &bounds);
    EXPECT_EQ(dst.At(98, 0), src.At(2, 1));
    EXPECT_EQ(dst.At(99, 1), src.At(3, 2));
    EXPECT_EQ(dst.Count(0), 640 * 4 - 4);
}

TEST_F(CopyTest, SourceRectangleAndBoundsAreClippedToTheSurfaces)
{
    // A source rectangle reaching outside the source and bounds larger than
    // the destination read and write only inside both pictures.
    plat::Rect wide{-2, -1, 700, 9};
    plat::Rect huge{0, 0, 5000, 5000};
    TestSurface small(8, 2, 0);
    // The rectangle starts 2 columns and 1 row before the source, so src(0,0) lands at small(2,1),
    // row 0 stays 0, and only 6 columns fit.
    CopySurface(&small.desc, 0, 0, &src.desc, &wide, &huge);
    EXPECT_EQ(small.At(2, 1), src.At(0, 0));  // the part outside the source moves the destination along
    EXPECT_EQ(small.At(7, 1), src.At(5, 0));
    EXPECT_EQ(small.At(0, 0), 0);
    EXPECT_TRUE(small.PaddingIntact());
    // The colour-keyed copy clips the same way.
    ColorKeyCopy(&small.desc, 0, 0, 0, &src.desc, &wide, &huge);
    EXPECT_TRUE(small.PaddingIntact());
}

TEST_F(CopyTest, ColorKeySkipsKeyPixels)
{
    src.At(1, 0) = 0x1234;
    src.At(3, 0) = 0x1234;
    TestSurface d(4, 1, 0x5555);
    // Source pixels equal to the key 0x1234 leave the destination's 0x5555 in place.
    ColorKeyCopy(&d.desc, 0x1234, 0, 0, &src.desc, nullptr, nullptr);
    EXPECT_EQ(d.At(0, 0), src.At(0, 0));
    EXPECT_EQ(d.At(1, 0), 0x5555);
    EXPECT_EQ(d.At(2, 0), src.At(2, 0));
    EXPECT_EQ(d.At(3, 0), 0x5555);
}

TEST(ScaledKeyCopy, StretchesSkipsZeroAndSurvivesEmptyDestinations)
{
    TestSurface src(2, 2);
    src.At(0, 0) = 1;
    src.At(1, 0) = 0;
    src.At(0, 1) = 3;
    src.At(1, 1) = 4;
    TestSurface dst(4, 4, 9);
    // The 2x2 source doubles to 4x4, and its zero pixel is skipped, leaving the destination's 9.
    ScaledKeyCopy(&dst.desc, &src.desc, 0, 0, 2, 2);
    uint16_t want[4][4] = {{1, 1, 9, 9}, {1, 1, 9, 9}, {3, 3, 4, 4}, {3, 3, 4, 4}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(dst.At(x, y), want[y][x]) << x << "," << y;
    SSurfaceDesc empty = dst.desc;
    empty.nWidth = 0;
    ScaledKeyCopy(&empty, &src.desc, 0, 0, 2, 2);  // no division by zero
    empty = dst.desc;
    empty.nHeight = 0;
    ScaledKeyCopy(&empty, &src.desc, 0, 0, 2, 2);
    // A span of 40000 would overflow 32-bit 16.16 steps; the steps stay
    // exact in 64 bits (the rectangle stays inside this wide source).
    TestSurface wide(40000, 1);
    for (int x = 0; x < 40000; ++x)
        wide.At(x, 0) = static_cast<uint16_t>(x / 10000 + 1);
    TestSurface d4(4, 1);
    // 40000 << 16 is past 2^31, so 32-bit steps would overflow; here each step is 10000 source
    // pixels, giving the values 1 to 4.
    ScaledKeyCopy(&d4.desc, &wide.desc, 0, 0, 40000, 1);
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(d4.At(x, 0), x + 1);
}

TEST(FillRect16, InclusiveCornersNegativeSizesAndClipping)
{
    TestSurface s(10, 10, 0);
    // Width and height are inclusive offsets, so 0 and 0 fill one pixel; the result is 1 when
    // anything is filled.
    EXPECT_EQ(FillRect16(&s.desc, 2, 3, 0, 0, 7), 1);
    EXPECT_EQ(s.Count(7), 1);
    EXPECT_EQ(s.At(2, 3), 7);
    EXPECT_EQ(FillRect16(&s.desc, 5, 5, -2, -1, 8), 1);  // corners swapped: (3,4)-(5,5)
    // 3 columns by 2 rows gives 6.
    EXPECT_EQ(s.Count(8), 6);
    EXPECT_EQ(s.At(3, 4), 8);
    EXPECT_EQ(FillRect16(&s.desc, -5, 8, 100, 100, 9), 1);  // clipped to the surface
    // Columns 0 to 9 and rows 8 to 9 give 20.
    EXPECT_EQ(s.Count(9), 20);
    EXPECT_TRUE(s.PaddingIntact());
    EXPECT_EQ(FillRect16(&s.desc, -5, 0, 4, 3, 1), 0);  // wholly left
    EXPECT_EQ(FillRect16(&s.desc, 10, 0, 4, 3, 1), 0);  // wholly right
    EXPECT_EQ(FillRect16(&s.desc, 0, -9, 4, 3, 1), 0);  // wholly above
    EXPECT_EQ(FillRect16(&s.desc, 0, 10, 4, 3, 1), 0);  // wholly below
    EXPECT_EQ(s.Count(1), 0);
}

TEST(FillSurface, FillsRowsAndFillBytesDepths)
{
    TestSurface s(5, 3, 1);
    // Every pixel of each row is filled, and no padding.
    FillSurface(&s.desc, 0xABCD);
    EXPECT_EQ(s.Count(0xABCD), 15);
    FillSurface(&s.desc, 0);
    EXPECT_EQ(s.Count(0), 15);
    EXPECT_TRUE(s.PaddingIntact());

    // 24-bit: 5 pixels of 3 bytes in a pitch of 16 bytes.
    std::vector<uint8_t> bytes(16 * 2, 0x11);
    SSurfaceDesc d{16, 5, 2, bytes.data(), nullptr, 0};
    // At 24 bits, 5 x 3 = 15 bytes per row are cleared, and the sixteenth byte of the pitch stays
    // 0x11.
    FillBytes(&d, 0, 24);
    for (int y = 0; y < 2; ++y)
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(bytes[y * 16 + i], i < 15 ? 0 : 0x11);
}
