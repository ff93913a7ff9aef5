// Where message boxes go: centred on their owner and whole on the screen,
// reckoned (BoxPlacement) and as SDL's boxes land on an X server.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <string>

#include "platform/dialog/BoxPlacement.h"
#include "platform/dialog/IPlatformBackend.h"
#include "platform/dialog/MessageBox.h"
#include "platform/dialog/Platform.h"
#include "platform/dialog/PlatformBackend.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/VirtualDisplay.h"

#ifdef TAVU_TEST_X11
#include <X11/Xlib.h>
#endif

using namespace plat;

namespace {

int Width(const Rect& r) { return r.right - r.left; }
int Height(const Rect& r) { return r.bottom - r.top; }
bool Inside(const Rect& inner, const Rect& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}
std::string Show(const Rect& r)
{
    return std::to_string(Width(r)) + "x" + std::to_string(Height(r)) + "+" + std::to_string(r.left) + "+" +
           std::to_string(r.top);
}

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

#ifdef TAVU_TEST_X11

// A window's title: its UTF-8 name (as SDL's boxes give theirs), else its
// plain one.
std::string Title(Display* x, Window w)
{
    std::string title;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* bytes = nullptr;
    if (XGetWindowProperty(x, w, XInternAtom(x, "_NET_WM_NAME", False), 0, 1024, False, AnyPropertyType, &type, &format,
                           &count, &after, &bytes) == Success &&
        bytes != nullptr && format == 8)
        title.assign(reinterpret_cast<const char*>(bytes), count);
    if (bytes != nullptr)
        XFree(bytes);
    char* name = nullptr;
    if (title.empty() && XFetchName(x, w, &name) != 0 && name != nullptr)
        title = name;
    if (name != nullptr)
        XFree(name);
    return title;
}

// The top-level window of this title shown on the display, if there is one.
bool FindShown(Display* x, const std::string& title, Rect& found)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count) == 0)
        return false;
    bool seen = false;
    for (unsigned i = 0; i < count && !seen; ++i) {
        XWindowAttributes a{};
        if (XGetWindowAttributes(x, children[i], &a) != 0 && a.map_state == IsViewable &&
            Title(x, children[i]) == title) {
            found = {a.x, a.y, a.x + a.width, a.y + a.height};
            seen = true;
        }
    }
    if (children != nullptr)
        XFree(children);
    return seen;
}

// Boxes of SDL windows on an X server without a window manager (Xvfb's
// 800 x 600 screen), where SDL's rule alone would put each one partly off
// the screen.
TEST(BoxPlacement, SdlBoxesLieWholeOnTheScreenCentredOnTheirOwner)
{
    const std::string module = std::string(TAVU_BIN_DIR) + "/" + PlatformBackend::SdlModuleFileName();
    if (access(module.c_str(), R_OK) != 0)
        GTEST_SKIP() << "the SDL backend is not built";
    VirtualDisplay display;
    if (display.Name().empty())
        GTEST_SKIP() << display.Why();
    Display* x = XOpenDisplay(display.Name().c_str());
    ASSERT_NE(x, nullptr);
    const Rect screen{0, 0, 800, 600};
    std::string many;
    for (int i = 1; i <= 20; ++i)
        many += "line " + std::to_string(i) + (i < 20 ? "\n" : "");
    const struct {
        const char* what;
        Rect owner;
        std::string text;
        unsigned style;
        bool centred;  // centred across on the owner (else against an edge)
    } cases[] = {
        {"a long line, the owner in the middle",
         {200, 175, 600, 425},
         "The update cannot be copied: res/3.dat is missing from the update folder\n(no such file)",
         MB_OK,
         true},
        {"many lines, the owner in the middle", {200, 175, 600, 425}, many, MB_OK, true},
        {"Korean, a question, the owner at the right",
         {560, 300, 960, 550},
         "갱신 파일을 복사할 수 없습니다: 업데이트 폴더에 없습니다. 계속 할까요?",
         MB_YESNO,
         false},
        {"the owner past the top left", {-150, -100, 250, 150}, "short", MB_OK, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir("box-place-");
        const std::string err = (dir / "err").string();
        const std::string caption = "Box " + std::to_string(++n);
        ChildProcess shower([&] {
            if (std::freopen(err.c_str(), "w", stderr) == nullptr)
                return 126;
            setenv("DISPLAY", display.Name().c_str(), 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            setenv("XDG_RUNTIME_DIR", dir.str().c_str(), 1);
            unsetenv("WAYLAND_DISPLAY");
            PlatformBackend::UseSdlModule(std::string(TAVU_BIN_DIR) + "/");
            Platform::Force(Backend::Sdl);
            IPlatformBackend& backend = PlatformBackend::Current();
            void* owner = nullptr;
            if (!backend.CreateWindow("Owner", true, c.owner, owner))
                return 3;
            backend.ShowWindow(owner);
            MessageBox(owner, c.text.c_str(), caption.c_str(), c.style);
            return 0;
        });
        Rect box{};
        ASSERT_TRUE(shower.WaitFor([&] {
            return FindShown(x, caption, box) || ChildProcess::FileHolds(err, "[message box]");
        })) << ChildProcess::ReadFile(err);
        if (!FindShown(x, caption, box))
            GTEST_SKIP() << "SDL shows no box on this X server:\n" << ChildProcess::ReadFile(err);
        EXPECT_TRUE(Inside(box, screen)) << Show(box);
        if (c.centred) {
            EXPECT_LE(std::abs((box.left + box.right) - (c.owner.left + c.owner.right)), 1) << Show(box);
            const int middle = (box.top + box.bottom) / 2;
            EXPECT_TRUE(middle >= c.owner.top && middle < c.owner.bottom) << Show(box);
        } else {
            // Against the screen's edge, over the owner.
            EXPECT_TRUE(box.left < c.owner.right && box.right > c.owner.left && box.top < c.owner.bottom &&
                        box.bottom > c.owner.top)
                << Show(box);
        }
        shower.Signal(SIGKILL);
        ASSERT_TRUE(shower.WaitExit());
        EXPECT_TRUE(ChildProcess::Eventually([&] { return !FindShown(x, caption, box); }))
            << "the box outlived its program";
    }
    XCloseDisplay(x);
}

#endif

}  // namespace
