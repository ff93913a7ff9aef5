// Bitmap copies onto the canvas: both 16-bit formats, both back ends, and
// every way the copy can fail.
#include <cstdlib>
#include <cstring>
#include <memory>

#include "DisplayFixture.h"
#include "platform/host/DebugOutput.h"
#include "platform/image/Bitmap.h"

using namespace plat;

namespace {

constexpr uint16_t kUntouched = 0x1234;

// 4 x 3, 32-bit: row 0 red green blue white, row 1 black grey yellow cyan,
// row 2 all white.
std::unique_ptr<Bitmap> Picture()
{
    auto b = Bitmap::Create(4, 3, PixelFormat::Rgb32);
    const ColorRef rows[3][4] = {{Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(0, 0, 255), Rgb(255, 255, 255)},
                                 {Rgb(0, 0, 0), Rgb(128, 128, 128), Rgb(255, 255, 0), Rgb(0, 255, 255)},
                                 {Rgb(255, 255, 255), Rgb(255, 255, 255), Rgb(255, 255, 255), Rgb(255, 255, 255)}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            const uint32_t v = PixelFormats::FromColor(PixelFormat::Rgb32, rows[y][x]);
            std::memcpy(b->Bits() + y * b->Pitch() + x * 4, &v, 4);
        }
    return b;
}

struct BlitCase {
    const char* name;
    const char* pixel;  // TAVU_PIXEL
    uint8_t fullScreen;
    // Expected canvas values of green, blue, white (row 0, columns 1-3) and
    // grey, yellow, cyan (row 1).
    uint16_t expect[6];
};

const BlitCase kCases[] = {
    {"FullScreen565", "565", 1, {0x07E0, 0x001F, 0xFFFF, 0x8410, 0xFFE0, 0x07FF}},
    {"FullScreen555", "555", 1, {0x03E0, 0x001F, 0x7FFF, 0x4210, 0x7FE0, 0x03FF}},
    {"Window555", "565", 0, {0x03E0, 0x001F, 0x7FFF, 0x4210, 0x7FE0, 0x03FF}},  // a window is always 555
};

class BitmapBlit : public DisplayFixture, public ::testing::WithParamInterface<BlitCase> {
protected:
    void SetUp() override
    {
        DisplayFixture::SetUp();
        DebugOutput::ClearRecord();
        setenv("TAVU_PIXEL", GetParam().pixel, 1);
        ASSERT_EQ(g_DisplayEngine.SetDisplayMode(hwnd, 8, 4, 16, 2, GetParam().fullScreen), 1);
        Fill(kUntouched);
    }
    void TearDown() override
    {
        DeviceContext::InjectCompatibleFailure(0);
        DisplayFixture::TearDown();
    }
    void Fill(uint16_t v)
    {
        ASSERT_EQ(g_DisplayEngine.Lock(), 1);
        SSurfaceDesc* d = g_DisplayEngine.GetMemoryPtr();
        for (int y = 0; y < d->nHeight; ++y)
            for (int x = 0; x < d->nWidth; ++x)
                d->Row(y)[x] = v;
        g_DisplayEngine.Unlock();
    }
    uint16_t At(int x, int y)
    {
        uint16_t v = 0;
        if (g_DisplayEngine.Lock() == 1) {
            v = g_DisplayEngine.GetMemoryPtr()->Row(y)[x];
            g_DisplayEngine.Unlock();
        }
        return v;
    }
    int Changed()
    {
        int n = 0;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x)
                n += At(x, y) != kUntouched;
        return n;
    }
};

