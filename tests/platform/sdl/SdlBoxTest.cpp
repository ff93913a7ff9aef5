// Where SDL's message boxes land on an X server: centred on their owner
// and whole on the screen (BoxPlacement), through the SDL backend a program
// links.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "platform/dialog/MessageBox.h"
#include "platform/dialog/Platform.h"
#include "platform/window/WindowDevices.h"
#include "tests/platform/dialog/RectText.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/VirtualDisplay.h"

#ifdef TAVU_TEST_X11
#include <X11/Xlib.h>
#endif

using namespace plat;

namespace {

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
    VirtualDisplay display;
    if (display.Name().empty())
        GTEST_SKIP() << display.Why();
    Display* x = XOpenDisplay(display.Name().c_str());
    ASSERT_NE(x, nullptr);
    // A window the search looks at may be gone by the time its title is
    // asked for (a box closing, SDL's own helper windows): Xlib's default
    // handler would end the test there.  Such a window just is not found.
    const XErrorHandler before = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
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
            Platform::Force(Backend::Sdl);
            IWindowDevices& devices = WindowDevices::Current();
            void* owner = nullptr;
            if (!devices.CreateWindow("Owner", true, c.owner, owner))
                return 3;
            devices.ShowWindow(owner);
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
    XSetErrorHandler(before);
}

#endif

}  // namespace
