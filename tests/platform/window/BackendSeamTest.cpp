// The platform layer reaches the host only through the backend it runs on:
// without a registered backend everything stays headless, and with one
// (here a recording stand-in for SDL's) windows, frames, boxes, joysticks
// and the dialogs' windows go to it and its answers come back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/dialog/BrowseWindow.h"
#include "platform/dialog/DialogBackend.h"
#include "platform/dialog/DialogWindow.h"
#include "platform/dialog/MessageBox.h"
#include "platform/dialog/Platform.h"
#include "platform/dialog/headless/HeadlessDialogBackend.h"
#include "platform/window/HostInput.h"
#include "platform/window/Joystick.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/ScreenOutput.h"
#include "platform/window/Window.h"
#include "platform/window/WindowDevices.h"
#include "platform/window/headless/HeadlessWindowDevices.h"

using namespace plat;

namespace {

// A text a tool window was asked to draw, with its underlined character.
using DrawnText = std::pair<std::u32string, int>;

// The events a stand-in tool window hands out, then the window's close
// button (so a dialog that misses its events still ends); the texts it is
// asked to draw go to texts.
struct SeamCanvas : IToolCanvas {
    SeamCanvas(std::deque<ToolEvent> events, std::vector<DrawnText>& texts) : events(std::move(events)), texts(texts) {}
    WindowHandle Handle() const override { return const_cast<SeamCanvas*>(this); }
    bool HasRenderer() const override { return true; }
    void Fill(const Rect&, uint32_t) override { ++drawn; }
    void Outline(const Rect&, uint32_t) override { ++drawn; }
    void Point(int, int, uint8_t) override { ++drawn; }
    void Line(int, int, int, int) override { ++drawn; }
    void Text(const std::u32string& text, const Rect&, int, int underline) override
    {
        ++drawn;
        texts.emplace_back(text, underline);
    }
    void Clip(const Rect*) override {}
    void Present() override {}
    void TextInput(bool) override {}
    bool WaitEvent(ToolEvent& e, uint32_t) override
    {
        if (events.empty()) {
            e = ToolEvent{};
            e.kind = ToolEvent::Close;
            return true;
        }
        e = events.front();
        events.pop_front();
        return true;
    }
    std::deque<ToolEvent> events;
    std::vector<DrawnText>& texts;
    int drawn = 0;
};

// Both parts of a backend a window program runs on: its boxes and dialogs,
// and its windows.
struct RecordingBackend : HeadlessDialogBackend, HeadlessWindowDevices {
    bool CreateWindow(const char* title, bool bordered, const Rect& rc, void*& native) override
    {
        calls.push_back(std::string("create ") + title + (bordered ? " bordered" : " borderless"));
        created = rc;
        if (refuseWindows)
            return false;
        native = &natives[nextNative++ % 4];
        return true;
    }
    void ShowWindow(void*) override { calls.push_back("show"); }
    void DestroyWindow(void*) override { calls.push_back("destroy"); }
    void PlaceWindow(void*, const Rect& rc) override
    {
        calls.push_back("place");
        placed = rc;
    }
    void SetFullScreen(WindowHandle, void*, bool on, const Rect&) override
    {
        calls.push_back(on ? "full screen" : "windowed");
    }
    uint32_t NativeWindowId(void* native) override
    {
        return 100 + static_cast<uint32_t>(static_cast<int*>(native) - natives);
    }
    bool Present(WindowHandle, void* native, const FrameView&) override
    {
        calls.push_back(native != nullptr ? "present" : "present nowhere");
        return native != nullptr;
    }
    void ForgetWindow(WindowHandle) override { calls.push_back("forget"); }
    void PumpEvents() override { calls.push_back("pump"); }
    bool OpenJoystick(int id) override { return id == 0; }
    bool ReadJoystick(int id, int& x, int& y, uint32_t& buttons) override
    {
        if (id != 0)
            return false;
        x = 1000;
        y = 64000;
        buttons = 0x5;
        return true;
    }
    void CloseJoystick(int id) override { calls.push_back("close joystick " + std::to_string(id)); }
    int ShowMessageBox(WindowHandle, const char* text, const char*, unsigned) override
    {
        calls.push_back(std::string("box ") + text);
        return boxAnswer;
    }
    std::unique_ptr<IToolCanvas> OpenToolCanvas(const char*, int, int) override
    {
        return std::make_unique<SeamCanvas>(toolEvents, toolTexts);
    }