TEST_P(BitmapBlit, CopiesTheSourceRectangleConvertedAndClipped)
{
    auto bmp = Picture();
    // Source (1, 0) 3 x 2 to (6, 2): the canvas is 8 wide, so column 8 and
    // the rest are cut.
    ASSERT_EQ(g_DisplayEngine.BlitBitmap(bmp.get(), 6, 2, 3, 2, 1, 0), HR_OK);
    const uint16_t* e = GetParam().expect;
    EXPECT_EQ(At(6, 2), e[0]);
    EXPECT_EQ(At(7, 2), e[1]);
    EXPECT_EQ(At(6, 3), e[3]);
    EXPECT_EQ(At(7, 3), e[4]);
    EXPECT_EQ(Changed(), 4);

    // A source rectangle hanging off the bitmap's left and top: only what
    // exists is copied, at the matching place.
    Fill(kUntouched);
    ASSERT_EQ(g_DisplayEngine.BlitBitmap(bmp.get(), 0, 0, 3, 3, -1, -1), HR_OK);
    EXPECT_EQ(At(0, 0), kUntouched);
    EXPECT_EQ(At(1, 1), e[3] == 0x8410 ? 0xF800 : 0x7C00);  // red
    EXPECT_EQ(At(2, 1), e[0]);
    EXPECT_EQ(At(2, 2), e[3]);
    EXPECT_EQ(Changed(), 4);

    // Nothing at all for a zero width or height.
    Fill(kUntouched);
    EXPECT_EQ(g_DisplayEngine.BlitBitmap(bmp.get(), 0, 0, 0, 3, 0, 0), HR_OK);
    EXPECT_EQ(g_DisplayEngine.BlitBitmap(bmp.get(), 0, 0, 3, 0, 0, 0), HR_OK);
    EXPECT_EQ(Changed(), 0);
}

TEST_P(BitmapBlit, FailuresAnswerEFail)
{
    auto bmp = Picture();
    EXPECT_EQ(g_DisplayEngine.BlitBitmap(nullptr, 0, 0, 2, 2, 0, 0), E_FAIL);
    EXPECT_EQ(g_DisplayEngine.BlitBitmap(nullptr, 0, 0, 0, 0, 0, 0), E_FAIL);

    DeviceContext::InjectCompatibleFailure(1);
    EXPECT_EQ(g_DisplayEngine.BlitBitmap(bmp.get(), 0, 0, 2, 2, 0, 0), E_FAIL);
    ASSERT_EQ(DebugOutput::Record().size(), 1u);
    EXPECT_EQ(DebugOutput::Record()[0], "createcompatible dc failed\n");
    EXPECT_EQ(Changed(), 0);
    // Only the one call failed.
    EXPECT_EQ(g_DisplayEngine.BlitBitmap(bmp.get(), 0, 0, 1, 1, 0, 0), HR_OK);

    if (GetParam().fullScreen == 0) {
        // The surface and device-context forms are for full screen only.
        DeviceContext* dc = g_DisplayEngine.GetSurfaceDC();
        EXPECT_EQ(g_DisplayEngine.BlitBitmapToDC(dc, bmp.get(), 0, 0, 2, 2, 0, 0), E_FAIL);
        EXPECT_EQ(g_DisplayEngine.BlitBitmapToSurface(g_DisplayEngine.GetCanvasSurface(), bmp.get(), 0, 0, 2, 2, 0, 0),
                  E_FAIL);
    }
    g_DisplayEngine.RestoreDisplayMode();
    EXPECT_EQ(g_DisplayEngine.BlitBitmap(bmp.get(), 0, 0, 2, 2, 0, 0), E_FAIL);  // no mode
}

