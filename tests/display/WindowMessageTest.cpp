/*
 * Drives the main window procedure and the host input translator, then checks the input events it
 * queues and the shared input state record. The fixture's Send, Key and Dispatch calls feed
 * keyboard, mouse, activation, command and joystick messages in. Drain then empties the event
 * queue so each test can compare the events in posting order. Later tests cover the ring queue on
 * its own, the kept-copy queue behind GetEvent and RequeueEvents, and two small helpers of the
 * message object.
 */
#include "InputFixture.h"

using namespace plat;

using WindowMessages = InputFixture;

TEST_F(WindowMessages, KeysCarrySetOneScanCodesAndRepeatMakesNoEvents)
{
    // LEFT and KP_4 share 0x4B, and LCTRL and RCTRL share 0x1D, so extended and plain variants of
    // a key report one scan code.
    struct Case {
        const char* name;
        unsigned scan;
    } cases[] = {{"A", 0x1E},     {"Z", 0x2C},     {"RETURN", 0x1C}, {"ESCAPE", 0x01}, {"SPACE", 0x39},
                 {"LEFT", 0x4B},  {"KP_4", 0x4B},  {"UP", 0x48},     {"DOWN", 0x50},   {"RIGHT", 0x4D},
                 {"LCTRL", 0x1D}, {"RCTRL", 0x1D}, {"F1", 0x3B},     {"1", 0x02}};
    for (const Case& c : cases) {
        Key(c.name, true);
        // The third argument marks the press as an auto-repeat. The key must stay down, but
        // neither repeat may add an event.
        Key(c.name, true, true);  // auto-repeat
        Key(c.name, true, true);
        EXPECT_TRUE(g_InputState.IsKeyDown(c.scan)) << c.name;
        Key(c.name, false);
        EXPECT_FALSE(g_InputState.IsKeyDown(c.scan)) << c.name;
        auto ev = Drain();
        // Only the first press and the release post: code 1 for down and code 2 for up. Only the
        // down is marked fresh.
        ASSERT_EQ(ev.size(), 2u) << c.name;
        EXPECT_EQ(ev[0].byKind, IE_KEYBOARD);
        EXPECT_EQ(ev[0].wCode, 1);
        EXPECT_EQ(ev[0].nValue, static_cast<intptr_t>(c.scan)) << c.name;
        EXPECT_EQ(ev[0].bFresh, 1);
        EXPECT_EQ(ev[1].wCode, 2);
        EXPECT_EQ(ev[1].nValue, static_cast<intptr_t>(c.scan));
    }
}

// KeyLParam builds the standard keystroke lParam: repeat count in the low word, scan code in bits
// 16 to 23, and flag bits above them.
TEST_F(WindowMessages, KeyLParamPacking)
{
    const KeyInfo* left = InputTranslator::FindKeyByName("left");
    ASSERT_NE(left, nullptr);
    // A fresh press of LEFT: repeat 1, scan 0x4B, and bit 24 set because it is an extended key.
    EXPECT_EQ(static_cast<uint32_t>(InputTranslator::KeyLParam(*left, true, false, false)), 0x014B0001u);
    // The second argument adds bit 30 (key already down), giving 0x41 in the top byte.
    EXPECT_EQ(static_cast<uint32_t>(InputTranslator::KeyLParam(*left, true, true, false)), 0x414B0001u);
    // A release sets bit 31 and the third argument sets bit 29 (Alt held). Together with bits 30
    // and 24 the top byte is 0xE1.
    EXPECT_EQ(static_cast<uint32_t>(InputTranslator::KeyLParam(*left, false, true, true)), 0xE14B0001u);
    // Alt turns keys into system keys; the procedure treats both alike.
    Key("LALT", true);
    // With LALT held, RETURN reaches the queue as a system key message. The procedure still
    // records its scan code 0x1C as down.
    Msg m;
    HostEvent e;
    e.kind = HostEvent::Key;
    e.key = InputTranslator::FindKeyByName("RETURN")->hid;
    e.down = true;
    InputTranslator::Deliver(e);
    // false leaves the message queued, so the Dispatch below still delivers it to the procedure.
    ASSERT_TRUE(MessageQueue::Peek(&m, false));
    EXPECT_EQ(m.message, WM_SYSKEYDOWN);
    EXPECT_NE(m.lParam & (1 << 29), 0);
    Dispatch();
    EXPECT_TRUE(g_InputState.IsKeyDown(0x1C));
}