    std::vector<std::string> calls;
    Rect created{}, placed{};
    bool refuseWindows = false;
    int natives[4] = {};
    int nextNative = 0;
    int boxAnswer = 0;
    std::deque<ToolEvent> toolEvents;
    std::vector<DrawnText> toolTexts;
};

LResult SeamProc(WindowHandle hwnd, uint32_t message, WParam w, LParam l)
{
    return Window::DefWindowProc(hwnd, message, w, l);
}

class BackendSeam : public ::testing::Test {
protected:
    void SetUp() override
    {
        unsetenv("TAVU_WINDOWED");
        MessageBoxService::ClearRecord();
        MessageBoxService::SetTextOnly(false);
        MessageQueue::Clear();
    }
    void TearDown() override
    {
        Joystick::Reset();
        DialogBackend::Register(nullptr);
        WindowDevices::Register(nullptr);
        Platform::Force(Backend::Headless);
        MessageBoxService::SetTextOnly(false);
        MessageQueue::Clear();
    }
    // The stand-in becomes the backend the process runs on.
    void RunOnStandIn()
    {
        DialogBackend::Register(&b);
        WindowDevices::Register(&b);
        Platform::Force(Backend::Sdl);
    }
    RecordingBackend b;
};

// These programs link no backend: asking for SDL still runs headless.
TEST_F(BackendSeam, WithoutARegisteredBackendEverythingIsHeadless)
{
    EXPECT_FALSE(Platform::HasSdl());
    Platform::Force(Backend::Sdl);
    EXPECT_EQ(&DialogBackend::Current(), &HeadlessDialogBackend::Get());
    EXPECT_EQ(&WindowDevices::Current(), &HeadlessWindowDevices::Get());
    WindowHandle h = Window::Create("seam", WS_CAPTION, 0, 0, 64, 48, &SeamProc);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(Window::Native(h), nullptr);
    EXPECT_EQ(MessageBoxService::Show(nullptr, "question", "seam", MB_YESNO), IDYES);
    Window::Destroy(h);
}

TEST_F(BackendSeam, WindowsAndFramesGoToTheBackend)
{
    RunOnStandIn();
    EXPECT_TRUE(Platform::HasSdl());
    WindowHandle h = Window::Create("game", WS_CAPTION | WS_SYSMENU, 10, 20, 300, 200, &SeamProc);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h, Window::Native(h));  // the native window is the handle
    EXPECT_EQ(b.created.left, 10);
    EXPECT_EQ(b.created.bottom, 220);
    EXPECT_EQ(Window::FromNativeId(100), h);
    Window::Show(h);
    Window::SetPos(h, 5, 6, 320, 240);
    EXPECT_EQ(b.placed.right, 325);
    Window::SetFullScreen(h, true);
    Window::SetPos(h, 0, 0, 640, 480);  // full screen: remembered, not placed
    Window::SetFullScreen(h, false);

    const uint64_t before = ScreenOutput::PresentCount();
    uint16_t pixels[4] = {0xF800, 0xF800, 0xF800, 0xF800};
    FrameView frame;
    frame.pixels = pixels;
    frame.width = 2;
    frame.height = 2;
    frame.pitch = 4;
    frame.format = PixelFormat::Rgb565;
    ScreenOutput::Present(h, frame);
    EXPECT_EQ(ScreenOutput::PresentCount(), before + 1);
    HostInput::Pump();
    Window::Destroy(h);

    b.refuseWindows = true;
    EXPECT_EQ(Window::Create("refused", 0, 0, 0, 8, 8, &SeamProc), nullptr);
    const std::vector<std::string> want = {
        "create game bordered",     "show", "place", "full screen", "windowed", "present", "pump", "forget", "destroy",
        "create refused borderless"};
    EXPECT_EQ(b.calls, want);
}

// The backend's box answers; a box it cannot show, and every box of a
// text-only program, is answered as headless ones are.
TEST_F(BackendSeam, MessageBoxesAskTheBackendFirst)
{
    RunOnStandIn();
    const struct {
        int backendAnswer;
        bool textOnly;
        int answer;
        bool asked;
    } cases[] = {
        {IDNO, false, IDNO, true},
        {0, false, IDYES, true},
        {IDNO, true, IDYES, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.backendAnswer * 10 + c.textOnly);
        b.calls.clear();
        b.boxAnswer = c.backendAnswer;
        MessageBoxService::SetTextOnly(c.textOnly);
        EXPECT_EQ(MessageBoxService::Show(nullptr, "really?", "seam", MB_YESNO), c.answer);
        EXPECT_EQ(b.calls.size(), c.asked ? 1u : 0u);
        EXPECT_EQ(MessageBoxService::Record().back().answer, c.answer);
    }
}

