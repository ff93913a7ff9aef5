/*
 * Exercises the display helpers: capture files, palette fades, 8-bit drawing with clipping, colour
 * values and keys, rectangle helpers, digit stepping, the tween pool and palette tables. Engine
 * tests go through DisplayFixture's g_DisplayEngine and its fake clock, set a display mode first
 * and lock before touching pixels through GetMemoryPtr. The capture test draws frames, writes them
 * through the recorder, then rebuilds every frame with the local Decode and compares byte for byte
 * with what was drawn.
 */
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

#include "DisplayFixture.h"
#include "display/CPaletteTables.h"
#include "display/CTweenPool.h"
#include "display/ColorKey.h"
#include "display/DigitStepper.h"
#include "display/RectOps.h"
#include "display/SurfaceOps.h"
#include "platform/host/HostPath.h"
#include "tests/support/ScratchDir.h"

using namespace plat;

namespace {

// Reads a little-endian 32-bit value at at; the caller must make sure at + 3 is inside f.
uint32_t Get32(const std::vector<uint8_t>& f, size_t at)
{
    // The top byte is widened before its shift so that a byte of 0x80 or more does not shift into
    // the sign bit of an int.
    return f[at] | (f[at + 1] << 8) | (f[at + 2] << 16) | (static_cast<uint32_t>(f[at + 3]) << 24);
}

// Replays a capture file: every frame record rebuilds the picture.
struct Replay {
    // One full picture per type 2 record, in file order, so its index is the frame number.
    std::vector<std::vector<uint8_t>> frames;
    // File offset of each type 2 record, pushed in step with frames, so frameOffsets[1000] is
    // where frame 1000 starts.
    std::vector<uint32_t> frameOffsets;
    // Cleared when a record's trailing length disagrees, a run overruns the picture, or a frame
    // does not exactly fill it.
    bool ok = true;
};

// Walks the records after the header: a type byte, a 32-bit length, the body, then the length
// again as a trailer. cmp holds the current picture; type 1 shifts it, type 2 patches it and keeps
// a copy, and any other type, such as the palette record, is skipped. For the test's 80-byte rows
// and 12 rows cmp is 960 bytes.
Replay Decode(const std::vector<uint8_t>& f, int rowBytes, int rows)
{
    Replay r;
    // ref keeps the picture from before a shift, so moved rows read old content rather than rows
    // already overwritten.
    std::vector<uint8_t> cmp(static_cast<size_t>(rowBytes) * rows, 0), ref;
    size_t p = CFrameRecorder::kHeaderSize;
    while (p + 5 <= f.size()) {
        const uint8_t type = f[p];
        const uint32_t len = Get32(f, p + 1);
        const size_t body = p + 5;
        // A record with an 8-byte body takes 5 + 8 + 4 = 17 bytes; a trailer that runs past the
        // file or does not echo the length stops the walk.
        if (body + len + 4 > f.size() || Get32(f, body + len) != len) {
            r.ok = false;
            break;
        }
        if (type == 1) {
            const int32_t right = static_cast<int32_t>(Get32(f, body)), down = static_cast<int32_t>(Get32(f, body + 4));
            const uint32_t kept = Get32(f, body + 8), keptRows = Get32(f, body + 12);
            const int32_t left = static_cast<int32_t>(Get32(f, body + 16)),
                          up = static_cast<int32_t>(Get32(f, body + 20));
            ref = cmp;
            const int bpp = 2;
            for (uint32_t row = 0; row < keptRows; ++row) {
                // A positive down copies old row + down into row, moving content up; e.g. down = 1
                // puts old row 1 into row 0. Otherwise rows land at row + up.
                size_t srcRow = down > 0 ? row + down : row, dstRow = down > 0 ? row : row + up;
                // Columns work the same way in bytes: right = 2 reads from byte 4, two 16-bit
                // pixels in, and writes from byte 0.
                size_t srcCol = right > 0 ? right * bpp : 0, dstCol = right > 0 ? 0 : left * bpp;
                std::memcpy(&cmp[dstRow * rowBytes + dstCol], &ref[srcRow * rowBytes + srcCol], kept);
            }
        } else if (type == 2) {
            // Frames 0 and 1000 start from zeros, which is what lets the header index point at
            // them.
            if (r.frames.size() % 1000 == 0)
                std::fill(cmp.begin(), cmp.end(), 0);  // key frames start from nothing
            r.frameOffsets.push_back(static_cast<uint32_t>(p));
            const uint32_t pairs = Get32(f, body + 4);
            size_t q = body + 8, pos = 0;
            for (uint32_t i = 0; i < pairs; ++i) {
                // Each pair is a 16-bit skip and a 16-bit copy count followed by that many literal
                // bytes; skip 10 then copy 3 writes bytes 10 to 12 and leaves pos at 13.
                const uint32_t u = f[q] | (f[q + 1] << 8), c = f[q + 2] | (f[q + 3] << 8);
                q += 4;
                pos += u;
                // An overrun returns at once with the frames decoded so far.
                if (pos + c > cmp.size()) {
                    r.ok = false;
                    return r;
                }
                std::memcpy(&cmp[pos], &f[q], c);
                pos += c;
                q += c;
            }
            // The runs must end exactly at the end of the picture and exactly at the end of the
            // body.
            if (pos != cmp.size() || q != body + len)
                r.ok = false;
            r.frames.push_back(cmp);
        }
        p = body + len + 4;
    }
    return r;
}

}  // namespace