TEST_F(WindowMessages, KeyUpIsPostedEvenWhenTheKeyWasNotDown)
{
    Key("X", true);
    Send(WM_ACTIVATE, WA_INACTIVE, 0);  // the reset clears the key table
    EXPECT_FALSE(g_InputState.IsKeyDown(0x2D));
    Drain();
    // The scan code travels in bits 16 to 23 of lParam, hence 0x2D << 16. The up event is posted
    // from the message alone, not from the key table.
    Send(WM_KEYUP, 0, 0x2D << 16);
    auto ev = Drain();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].wCode, 2);
    EXPECT_EQ(ev[0].nValue, 0x2D);
}

// Each button message goes straight to the window procedure. The test checks the answer (1 for
// right-button messages, 0 otherwise), the single mouse event with its code, position and wParam
// flags, the state entry set, and whether the pointer position is stored.
TEST_F(WindowMessages, MouseHandlersAndAnswers)
{
    struct Case {
        uint32_t msg;
        int x, y;
        LResult answer;
        uint16_t code;
        // Entries 0 to 5 are the held and double-click slots of the three buttons; ups set none.
        int button;  // state entry set (-1 none)
        bool storesPoint;
    } cases[] = {
        {WM_LBUTTONDOWN, 10, 20, 0, 1, 0, true},  {WM_LBUTTONDBLCLK, 11, 21, 0, 3, 1, true},
        {WM_RBUTTONDOWN, 12, 22, 1, 4, 2, false}, {WM_RBUTTONDBLCLK, 13, 23, 1, 6, 3, false},
        {WM_MBUTTONDOWN, 14, 24, 0, 7, 4, true},  {WM_MBUTTONDBLCLK, 15, 25, 0, 9, 5, false},
        {WM_LBUTTONUP, -3, -4, 0, 2, -1, true},   {WM_RBUTTONUP, 16, 26, 1, 5, -1, false},
        {WM_MBUTTONUP, 17, 27, 0, 8, -1, true},
    };
    for (const Case& c : cases) {
        // 999 is a sentinel: a message that does not store the point leaves GetX at 999.
        g_InputState.SetPoint(999, 999);
        LResult r = g_pMessage->WndProc(hwnd, c.msg, MK_SHIFT, MakeLParam(c.x, c.y));
        EXPECT_EQ(r, c.answer) << std::hex << c.msg;
        auto ev = Drain();
        ASSERT_EQ(ev.size(), 1u);
        EXPECT_EQ(ev[0].byKind, IE_MOUSE);
        EXPECT_EQ(ev[0].wCode, c.code);
        EXPECT_EQ(ev[0].nX, c.x);
        EXPECT_EQ(ev[0].nY, c.y);
        EXPECT_EQ(ev[0].dwFlags, MK_SHIFT);
        if (c.button >= 0) {
            EXPECT_EQ(g_InputState.GetButton(c.button), 1);
        }
        EXPECT_EQ(g_InputState.GetX(), c.storesPoint ? c.x : 999) << std::hex << c.msg;
    }
    // Each up clears its held and double-click entries.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(g_InputState.GetButton(i), 0) << i;
}

// A left press sets the capture to the window, and the left release drops it again.
TEST_F(WindowMessages, LeftButtonCapturesThePointer)
{
    Send(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(5, 5));
    EXPECT_EQ(Window::GetCapture(), hwnd);
    Send(WM_LBUTTONUP, 0, MakeLParam(5, 5));
    EXPECT_EQ(Window::GetCapture(), nullptr);
}

// Code 10 is a move and code 11 the wheel. A second move to the same client point posts nothing.
TEST_F(WindowMessages, MoveToTheSamePlacePostsNothingAndWheelIsClientSided)
{
    Send(WM_MOUSEMOVE, 0, MakeLParam(100, 50));
    Send(WM_MOUSEMOVE, 0, MakeLParam(100, 50));
    auto ev = Drain();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].wCode, 10);
    EXPECT_EQ(g_InputState.GetX(), 100);
    // The wheel message's position is on the screen; the window sits at (40, 30).
    Window::SetPos(hwnd, 40, 30, 640, 480);
    // The wheel delta sits in the high word of wParam as a signed 16-bit value (-120 becomes
    // 0xFF88), with the key flags in the low word. Its screen point (140, 80) minus the window
    // origin (40, 30) gives client (100, 50).
    Send(WM_MOUSEWHEEL, (static_cast<WParam>(static_cast<uint16_t>(-120)) << 16) | MK_CONTROL, MakeLParam(140, 80));
    ev = Drain();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].wCode, 11);
    EXPECT_EQ(ev[0].nValue, -120);
    EXPECT_EQ(ev[0].nX, 100);
    EXPECT_EQ(ev[0].nY, 50);
    EXPECT_EQ(ev[0].dwFlags, MK_CONTROL);
}

