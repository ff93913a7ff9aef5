// Where message boxes go: centred on their owner and whole on the screen,
// as BoxPlacement reckons it (tests/platform/sdl: as SDL's boxes land on an
// X server).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <string>

#include "RectText.h"
#include "platform/dialog/BoxPlacement.h"

using namespace plat;

namespace {

TEST(BoxPlacement, CentredOnTheOwnerAndMovedTheLeastToLieOnTheScreen)
{
    const Rect screen{0, 0, 1024, 768};
    const struct {
        const char* what;
        Rect owner;
        Size box;
        Rect screen;
        Rect placed;
    } cases[] = {
        {"owner in the middle", {312, 184, 712, 434}, {450, 120}, screen, {287, 249, 737, 369}},
        {"owner past the right edge", {900, 300, 1300, 550}, {450, 120}, screen, {574, 365, 1024, 485}},
        {"owner past the left edge", {-300, 300, 100, 550}, {450, 120}, screen, {0, 365, 450, 485}},
        {"owner above the top", {312, -200, 712, 50}, {450, 120}, screen, {287, 0, 737, 120}},
        {"owner below the bottom", {312, 700, 712, 950}, {450, 120}, screen, {287, 648, 737, 768}},
        {"box larger than the screen", {312, 184, 712, 434}, {1500, 900}, screen, {0, 0, 1024, 768}},
        {"box larger than the owner", {500, 400, 600, 450}, {300, 200}, screen, {400, 325, 700, 525}},
        {"a screen left of and above the first",
         {-900, -500, -500, -250},
         {450, 120},
         {-1280, -1024, 0, 0},
         {-925, -435, -475, -315}},
        {"owner off that screen's left",
         {-1500, -500, -1100, -250},
         {450, 120},
         {-1280, -1024, 0, 0},
         {-1280, -435, -830, -315}},
        {"odd sizes round towards the top left", {0, 0, 101, 101}, {50, 50}, screen, {25, 25, 75, 75}},
    };
    for (const auto& c : cases) {
        const Rect r = BoxPlacement::Place(c.owner, c.box, c.screen);
        EXPECT_EQ(Show(r), Show(c.placed)) << c.what;
        EXPECT_TRUE(Inside(r, c.screen)) << c.what;
    }
}

// SDL's own rule, as a box of a dialog lands on an X server without a
// window manager (measured there): the owner's position counts twice, and a
// box of a dialog in the middle of the screen goes past its right edge.
TEST(BoxPlacement, SdlsRuleCountsTheOwnersPositionTwice)
{
    const Point p = BoxPlacement::SdlBoxPosition({312, 184, 712, 434}, {449, 124});
    EXPECT_EQ(p.x, 600);
    EXPECT_EQ(p.y, 410);
    EXPECT_GT(p.x + 449, 1024);
}

// The stand-in owner makes SDL's rule put any box no larger than the target
// inside it, centred across; wherever the target lies, odd or even, on a
// screen left of or above the first too.
TEST(BoxPlacement, TheStandInPutsEveryBoxUpToTheTargetsSizeInsideIt)
{
    const Rect targets[] = {
        {287, 249, 737, 369}, {288, 250, 738, 370}, {0, 0, 200, 100},      {-925, -435, -475, -315},
        {-1, -1, 200, 100},   {3, 7, 1024, 768},    {574, 365, 1024, 485},
    };
    for (const Rect& t : targets) {
        const Rect standIn = BoxPlacement::StandInOwner(t);
        ASSERT_GE(Width(standIn), 1) << Show(t);
        ASSERT_GE(Height(standIn), 1) << Show(t);
        for (int w = 1; w <= Width(t); w += 7)
            for (int h = 1; h <= Height(t); h += 5) {
                const Point p = BoxPlacement::SdlBoxPosition(standIn, {w, h});
                const Rect box{p.x, p.y, p.x + w, p.y + h};
                ASSERT_TRUE(Inside(box, t)) << Show(box) << " in " << Show(t);
                ASSERT_LE(std::abs(2 * (p.x - t.left) + w - Width(t)), 1) << Show(box) << " in " << Show(t);
            }
    }
}

// The estimate is on the large side of the boxes SDL draws on an X server
// (their sizes measured there): a wide character counts double, each line
// adds height, and the buttons set the least width.
TEST(BoxPlacement, TheEstimateHoldsTheBoxesSdlDraws)
{
    const struct {
        std::string text;
        int buttons;
        Size drawn;
    } cases[] = {
        {"short", 1, {200, 100}},
        {"The update cannot be copied: res/3.dat is missing from the update folder\n(no such file)", 1, {534, 112}},
        {"a\nb\nc\nd\ne\nf", 1, {200, 172}},
        {"갱신 파일을 복사할 수 없습니다: 업데이트 폴더에 없습니다", 1, {476, 106}},
        {std::string(48, 'W'), 1, {366, 100}},
        {"one line" + std::string(40, '\n') + "last", 1, {200, 682}},
    };
    for (const auto& c : cases) {
        const Size e = BoxPlacement::EstimateSdlBox(c.text, c.buttons);
        EXPECT_GE(e.cx, c.drawn.cx) << c.text;
        EXPECT_GE(e.cy, c.drawn.cy) << c.text;
        // On the large side, not by far: a box much smaller than its estimate
        // would sit off its owner's centre down.
        EXPECT_LE(e.cy, 2 * c.drawn.cy) << c.text;
    }
    const Size one = BoxPlacement::EstimateSdlBox("x", 1), two = BoxPlacement::EstimateSdlBox("x", 2);
    EXPECT_GE(two.cx, one.cx);
}

}  // namespace