using AuxUtils = DisplayFixture;

TEST_F(AuxUtils, CaptureFileReplaysEveryFrameAndIndexesKeyFrames)
{
    ASSERT_EQ(g_DisplayEngine.SetDisplayMode(hwnd, 40, 12, 16, 2, 1), 1);
    ScratchDir scratch{"capture-"};
    std::string base = (scratch / "capture.bmp").string();
    g_DisplayEngine.SetCaptureFile(base.c_str());
    // The .bmp name given is kept with the .mmc extension.
    EXPECT_EQ(g_DisplayEngine.GetCaptureFile(), (scratch / "capture.mmc").string());
    g_DisplayEngine.StartCapture(1);
    ASSERT_TRUE(g_DisplayEngine.IsCapturing());
    std::vector<std::vector<uint8_t>> shown;
    // 1003 frames run past frame 1000, so a second key frame and a few frames after it are in the
    // file.
    for (int frame = 0; frame < 1003; ++frame) {
        ASSERT_EQ(g_DisplayEngine.Lock(), 1);
        SSurfaceDesc* d = g_DisplayEngine.GetMemoryPtr();
        // Every seventh frame moves the content 2 columns left and 1 row up, filling the freed
        // edge with 0x0F0F. The hint given to the recorder changes sign with the frame number, yet
        // the replay must still match exactly.
        if (frame % 7 == 3) {
            // A scrolled picture: the content moves, the recorder shifts too.
            std::vector<uint16_t> old(40 * 12);
            for (int y = 0; y < 12; ++y)
                for (int x = 0; x < 40; ++x)
                    old[y * 40 + x] = d->Row(y)[x];
            for (int y = 0; y < 12; ++y)
                for (int x = 0; x < 40; ++x)
                    d->Row(y)[x] = (x + 2 < 40 && y + 1 < 12) ? old[(y + 1) * 40 + x + 2] : 0x0F0F;
            g_DisplayEngine.SetCaptureScroll(frame % 2 ? 2 : -2, frame % 3 ? 1 : -1);
        }
        // One pixel changes on each frame, so no two consecutive frames are alike.
        d->Row(frame % 12)[(frame * 7) % 40] = static_cast<uint16_t>(frame * 977);
        if (frame == 500)
            FillSurface(d, 0x1234);  // a frame where everything changes
        // 40 pixels of 2 bytes give 80 bytes per row, copied row by row because the surface pitch
        // may be wider.
        std::vector<uint8_t> bytes(40 * 2 * 12);
        for (int y = 0; y < 12; ++y)
            std::memcpy(&bytes[y * 80], d->Row(y), 80);
        shown.push_back(bytes);
        g_DisplayEngine.Unlock();
        g_DisplayEngine.Flip();
        clock->Advance(40);
    }
    EXPECT_EQ(g_DisplayEngine.GetCapturedFrames(), 1003u);
    g_DisplayEngine.StartCapture(0);
    EXPECT_FALSE(g_DisplayEngine.IsCapturing());

    std::ifstream in(g_DisplayEngine.GetCaptureFile(), std::ios::binary);
    std::vector<uint8_t> f((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(f.size(), CFrameRecorder::kHeaderSize);
    EXPECT_EQ(std::memcmp(f.data(), "1CMM", 4), 0);
    EXPECT_EQ(Get32(f, 4), 1u);
    EXPECT_EQ(Get32(f, 8), 1003u);
    // The palette is 256 four-byte entries, hence the 1024-byte body.
    EXPECT_EQ(f[CFrameRecorder::kHeaderSize], 0);  // the palette record first
    EXPECT_EQ(Get32(f, CFrameRecorder::kHeaderSize + 1), 1024u);
    Replay r = Decode(f, 80, 12);
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.frames.size(), shown.size());
    for (size_t i = 0; i < shown.size(); ++i)
        ASSERT_EQ(r.frames[i], shown[i]) << "frame " << i;
    // Frames 0 and 1000 are found through the index; the rest point nowhere.
    EXPECT_EQ(Get32(f, 12), r.frameOffsets[0]);
    EXPECT_EQ(Get32(f, 16), r.frameOffsets[1000]);
    EXPECT_EQ(Get32(f, 20), CFrameRecorder::kHeaderSize);
    std::remove(g_DisplayEngine.GetCaptureFile().c_str());
}

TEST_F(AuxUtils, CaptureThatCannotOpenStaysOff)
{
    ASSERT_EQ(g_DisplayEngine.SetDisplayMode(hwnd, 40, 12, 16, 2, 1), 1);
    // Opening in a folder that does not exist fails, so capture stays off and Flip still works
    // without a file.
    g_DisplayEngine.SetCaptureFile("/nonexistent-folder/x.bmp");
    g_DisplayEngine.StartCapture(1);
    EXPECT_FALSE(g_DisplayEngine.IsCapturing());
    g_DisplayEngine.Flip();
}

TEST_F(AuxUtils, PaletteFadesStepEvery31ms)
{
    ASSERT_EQ(g_DisplayEngine.SetDisplayMode(hwnd, 64, 8, 8, 2, 1), 1);
    uint8_t pal[1024];
    for (int i = 0; i < 1024; ++i)
        pal[i] = static_cast<uint8_t>(i % 4 == 3 ? 0 : 200);
    uint32_t t0 = clock->Milliseconds();
    g_DisplayEngine.FadeInPalette(pal, 0);  // 0 steps run as 1: black, then the palette
    // One step costs at least 31 ms on the fake clock; the upper bound shows no second step ran.
    EXPECT_GE(clock->Milliseconds() - t0, 31u);
    EXPECT_LT(clock->Milliseconds() - t0, 40u);
    EXPECT_EQ(g_DisplayEngine.GetShownPalette()[0], 200);
    t0 = clock->Milliseconds();
    g_DisplayEngine.FadeOutPalette(4);
    EXPECT_GE(clock->Milliseconds() - t0, 4 * 31u);
    EXPECT_EQ(g_DisplayEngine.GetShownPalette()[0], 0);
    // The shown palette goes black while the given one is remembered.
    g_DisplayEngine.SetPaletteBlack(pal);
    EXPECT_EQ(g_DisplayEngine.GetShownPalette()[4], 0);
    EXPECT_EQ(g_DisplayEngine.GetRememberedPalette()[4], 200);
    uint8_t other[1024] = {};
    other[10 * 4] = 7;
    other[11 * 4] = 9;
    // The range 10 to 10 changes only entry 10: entry 11 keeps 200 although other holds 9 there.
    g_DisplayEngine.SetPaletteRange(10, 10, other);
    EXPECT_EQ(g_DisplayEngine.GetShownPalette()[10 * 4], 7);
    EXPECT_EQ(g_DisplayEngine.GetShownPalette()[11 * 4], 200);

    // Windowed: each step is shown; a negative count only sets the palette.
    ASSERT_EQ(g_DisplayEngine.SetDisplayMode(hwnd, 64, 8, 8, 2, 0), 1);
    uint64_t presents = ScreenOutput::PresentCount();
    g_DisplayEngine.FadeInDibPalette(pal, 2);
    // Two steps present three times, one more than the step count.
    EXPECT_EQ(ScreenOutput::PresentCount(), presents + 3);
    g_DisplayEngine.FadeOutDibPalette(2);
    EXPECT_EQ(g_DisplayEngine.GetShownPalette()[0], 0);
    presents = ScreenOutput::PresentCount();
    g_DisplayEngine.FadeInDibPalette(pal, -1);
    EXPECT_EQ(ScreenOutput::PresentCount(), presents);
    EXPECT_EQ(g_DisplayEngine.GetShownPalette()[0], 200);
}

TEST_F(AuxUtils, EightBitLinesFramesAndImages)
{
    ASSERT_EQ(g_DisplayEngine.SetDisplayMode(hwnd, 30, 10, 8, 2, 1), 1);
    EXPECT_EQ(g_DisplayEngine.HLine8(0, 0, 5, 1), 0);  // not locked
    ASSERT_EQ(g_DisplayEngine.Lock(), 1);
    SSurfaceDesc* d = g_DisplayEngine.GetMemoryPtr();
    // 30 columns of 8-bit pixels are padded to a pitch of 32.
    ASSERT_EQ(d->nPitch, 32);
    auto* px = static_cast<uint8_t*>(d->pBits);
    std::memset(px, 0, 32 * 10);
    // Rows -5 to 20 are clipped to 0 to 9, so all ten rows of column 3 get the colour.
    EXPECT_EQ(g_DisplayEngine.VLine8(3, -5, 20, 9), 1);  // row by row with the pitch
    for (int y = 0; y < 10; ++y)
        EXPECT_EQ(px[y * 32 + 3], 9);
    EXPECT_EQ(px[4], 0);
    // The line from 25 to 40 is clipped at the right edge, column 29.
    EXPECT_EQ(g_DisplayEngine.HLine8(25, 2, 40, 5), 1);
    for (int x = 25; x < 30; ++x)
        EXPECT_EQ(px[2 * 32 + x], 5);
    EXPECT_EQ(px[2 * 32 + 30], 0);  // the row's padding stays
    // Row 10, column 30 and column -1 start outside the surface, so nothing is drawn and 0 comes
    // back.
    EXPECT_EQ(g_DisplayEngine.HLine8(0, 10, 5, 5), 0);
    EXPECT_EQ(g_DisplayEngine.HLine8(30, 0, 40, 5), 0);
    EXPECT_EQ(g_DisplayEngine.VLine8(-1, 0, 5, 5), 0);
    std::memset(px, 0, 32 * 10);
    EXPECT_EQ(g_DisplayEngine.Frame8(1, 1, 3, 2, 4), 1);
    int count = 0;
    for (int i = 0; i < 320; ++i)
        count += px[i] == 4;
    // Four pixels on the top row, four on the bottom and one at each end of the middle row make
    // 10.
    EXPECT_EQ(count, 10);  // a 4 x 3 outline
    const uint8_t img[6] = {1, 2, 3, 4, 5, 6};
    // At x = -1 the first image column is dropped: row 8 starts with 2 and row 9 holds 5, 6, so 6
    // lands in column 1.
    EXPECT_EQ(g_DisplayEngine.PutImage8(-1, 8, img, 3, 2), 1);
    EXPECT_EQ(px[8 * 32 + 0], 2);
    EXPECT_EQ(px[9 * 32 + 1], 6);
    // An image starting at column 30 is wholly off the 30-wide surface.
    EXPECT_EQ(g_DisplayEngine.PutImage8(30, 0, img, 3, 2), 0);
    g_DisplayEngine.Unlock();
}

TEST_F(AuxUtils, ColorValuesAndKeys)
{
    ASSERT_EQ(g_DisplayEngine.SetDisplayMode(hwnd, 16, 4, 16, 2, 1), 1);
    Surface* canvas = g_DisplayEngine.GetCanvasSurface();
    ASSERT_NE(canvas, nullptr);
    ASSERT_EQ(g_DisplayEngine.Lock(), 1);
    g_DisplayEngine.GetMemoryPtr()->Row(0)[0] = 0x1111;
    g_DisplayEngine.GetMemoryPtr()->Row(0)[1] = 0x2222;
    g_DisplayEngine.Unlock();
    // The colour has red in its low byte, so 0x0000FF gives 565 red, 0xF800.
    EXPECT_EQ(GetColorValue(canvas, 0x0000FF), 0xF800u);
    EXPECT_EQ(GetColorValue(canvas, 0xFFFFFF), 0xFFFFu);  // masked to 16 bits
    // With CLR_INVALID the value comes from the canvas itself: 0x1111, the pixel at (0, 0).
    EXPECT_EQ(GetColorValue(canvas, CLR_INVALID), 0x22221111u & 0xFFFF);
    // A single colour sets both ends of the key to the same value.
    EXPECT_EQ(SetColorKeyFromColor(canvas, 0x00FF00), 0x07E0u);
    EXPECT_EQ(canvas->ColorKeyLow(), 0x07E0u);
    EXPECT_EQ(canvas->ColorKeyHigh(), 0x07E0u);
    g_DisplayEngine.SetColorKeyRange(canvas);
    EXPECT_EQ(canvas->ColorKeyLow(), 0u);
    EXPECT_EQ(canvas->ColorKeyHigh(), 1u);
    ASSERT_EQ(g_DisplayEngine.Lock(), 1);
    EXPECT_EQ(GetColorValue(canvas, 0xFFFFFF), CLR_INVALID);       // cannot lock while locked
    EXPECT_EQ(g_DisplayEngine.GetMemoryPtr()->Row(0)[0], 0x1111);  // put back
    g_DisplayEngine.Unlock();
}

TEST(RectOps, BothForms)
{
    Rect r = RectFromXYWH(10, 20, 30, 40);
    EXPECT_EQ(r.right, 40);
    EXPECT_EQ(r.bottom, 60);
    int x, y, w, h;
    XYWHFromRect(r, &x, &y, &w, &h);
    EXPECT_EQ(w, 30);
    EXPECT_EQ(h, 40);
    // Right and bottom edges count as inside: (40, 60) is, (41, 60) is not.
    EXPECT_TRUE(PtInRectInclusive(r, 40, 60));
    EXPECT_TRUE(PtInRectInclusive(r, 10, 20));
    EXPECT_FALSE(PtInRectInclusive(r, 41, 60));
    EXPECT_TRUE(PtInXYWH(10, 20, 30, 40, 40, 20));
    EXPECT_FALSE(PtInXYWH(10, 20, 30, 40, 9, 20));
    EXPECT_EQ(RectCentre(r).x, 25);
    // Halves round down: 20 + 41 / 2 gives 40.
    EXPECT_EQ(XYWHCentre(10, 20, 31, 41).y, 40);
    // Left is 100 - 11 / 2 = 95 and top is 100 - 20 / 2 = 90.
    Rect c = RectAroundCentre(100, 100, 11, 20);
    EXPECT_EQ(c.left, 95);
    EXPECT_EQ(c.top, 90);
    XYWHAroundCentre(100, 100, 11, 20, &x, &y);
    EXPECT_EQ(x, 95);
    MoveRect(&r, -10, 5);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.bottom, 65);
    MoveXYWH(&x, &y, 1, 2);
    EXPECT_EQ(y, 92);
}