// Polling the cursor: its screen position into the main window's client
// area, then the move rule (the state record takes it; an event only when
// it differs from the last move's position, pointer messages included).
TEST_F(WindowMessages, PolledCursorFollowsTheMoveRule)
{
    // A host move at client (30, 40) in a window placed at (40, 30) puts the cursor at screen (70,
    // 70).
    Window::SetPos(hwnd, 40, 30, 640, 480);
    HostEvent e;
    e.kind = HostEvent::MouseMove;
    e.x = 30;
    e.y = 40;
    InputTranslator::Deliver(e);  // the pointer now stands at (70, 70) on the screen
    EXPECT_EQ(Window::GetCursorPos().x, 70);
    EXPECT_EQ(Window::GetCursorPos().y, 70);
    // The poll converts screen (70, 70) back to client (30, 40) and posts the move itself. The
    // queued WM_MOUSEMOVE then finds that position already taken and posts nothing.
    g_Message.PollCursor();  // before the move message is dispatched
    auto ev = Drain();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].byKind, IE_MOUSE);
    EXPECT_EQ(ev[0].wCode, 10);
    EXPECT_EQ(ev[0].nX, 30);
    EXPECT_EQ(ev[0].nY, 40);
    EXPECT_EQ(ev[0].dwFlags, 0u);
    EXPECT_EQ(g_InputState.GetX(), 30);
    EXPECT_EQ(g_InputState.GetY(), 40);
    // The message of the same move, and a second poll, post nothing more.
    Dispatch();
    g_Message.PollCursor();
    EXPECT_TRUE(Drain().empty());

    // The window moves under a resting pointer: a poll sees the new client
    // position; the state record follows even where no event is posted.
    Window::SetPos(hwnd, 50, 20, 640, 480);
    // The cursor still rests at screen (70, 70). With the window at (50, 20) that is client (20,
    // 50), a new position, so one event is posted.
    g_Message.PollCursor();
    ev = Drain();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].nX, 20);
    EXPECT_EQ(ev[0].nY, 50);
    // Zeroing the point shows that the poll rewrites the state record even though (20, 50) equals
    // the last move and no event follows.
    g_InputState.SetPoint(0, 0);
    g_Message.PollCursor();
    EXPECT_TRUE(Drain().empty());
    EXPECT_EQ(g_InputState.GetX(), 20);
    EXPECT_EQ(g_InputState.GetY(), 50);
}

// A host move and a left press each become a queued window message. One Dispatch delivers both,
// giving a move event followed by a left down that carries MK_LBUTTON.
TEST_F(WindowMessages, HostMouseEventsBecomeMessages)
{
    HostEvent e;
    e.kind = HostEvent::MouseMove;
    e.x = 30;
    e.y = 40;
    InputTranslator::Deliver(e);
    e.kind = HostEvent::MouseButton;
    e.button = 1;
    e.down = true;
    InputTranslator::Deliver(e);
    // Making the cursor visible first lets the hide done by WM_SETCURSOR be observed.
    Window::SetCursorVisible(true);
    Dispatch();
    EXPECT_FALSE(Window::IsCursorVisible());  // WM_SETCURSOR hides it over the window
    auto ev = Drain();
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(ev[0].wCode, 10);
    EXPECT_EQ(ev[1].wCode, 1);
    EXPECT_EQ(ev[1].dwFlags, MK_LBUTTON);
    EXPECT_EQ(g_InputState.GetButton(0), 1);
}