TEST_F(BackendSeam, JoysticksAreOpenedAndReadThroughTheBackend)
{
    RunOnStandIn();
    WindowHandle h = Window::Create("pad", 0, 0, 0, 8, 8, &SeamProc);
    EXPECT_TRUE(Joystick::SetCapture(h, 0, 10, false));
    EXPECT_FALSE(Joystick::SetCapture(h, 1, 10, false));  // the backend has no second stick
    Joystick::Pump();
    bool moved = false, pressed = false;
    Msg m;
    while (MessageQueue::Peek(&m, true)) {
        if (m.message == MM_JOY1MOVE) {
            moved = true;
            EXPECT_EQ(m.lParam, MakeLParam(1000, 64000));
            EXPECT_EQ(m.wParam, 0x5u);
        }
        pressed = pressed || m.message == MM_JOY1BUTTONDOWN;
    }
    EXPECT_TRUE(moved);
    EXPECT_TRUE(pressed);
    b.calls.clear();
    Joystick::Reset();
    EXPECT_EQ(b.calls, (std::vector<std::string>{"close joystick 0", "close joystick 1"}));
    Window::Destroy(h);
}

ToolEvent OfKind(ToolEvent::Kind kind)
{
    ToolEvent e;
    e.kind = kind;
    return e;
}

ToolEvent Key(ToolEvent::Key k)
{
    ToolEvent e;
    e.kind = ToolEvent::KeyDown;
    e.key = k;
    return e;
}

ToolEvent Button(ToolEvent::Kind kind, int x, int y)
{
    ToolEvent e;
    e.kind = kind;
    e.button = 1;
    e.clicks = 1;
    e.x = x;
    e.y = y;
    return e;
}

// The patcher's dialog on a backend window: the window's events press its
// buttons (a click is a press and a release on the same button).
TEST_F(BackendSeam, DialogButtonsAnswerTheWindowsEvents)
{
    const struct {
        const char* name;
        std::deque<ToolEvent> events;
        std::vector<int> commands;
    } cases[] = {
        {"enter", {Key(ToolEvent::Enter)}, {1}},
        {"escape", {Key(ToolEvent::Escape)}, {2}},
        {"click", {Button(ToolEvent::ButtonDown, 15, 15), Button(ToolEvent::ButtonUp, 15, 15)}, {2}},
        {"press off, release on",
         {Button(ToolEvent::ButtonDown, 90, 90), Button(ToolEvent::ButtonUp, 15, 15), Key(ToolEvent::Enter)},
         {1}},
        {"close", {OfKind(ToolEvent::Close)}, {2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        b.toolEvents = c.events;
        RunOnStandIn();
        DialogWindow d("patch", 100, 100);
        ASSERT_NE(d.Handle(), nullptr);
        d.AddButton(2, "Cancel", {10, 10, 30, 30});
        std::vector<int> commands;
        d.Run(
            [&](int id) {
                commands.push_back(id);
                d.Close();
            },
            1, 2);
        EXPECT_EQ(commands, c.commands);
    }
}

struct SeamBrowseHost : BrowseWindowHost {
    void OnRowClick(int row, int) override { clicked = row; }
    void OnRowDoubleClick(int) override {}
    void OnUp() override {}
    void OnOk() override { window->End(true); }
    void OnCancel() override { window->End(false); }
    BrowseWindow* window = nullptr;
    int clicked = -2;
};

// The browse dialog on a backend window: typed text edits the name box,
// a click on the list selects its row, Enter is "Ok"; its texts are the
// backend canvas's to draw, a label's mnemonic marked as the one to
// underline.
TEST_F(BackendSeam, BrowseDialogReadsTheWindowsEvents)
{
    ToolEvent text;
    text.kind = ToolEvent::Text;
    text.text = "ab";
    // The list starts at (14, 46) below a 20-pixel header; rows are 20 high.
    b.toolEvents = {text, Key(ToolEvent::Backspace), Button(ToolEvent::ButtonDown, 20, 46 + 20 + 25),
                    Key(ToolEvent::Enter)};
    RunOnStandIn();
    SeamBrowseHost host;
    BrowseWindow w(nullptr, "browse", &host);
    host.window = &w;
    w.SetRows({{"one", "1", ""}, {"two", "2", ""}});
    EXPECT_TRUE(w.Run());
    EXPECT_EQ(w.NameText(), "a");
    EXPECT_EQ(host.clicked, 1);
    for (const DrawnText& t : {DrawnText{U"FileName (N):", 10}, DrawnText{U"two", -1}, DrawnText{U"a", -1}})
        EXPECT_NE(std::find(b.toolTexts.begin(), b.toolTexts.end(), t), b.toolTexts.end())
            << std::string(t.first.begin(), t.first.end());
}

}  // namespace