TEST(DigitStepper, RollingDigits)
{
    struct Case {
        int a, b, towards, lowest;
    } cases[] = {
        {100, 123, 112, 122},
        {123, 100, 111, 101},
        {59, 60, 59, 59},
        {60, 59, 60, 50},
        {5, 5, 5, 4},
        {0, 0, 0, -1},
        {999999999, 0, 111111111, 1},
        {1000000000, 5, 5, 5},
        {-1, 5, 5, 5},
        {100000000, 100000001, 100000000, 100000001},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StepDigitsTowards(c.a, c.b), c.towards) << c.a << " " << c.b;
        EXPECT_EQ(StepLowestDigit(c.a, c.b), c.lowest) << c.a << " " << c.b;
    }
}

TEST(TweenPool, AllocationAndLockedSlots)
{
    auto pool = std::make_unique<CTweenPool>();
    for (int i = 0; i < CTweenPool::kSlots; ++i)
        ASSERT_EQ(pool->Alloc(0, 0), i);
    // Slots are handed out lowest first, and -1 comes back once all kSlots are taken.
    EXPECT_EQ(pool->Alloc(0, 0), -1);
    pool->SetFlags(7, CTweenPool::TW_LOCKED);
    // A locked slot is not freed; freeing an unused slot gives 0.
    EXPECT_EQ(pool->Free(7), 0);
    EXPECT_EQ(pool->Free(8), 1);
    EXPECT_EQ(pool->Free(8), 0);  // no longer used
    // The lowest free slot, 8, is the one reused.
    EXPECT_EQ(pool->Alloc(1, 1), 8);
    EXPECT_FALSE(pool->SetDefaultSpeed(0));
    EXPECT_FALSE(pool->SetSpeed(3, -1));
    EXPECT_TRUE(pool->SetSpeed(3, 5));
    pool->Reset();
    EXPECT_EQ(pool->Alloc(0, 0), 0);
    // Reset frees every slot and puts the speed back to 100.
    EXPECT_FLOAT_EQ(pool->Slot(0)->fSpeed, 100.0f);
}

