// tavu-tool sprite and map, run as a user runs them: the 555 screen and the
// tint colour of the sprite renderer, and the cut of a very large map.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/image/PngFile.h"
#include "tests/support/ScratchDir.h"
#include "tools/lib/art/CSprBuilder.h"
#include "tools/lib/art/CSylBuilder.h"
#include "tools/lib/sprites/CStageMapMaker.h"

namespace fs = std::filesystem;

namespace {

class ToolRender : public ::testing::Test {
protected:
    std::string Put(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        const fs::path p = dir / name;
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return p.string();
    }
    // Exit code of `tavu-tool ARGS`; stderr is kept in err.
    int Tool(const std::string& args)
    {
        const std::string errFile = (dir / "stderr.txt").string();
        const std::string cmd = std::string(TAVU_BIN_DIR) + "/tavu-tool " + args + " >/dev/null 2>" + errFile;
        const int rc = std::system(cmd.c_str());
        std::ifstream in(errFile);
        err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : 128 + WTERMSIG(rc);
    }
    struct Png {
        int w = 0, h = 0;
        std::vector<uint8_t> rgb;
        const uint8_t* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * w + x) * 3]; }
    };
    Png Read(const std::string& name)
    {
        Png p;
        EXPECT_TRUE(plat::PngFile::ReadRgb((dir / name).string(), p.w, p.h, p.rgb)) << name;
        return p;
    }

    ScratchDir scratch{"tool-render-"};
    const fs::path dir = scratch.path;
    std::string err;
};

// One frame: a 20x20 image of 565 grey 0x8430 (its low green bit set) with
// its hot spot at the top left, drawn at the tool's owner point (320, 360).
std::vector<uint8_t> GreySquare() { return CSprBuilder::Square(20, 0x8430); }

TEST_F(ToolRender, SpriteOnA555ScreenAndWithATint)
{
    const std::string spr = Put("grey.spr", GreySquare());
    const std::string base = "sprite " + spr + " 0 0 0 -o " + (dir / "").string();
    ASSERT_EQ(Tool(base + "p565.png"), 0) << err;
    ASSERT_EQ(Tool(base + "p555.png --pixel 555"), 0) << err;
    ASSERT_EQ(Tool(base + "red.png --mode 1 --level 32 --tint FF0000"), 0) << err;
    ASSERT_EQ(Tool(base + "blue.png --mode 1 --level 32 --tint 0000ff --pixel 555"), 0) << err;
    const Png p565 = Read("p565.png"), p555 = Read("p555.png"), red = Read("red.png"), blue = Read("blue.png");
    ASSERT_EQ(p565.w, 640);
    ASSERT_EQ(p555.w, 640);

    // Inside the square (330, 370): 565 keeps the low green bit, 555 drops
    // it; the checkerboard and the overlay look the same in both.
    const uint8_t* a = p565.At(330, 370);
    const uint8_t* b = p555.At(330, 370);
    EXPECT_EQ(a[0], b[0]);
    EXPECT_EQ(a[2], b[2]);
    EXPECT_GT(a[1], b[1]);
    EXPECT_LE(a[1] - b[1], 8);
    for (auto [x, y] : {std::pair{4, 4}, std::pair{12, 4}, std::pair{320, 360}})  // checkers, drawing point
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(p565.At(x, y)[c], p555.At(x, y)[c], 8) << x << "," << y;

    // Fully tinted, then blended half with the checkerboard.
    const uint8_t* r = red.At(330, 370);
    EXPECT_GT(r[0], r[1] + 80);
    EXPECT_GT(r[0], r[2] + 80);
    const uint8_t* bl = blue.At(330, 370);
    EXPECT_GT(bl[2], bl[0] + 80);
    EXPECT_GT(bl[2], bl[1] + 80);

    const struct {
        const char* args;
        const char* why;
    } refused[] = {{"--pixel 444", "--pixel takes 565 or 555"},
                   {"--tint red", "--tint takes a colour RRGGBB"},
                   {"--tint 12345", "--tint takes a colour RRGGBB"},
                   {"--tint 1234567", "--tint takes a colour RRGGBB"}};
    for (const auto& c : refused) {
        EXPECT_EQ(Tool(base + "x.png " + c.args), 2) << c.args;
        EXPECT_NE(err.find(c.why), std::string::npos) << err;
    }
}

// Valid maps whose object layer or collision grid is far larger than any
// picture: the first part is drawn and the cut is said on one line.
TEST_F(ToolRender, HugeMapsAreDrawnCut)
{
    const struct {
        const char* name;
        int objectW, objectH, gridW, gridH;
        int pictureW, pictureH;  // the top panel, and the whole picture
        bool cut;
    } cases[] = {
        {"normal", 63, 8, 126, 15, 4032, 512 + 480 + 12, false},
        {"wide", 32767, 1, 1, 1, 16384, 480 + 480 + 12, true},
        {"tall", 1, 32767, 1, 1, 2560, 2048 + 480 + 12, true},
        {"tall grid", 1, 1, 2, 20000, 2560, 2048 + 480 + 12, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CSylBuilder m;
        m.object.grid.Resize(c.objectW, c.objectH, 0);
        m.grid.Resize(c.gridW, c.gridH, 0);
        m.grid.At(0, 0) = 1;  // a floor cell in the corner
        const std::string syl = Put("m.syl", m.Build());
        ASSERT_EQ(Tool("map " + syl + " -o " + (dir / "m.png").string()), 0) << err;
        const size_t lines = static_cast<size_t>(std::count(err.begin(), err.end(), '\n'));
        if (c.cut) {
            EXPECT_EQ(lines, 1u) << err;
            EXPECT_NE(err.find("the picture shows the first"), std::string::npos) << err;
        } else {
            EXPECT_EQ(err, "");
        }
        const Png p = Read("m.png");
        EXPECT_EQ(p.w, c.pictureW);
        EXPECT_EQ(p.h, c.pictureH);
        EXPECT_GT(p.At(5, 0)[1], 200);  // the floor cell's green top line
    }
}

// A spawn outside the world is damage the tool names, as the game's box
// does: stage 5's first area map on Normal, its first spawn's x (byte 308)
// set out of reach in either direction.
TEST_F(ToolRender, ASpawnOutsideTheWorldIsNamed)
{
    const std::vector<uint8_t> good = CStageMapMaker::Make(5, 1, 1);
    ASSERT_EQ(Tool("map " + Put("good.syl", good)), 0) << err;
    for (const int32_t x : {0x40000000, -0x7FFFFFFF}) {
        std::vector<uint8_t> bad = good;
        for (int i = 0; i < 4; ++i)
            bad[308 + i] = static_cast<uint8_t>(static_cast<uint32_t>(x) >> (8 * i));
        const std::string syl = Put("bad.syl", bad);
        EXPECT_EQ(Tool("map " + syl), 1);
        EXPECT_EQ(err.rfind("map: " + syl + ": entity spawn 0 (type ", 0), 0u) << err;
        EXPECT_NE(err.find(") at (" + std::to_string(x) + ", "), std::string::npos) << err;
        EXPECT_NE(err.find("lies outside the world"), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
}

}  // namespace