// The test builds up held buttons, a held key and joystick bits, then deactivates. It expects
// focus lost (code 1, value the window), a left up at the last move point with no flags, and a
// right up (code 5). The capture, the whole state record and the focus must all be cleared.
TEST_F(WindowMessages, DeactivationWithLeftHeldPostsFocusThenUpAndClearsState)
{
    bool active = true;
    // A static pointer is used because the hook must be a captureless lambda, which cannot reach
    // the local flag any other way.
    static bool* s_active;
    s_active = &active;
    SMessageHooks hooks;
    hooks.pfnSetActive = [](bool on) { *s_active = on; };
    CGMessage::SetHooks(hooks);
    Send(WM_MOUSEMOVE, 0, MakeLParam(7, 8));
    Send(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(7, 8));
    Send(WM_RBUTTONDOWN, MK_RBUTTON, MakeLParam(7, 8));
    Send(WM_KEYDOWN, 0, 0x1E << 16);
    g_InputState.SetBits(0x0F0F);
    Drain();
    // Deactivation's lParam is a window, never a position.
    Send(WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LParam>(&active));
    EXPECT_FALSE(active);
    auto ev = Drain();
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_EQ(ev[0].byKind, IE_FOCUS);
    EXPECT_EQ(ev[0].wCode, 1);
    EXPECT_EQ(ev[0].nValue, reinterpret_cast<intptr_t>(hwnd));
    EXPECT_EQ(ev[1].byKind, IE_MOUSE);
    EXPECT_EQ(ev[1].wCode, 2);
    EXPECT_EQ(ev[1].nX, 7);
    EXPECT_EQ(ev[1].nY, 8);
    EXPECT_EQ(ev[1].dwFlags, 0u);
    EXPECT_EQ(ev[2].wCode, 5);
    EXPECT_EQ(Window::GetCapture(), nullptr);
    static const SInputState zero;  // static: its padding bytes are zero too
    EXPECT_EQ(std::memcmp(&g_InputState, &zero, sizeof zero), 0);
    EXPECT_EQ(Window::GetFocus(), nullptr);

    Send(WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_TRUE(active);
    ev = Drain();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].byKind, IE_FOCUS);
    EXPECT_EQ(ev[0].wCode, 0);
    EXPECT_EQ(ev[0].nValue, reinterpret_cast<intptr_t>(hwnd));
}

// WA_CLICKACTIVE with no earlier deactivation must not post a focus event.
TEST_F(WindowMessages, ActivationWithoutRememberedFocusPostsNothing)
{
    Send(WM_ACTIVATE, WA_CLICKACTIVE, 0);
    EXPECT_TRUE(Drain().empty());
}