TEST(TweenPool, StraightEndModes)
{
    struct Case {
        uint32_t mode;
        int steps;  // steps taken
        int x;      // position after them
        bool moving;
    } cases[] = {
        {CTweenPool::TW_ONCE, 3, 30, true},      {CTweenPool::TW_ONCE, 4, 40, false},
        {CTweenPool::TW_BACK_ONCE, 4, 40, true}, {CTweenPool::TW_BACK_ONCE, 6, 20, true},
        {CTweenPool::TW_BACK_ONCE, 8, 0, false}, {CTweenPool::TW_PINGPONG, 12, 40, true},
        {CTweenPool::TW_PINGPONG, 9, 10, true},  {CTweenPool::TW_STOP, 4, 30, false},
    };
    for (const Case& c : cases) {
        CTweenPool pool;
        int s = pool.Alloc(0, 5);
        // Four steps to x = 40 move 10 per step, with y already at 5.
        pool.Start(s, c.mode | CTweenPool::TW_STEPPED, 40, 5, 0, 4);
        for (int i = 0; i < c.steps; ++i)
            pool.StepAll();
        int x = -1, y = -1;
        ASSERT_TRUE(pool.GetPos(s, &x, &y));
        EXPECT_EQ(x, c.x) << "mode " << c.mode << " after " << c.steps;
        EXPECT_EQ(y, 5);
        EXPECT_EQ(pool.IsMoving(s), c.moving) << "mode " << c.mode << " after " << c.steps;
    }
}