INSTANTIATE_TEST_SUITE_P(Formats, BitmapBlit, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

using BitmapBlitFullScreen = DisplayFixture;

TEST_F(BitmapBlitFullScreen, SurfaceAndDeviceContextForms)
{
    DebugOutput::ClearRecord();
    ASSERT_EQ(g_DisplayEngine.SetDisplayMode(hwnd, 8, 4, 16, 2, 1), 1);
    Surface* canvas = g_DisplayEngine.GetCanvasSurface();
    ASSERT_NE(canvas, nullptr);
    auto bmp = Picture();
    auto pixel = [&](int x, int y) { return reinterpret_cast<uint16_t*>(canvas->Bits() + y * canvas->Pitch())[x]; };

    EXPECT_EQ(g_DisplayEngine.BlitBitmapToSurface(canvas, bmp.get(), 1, 1, 1, 1, 3, 0), HR_OK);
    EXPECT_EQ(pixel(1, 1), 0xFFFF);
    EXPECT_FALSE(canvas->IsDCOut());  // the device context went back
    EXPECT_EQ(g_DisplayEngine.BlitBitmapToSurface(nullptr, bmp.get(), 0, 0, 1, 1, 0, 0), E_FAIL);
    EXPECT_EQ(g_DisplayEngine.BlitBitmapToSurface(canvas, nullptr, 0, 0, 1, 1, 0, 0), E_FAIL);

    // A lost surface is restored first; one that cannot be restored fails.
    canvas->MarkLost();
    EXPECT_EQ(g_DisplayEngine.BlitBitmap(bmp.get(), 2, 2, 1, 1, 0, 0), HR_OK);
    EXPECT_FALSE(canvas->IsLost());
    EXPECT_EQ(pixel(2, 2), 0xF800);
    canvas->MarkLost();
    Surface::InjectRestoreFailures(1);
    EXPECT_EQ(g_DisplayEngine.BlitBitmap(bmp.get(), 3, 2, 1, 1, 0, 0), E_FAIL);
    Surface::ClearInjections();
    ASSERT_TRUE(canvas->Restore());

    // While the canvas is locked there is no device context of it.
    ASSERT_EQ(g_DisplayEngine.Lock(), 1);
    EXPECT_EQ(g_DisplayEngine.BlitBitmap(bmp.get(), 0, 0, 1, 1, 0, 0), E_FAIL);
    g_DisplayEngine.Unlock();

    DeviceContext* dc = g_DisplayEngine.GetSurfaceDC();
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(g_DisplayEngine.BlitBitmapToDC(dc, bmp.get(), 0, 3, 2, 1, 1, 1), HR_OK);
    DeviceContext::InjectCompatibleFailure(1);
    EXPECT_EQ(g_DisplayEngine.BlitBitmapToDC(dc, bmp.get(), 4, 3, 2, 1, 1, 1), E_FAIL);
    g_DisplayEngine.ReleaseSurfaceDC(dc);
    EXPECT_EQ(pixel(0, 3), 0x8410);
    EXPECT_EQ(pixel(1, 3), 0xFFE0);
    EXPECT_EQ(pixel(4, 3), 0);
    EXPECT_EQ(DebugOutput::Record().size(), 1u);
}

TEST(Bitmap, SizesAndPaletteCopies)
{
    EXPECT_EQ(Bitmap::Create(0, 4, PixelFormat::Rgb32), nullptr);
    EXPECT_EQ(Bitmap::Create(4, 20000, PixelFormat::Rgb32), nullptr);
    EXPECT_EQ(Bitmap::Create(4, 4, PixelFormat::Unknown), nullptr);
    auto b = Bitmap::Create(3, 2, PixelFormat::Rgb24);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Pitch(), 12);  // 9 bytes padded to 4

    // An 8-bit bitmap copies through its colour table.
    auto idx = Bitmap::Create(2, 1, PixelFormat::Index8);
    uint8_t table[1024] = {};
    table[7 * 4 + 0] = 255;  // entry 7 red
    idx->SetColorTable(table);
    idx->Bits()[0] = 7;
    auto target = Bitmap::Create(2, 1, PixelFormat::Rgb565);
    DeviceContext src, dst;
    src.SelectBitmap(idx.get());
    dst.SelectBitmap(target.get());
    EXPECT_TRUE(dst.BitBlt(0, 0, 2, 1, &src, 0, 0));
    EXPECT_EQ(reinterpret_cast<uint16_t*>(target->Bits())[0], 0xF800);
    EXPECT_EQ(reinterpret_cast<uint16_t*>(target->Bits())[1], 0x0000);
    EXPECT_FALSE(dst.BitBlt(0, 0, -1, 1, &src, 0, 0));
    EXPECT_TRUE(dst.BitBlt(0, 0, 2, 1, &src, 5, 0));  // nothing left after clipping
    src.SelectBitmap(nullptr);
    EXPECT_FALSE(dst.BitBlt(0, 0, 2, 1, &src, 0, 0));
}

}  // namespace