// Counts the creation and close hooks, then checks the procedure's answer to each steering
// message. WM_PALETTECHANGED answers 0 when wParam is the window itself and 1 otherwise. An
// unknown message such as 0x7777 answers 0.
TEST_F(WindowMessages, SteeringMessagesAndTheirAnswers)
{
    // The counters are static because captureless lambdas update them. They are reset because
    // statics keep their values across repeated test runs.
    static int created = 0, closed = 0;
    created = closed = 0;
    SMessageHooks hooks;
    hooks.pfnCreated = [](WindowHandle) { ++created; };
    hooks.pfnClose = [] { ++closed; };
    CGMessage::SetHooks(hooks);
    WindowHandle w = Window::Create("second", WS_CAPTION, 0, 0, 10, 10, &GameWndProc);
    EXPECT_EQ(created, 1);
    struct Case {
        uint32_t msg;
        WParam wp;
        LResult answer;
    } cases[] = {{WM_SETCURSOR, 0, 1},
                 {WM_MOUSEACTIVATE, 0, 1},
                 {WM_CAPTURECHANGED, 0, 1},
                 {WM_QUERYNEWPALETTE, 0, 1},
                 {WM_PALETTECHANGED, reinterpret_cast<WParam>(w), 0},
                 {WM_PALETTECHANGED, 0, 1},
                 {WM_COMMAND, IDM_ALT_ENTER, 0},
                 {0x7777, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(g_pMessage->WndProc(w, c.msg, c.wp, 0), c.answer) << std::hex << c.msg;
    // About shows its box; Exit destroys the window, whose WM_DESTROY posts WM_QUIT.
    EXPECT_EQ(g_pMessage->WndProc(w, WM_COMMAND, IDM_ABOUT, 0), 0);
    ASSERT_EQ(MessageBoxService::Record().size(), 1u);
    EXPECT_EQ(MessageBoxService::Record()[0].caption, "About");
    // The queue is cleared so the Peek below sees only what IDM_EXIT posts.
    MessageQueue::Clear();
    EXPECT_EQ(g_pMessage->WndProc(w, WM_COMMAND, IDM_EXIT, 0), 0);
    EXPECT_FALSE(Window::IsWindow(w));
    Msg m;
    // true removes the message while reading it.
    ASSERT_TRUE(MessageQueue::Peek(&m, true));
    EXPECT_EQ(m.message, WM_QUIT);
    // Closing asks the shell for the quit scene, then the default processing
    // destroys the window at once.
    HostEvent close;
    close.kind = HostEvent::Close;
    // The close event is aimed at the main window. Its dispatch calls the close hook once and then
    // destroys that window.
    InputTranslator::Deliver(close, hwnd);
    Dispatch();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(Window::IsWindow(hwnd));
}

// Shifted axis values 13 to 19 count as centre on both axes: (19, 13) moves nothing, while 12
// gives -5 and 20 gives 5. Bits 0x1, 0x2, 0x4 and 0x8 mark left, right, up and down. Joystick 2
// shifts them up by 8 and posts code 3 instead of 0.
TEST_F(WindowMessages, JoystickMoveDeadZoneAndBits)
{
    auto pos = [](int v) { return v << 11; };  // an axis position whose shifted value is v
    struct Case {
        int vx, vy;
        int x, y;
        uint16_t bits;
    } cases[] = {{13, 16, 0, 0, 0},   {12, 16, -5, 0, 0x1},  {20, 16, 5, 0, 0x2}, {16, 12, 0, -5, 0x4},
                 {16, 20, 0, 5, 0x8}, {0, 31, -17, 16, 0x9}, {19, 13, 0, 0, 0},   {31, 0, 16, -17, 0x6}};
    for (int joy = 1; joy <= 2; ++joy)
        for (const Case& c : cases) {
            // The bits are cleared so each case shows only the bits its own move sets.
            g_InputState.ClearAllBits();
            // Both coordinates ride in lParam through MakeLParam, x low and y high.
            Send(joy == 1 ? MM_JOY1MOVE : MM_JOY2MOVE, 0, MakeLParam(pos(c.vx), pos(c.vy)));
            EXPECT_EQ(g_InputState.m_wJoyBits, c.bits << (joy == 1 ? 0 : 8)) << c.vx << "," << c.vy;
            auto ev = Drain();
            if (c.x == 0 && c.y == 0) {
                EXPECT_TRUE(ev.empty());
                continue;
            }
            ASSERT_EQ(ev.size(), 1u);
            EXPECT_EQ(ev[0].byKind, IE_JOYSTICK);
            EXPECT_EQ(ev[0].wCode, joy == 1 ? 0 : 3);
            EXPECT_EQ(ev[0].nX, c.x);
            EXPECT_EQ(ev[0].nY, c.y);
        }
}

// Buttons 2 and 4 (events 1 and 3, zero-based) change in one report, and each changed bit posts
// its own event. Their held bits 0x20 and 0x80 land in joystick 2's high byte. The up report names
// the same changed bits with no pressed bits, so both clear.
TEST_F(WindowMessages, EveryChangedJoystickButtonCountsSoNoneSticks)
{
    // Buttons 1 and 3 go down in one report, then up in one report.
    Send(MM_JOY2BUTTONDOWN, JOY_BUTTON2CHG | JOY_BUTTON4CHG | JOY_BUTTON2 | JOY_BUTTON4, 0);
    EXPECT_EQ(g_InputState.m_wJoyBits, (0x20 | 0x80) << 8);
    auto ev = Drain();
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(ev[0].wCode, 4);
    EXPECT_EQ(ev[0].nValue, 1);
    EXPECT_EQ(ev[1].wCode, 4);
    EXPECT_EQ(ev[1].nValue, 3);
    Send(MM_JOY2BUTTONUP, JOY_BUTTON2CHG | JOY_BUTTON4CHG, 0);
    EXPECT_EQ(g_InputState.m_wJoyBits, 0);
    ev = Drain();
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(ev[0].wCode, 5);
    EXPECT_EQ(ev[1].nValue, 3);
    // One changed button: one event; no changed bit: nothing.
    Send(MM_JOY1BUTTONDOWN, JOY_BUTTON1CHG | JOY_BUTTON1, 0);
    EXPECT_EQ(g_InputState.m_wJoyBits, 0x10);
    // A pressed bit without its change flag posts nothing, so only the first joystick 1 report
    // yields an event.
    Send(MM_JOY1BUTTONDOWN, JOY_BUTTON1, 0);
    ev = Drain();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].wCode, 1);
    EXPECT_EQ(ev[0].nValue, 0);
}