TEST(TweenPool, StopDistanceWrapAndCurves)
{
    CTweenPool pool;
    int s = pool.Alloc(0, 0);
    pool.Start(s, CTweenPool::TW_STEPPED, 100, 0, 20, 1);  // stops 20 short
    pool.Step(s);
    int x, y;
    pool.GetPos(s, &x, &y);
    EXPECT_EQ(x, 80);
    // A wrapping axis goes the short way round and reads masked.
    int w = pool.Alloc(250, 0);
    // With a wrap of 256, 250 to 10 is 16 forward, shorter than 240 back.
    pool.SetWrap(w, 256, 256);
    pool.Start(w, CTweenPool::TW_STEPPED | CTweenPool::TW_WRAP_X, 10, 0, 0, 2);
    pool.Step(w);
    pool.GetPos(w, &x, &y);
    EXPECT_EQ(x, 2);  // halfway from 250 to 266 is 258, masked to 2
    pool.Step(w);
    pool.GetPos(w, &x, &y);
    EXPECT_EQ(x, 10);
    // A curve starts and ends on its points and bends to the chosen side.
    int b = pool.Alloc(0, 0);
    pool.Start(b, CTweenPool::TW_BEZIER | CTweenPool::TW_BEND_RIGHT, 90, 0, 0, 10);
    pool.Evaluate(b, 0.5f);
    pool.GetPos(b, &x, &y);
    EXPECT_EQ(x, 45);
    // A right bend pushes the midpoint below the chord, past y = 10.
    EXPECT_GT(y, 10);
    pool.Evaluate(b, 7.0f);  // clamped to 1
    pool.GetPos(b, &x, &y);
    EXPECT_EQ(x, 90);
    EXPECT_EQ(y, 0);
    pool.Start(b, CTweenPool::TW_BEZIER | (1u << CTweenPool::TW_SHAPE_SHIFT), 0, 0, 0, 10);  // S back home
    pool.Evaluate(b, 0.5f);
    pool.GetPos(b, &x, &y);
    // At the midpoint the S shape gives y = 0.
    EXPECT_EQ(y, 0);
    pool.Start(b, CTweenPool::TW_RESET_ON_STOP | CTweenPool::TW_STEPPED, 500, 500, 0, 10);
    pool.Step(b);
    pool.Stop(b);  // back at the start of the move
    pool.GetPos(b, &x, &y);
    // (45, 0) is where the S evaluation left the slot, so Stop returns there rather than staying
    // one step towards (500, 500).
    EXPECT_EQ(x, 45);
    EXPECT_EQ(y, 0);
    EXPECT_FALSE(pool.IsMoving(b));
}