// Capture fails until a device is attached. Axes (0, centre) push x full left, which posts x -17
// and sets bit 0x1.
TEST_F(WindowMessages, CapturedJoystickReportsPeriodicallyAndOnButtonChanges)
{
    EXPECT_FALSE(Joystick::SetCapture(hwnd, 0, 0, false));  // nothing attached
    Joystick::Attach(0, true);
    ASSERT_TRUE(Joystick::SetCapture(hwnd, 0, 0, false));
    Joystick::SetAxes(0, 0, Joystick::kCentre);  // full left
    Dispatch();
    EXPECT_TRUE(g_InputState.TestBits(0x1));
    auto ev = Drain();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].nX, -17);
    // Held still, it keeps reporting at the polling period (10 ms at least).
    EXPECT_EQ(Dispatch(), 0);
    clock->Advance(10);
    Dispatch();
    EXPECT_EQ(Drain().size(), 1u);
    // Two buttons pressed between two polls, then both released.
    Joystick::SetButton(0, 0, true);
    Joystick::SetButton(0, 2, true);
    Dispatch();
    EXPECT_TRUE(g_InputState.TestBits(0x10));
    EXPECT_TRUE(g_InputState.TestBits(0x40));
    Joystick::SetButton(0, 0, false);
    Joystick::SetButton(0, 2, false);
    Joystick::SetAxes(0, Joystick::kCentre, Joystick::kCentre);
    // Buttons 0 and 2 were pressed between two polls and released before the next one. The polls
    // report both downs and both ups, and the centred stick adds no move event.
    clock->Advance(10);
    Dispatch();
    EXPECT_EQ(g_InputState.m_wJoyBits, 0);
    ev = Drain();
    ASSERT_EQ(ev.size(), 4u);  // two downs, two ups; the centred stick posts no event
    EXPECT_EQ(ev[0].wCode, 1);
    EXPECT_EQ(ev[1].nValue, 2);
    EXPECT_EQ(ev[2].wCode, 2);
    EXPECT_EQ(ev[3].nValue, 2);
}

// The ring keeps 50 events: of 60 pushes only the first 50 are accepted. Pops return them in order
// with bUsed set, and a pop from an empty ring yields an empty event.
TEST(MsgQueue, FiftyKeptInOrderTheRestLost)
{
    CMsgQueue q;
    int accepted = 0;
    for (int i = 0; i < 60; ++i) {
        SInputEvent e;
        e.byKind = IE_KEYBOARD;
        e.nValue = i;
        accepted += q.Push(e);
    }
    EXPECT_EQ(accepted, 50);
    EXPECT_EQ(q.GetCount(), 50);
    for (int i = 0; i < 50; ++i) {
        SInputEvent e;
        q.Pop(&e);
        EXPECT_EQ(e.nValue, i);
        EXPECT_EQ(e.bUsed, 1);
    }
    SInputEvent e;
    q.Pop(&e);
    EXPECT_TRUE(e.IsEmpty());
    // Around the ring many times, with the queue never empty for long.
    for (int i = 0; i < 500; ++i) {
        SInputEvent a;
        a.byKind = IE_MOUSE;
        a.nValue = i;
        ASSERT_TRUE(q.Push(a));
        if (q.GetCount() > 40)
            q.Pop(&e);
    }
    int last = -1;
    while (q.GetCount() > 0) {
        q.Pop(&e);
        EXPECT_GT(e.nValue, last);
        last = static_cast<int>(e.nValue);
    }
    EXPECT_EQ(last, 499);
}

// The same five events are queued for each mode and matched against (keyboard, code 1, value 30).
// The table gives how many survive: mode 0 removes all, 1 leaves 2, 2 leaves 3, 3 leaves 4, and 4
// or -1 remove none.
TEST(MsgQueue, RemoveEventsModes)
{
    CMsgQueue q;
    auto push = [&](uint8_t kind, uint16_t code, intptr_t value) {
        SInputEvent e;
        e.byKind = kind;
        e.wCode = code;
        e.nValue = value;
        q.Push(e);
    };
    struct Case {
        int mode;
        int left;
    } cases[] = {{0, 0}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {-1, 5}};
    for (const Case& c : cases) {
        q.Clear();
        push(IE_KEYBOARD, 1, 30);
        push(IE_KEYBOARD, 1, 31);
        push(IE_KEYBOARD, 2, 30);
        push(IE_MOUSE, 1, 30);
        push(IE_MOUSE, 10, 0);
        SInputEvent match;
        match.byKind = IE_KEYBOARD;
        match.wCode = 1;
        match.nValue = 30;
        q.RemoveEvents(match, c.mode);
        EXPECT_EQ(q.GetCount(), c.left) << c.mode;
        int n = 0;
        SInputEvent e;
        // Survivors are also counted by popping until an empty event, so GetCount is checked
        // against the real contents.
        for (q.Pop(&e); !e.IsEmpty(); q.Pop(&e))
            ++n;
        EXPECT_EQ(n, c.left) << c.mode;
    }
}

// GetEvent moves the key-down out of the input queue and keeps a copy in the deferred queue.
// RequeueEvents posts a mouse event at the current point (3, 4) and a keyboard event, both code 0,
// then the kept copy with bFresh cleared.
TEST_F(WindowMessages, KeptCopiesComeBackOnlyThroughRequeue)
{
    Send(WM_KEYDOWN, 0, 0x10 << 16);
    SInputEvent e;
    g_Message.GetEvent(&e, 0, 1);
    EXPECT_EQ(e.bFresh, 1);
    EXPECT_EQ(g_Message.GetInputQueue().GetCount(), 0);
    ASSERT_EQ(g_Message.GetDeferredQueue().GetCount(), 1);
    g_InputState.SetPoint(3, 4);
    g_Message.RequeueEvents(1);
    auto ev = Drain();
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_EQ(ev[0].byKind, IE_MOUSE);
    EXPECT_EQ(ev[0].wCode, 0);
    EXPECT_EQ(ev[0].nX, 3);
    EXPECT_EQ(ev[1].byKind, IE_KEYBOARD);
    EXPECT_EQ(ev[1].wCode, 0);
    EXPECT_EQ(ev[2].nValue, 0x10);
    EXPECT_EQ(ev[2].bFresh, 0);
    // GetEvent on an empty queue adds nothing to the deferred queue.
    g_Message.GetEvent(&e, 0, 1);  // an empty queue keeps no copy
    EXPECT_EQ(g_Message.GetDeferredQueue().GetCount(), 0);
    Send(WM_KEYUP, 0, 0x10 << 16);
    g_Message.GetEvent(&e, 0, 1);
    // ClearEvents empties the deferred queue that the key-up's GetEvent has just filled.
    g_Message.ClearEvents();
    EXPECT_EQ(g_Message.GetDeferredQueue().GetCount(), 0);
}

// Letter scan codes of the set-one layout map to letters: 16 gives Q, 30 gives A and 44 gives Z.
// 39 lies past the end of the middle row, so the given default comes back.
TEST(MessageObject, ScanCodeLetters)
{
    EXPECT_EQ(CGMessage::ScanCodeToChar(16, '?'), 'Q');
    EXPECT_EQ(CGMessage::ScanCodeToChar(25, '?'), 'P');
    EXPECT_EQ(CGMessage::ScanCodeToChar(30, '?'), 'A');
    EXPECT_EQ(CGMessage::ScanCodeToChar(38, '?'), 'L');
    EXPECT_EQ(CGMessage::ScanCodeToChar(44, '?'), 'Z');
    EXPECT_EQ(CGMessage::ScanCodeToChar(50, '?'), 'M');
    EXPECT_EQ(CGMessage::ScanCodeToChar(39, '?'), '?');
    EXPECT_EQ(CGMessage::ScanCodeToChar(-1, 0), 0);
    int end = 0;
    EXPECT_EQ(CGMessage::AboutDlgProc(0x0110, 0, &end), 1);
    // IDCANCEL is stored through the end pointer and answered with 1. An unknown command (77)
    // answers 0 and leaves the end value alone.
    EXPECT_EQ(CGMessage::AboutDlgProc(WM_COMMAND, IDCANCEL, &end), 1);
    EXPECT_EQ(end, IDCANCEL);
    EXPECT_EQ(CGMessage::AboutDlgProc(WM_COMMAND, 77, &end), 0);
    // The message object registers in the runtime class tree under the root class with the name
    // CGMessage.
    EXPECT_TRUE(g_Message.IsKindOf(&CGObj::classCGObj));
    EXPECT_STREQ(g_Message.GetClass()->szClassName, "CGMessage");
}