TEST(PaletteTables, RecordsNearestAndTables)
{
    struct Case {
        int r, g, b, hue, sat, value;
    } cases[] = {
        {0, 0, 0, 0, 0, 0},          // black: no division by zero
        {128, 128, 128, 0, 0, 128},  // grey: hue 0
        {255, 0, 0, 16, 100, 255},  {0, 255, 0, 48, 100, 255},
        {0, 0, 255, 80, 100, 255},  {255, 255, 0, 33, 100, 255},  // a tie: the later (green) test wins
    };
    for (const Case& c : cases) {
        auto rec = CPaletteTables::MakeRecord(c.r, c.g, c.b);
        EXPECT_EQ(rec.nHue, c.hue) << c.r << "," << c.g << "," << c.b;
        EXPECT_EQ(rec.nSaturation, c.sat);
        EXPECT_EQ(rec.nValue, c.value);
    }
    auto t = std::make_unique<CPaletteTables>();
    uint8_t pal[1024] = {}, usable[256] = {};
    for (int i = 0; i < 256; ++i) {
        pal[i * 4] = static_cast<uint8_t>(i);  // a red ramp with a few greys
        usable[i] = i % 16 == 0 || i == 255 ? 1 : 0;
    }
    pal[64 * 4 + 1] = pal[64 * 4 + 2] = 64;
    t->Build(pal, usable, CPaletteTables::PT_BLEND | CPaletteTables::PT_BRIGHTNESS | CPaletteTables::PT_TINT);
    // Build clears entries 0 and 255 from the usable set and makes 255 white.
    EXPECT_EQ(usable[0], 0);
    EXPECT_EQ(usable[255], 0);
    EXPECT_EQ(pal[255 * 4 + 1], 255);  // entry 255 became white
    // Only usable entries answer: 128 is the nearest of the multiples of 16.
    EXPECT_EQ(t->Nearest(130, 0, 0), 128);
    EXPECT_EQ(t->Nearest(64, 64, 64), 64);
    for (int i = 0; i < 256; ++i) {
        // Brightness level 32 leaves every index as it is, and the other levels and tints map only
        // to usable entries.
        EXPECT_EQ(t->m_Bright[32][i], i);
        EXPECT_NE(t->m_Usable[t->m_Bright[10][i]], 0);
        EXPECT_NE(t->m_Usable[t->m_Tint[3][i]], 0);
    }
    // Blend level 0 gives the first colour and level 9 the second.
    EXPECT_EQ(t->m_Blend[0][32][224], t->Nearest(32, 0, 0));
    EXPECT_EQ(t->m_Blend[9][32][224], t->Nearest(224, 0, 0));
    EXPECT_EQ(t->m_Bright2[0][200], t->Nearest(0, 0, 0));
    int r, g, b;
    CPaletteTables::HueToRgb(60, &r, &g, &b);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 0);
    // A negative hue is accepted and gives full blue.
    CPaletteTables::HueToRgb(-120, &r, &g, &b);
    EXPECT_EQ(b, 255);
}
