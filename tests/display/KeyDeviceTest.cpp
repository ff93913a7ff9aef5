#include "InputFixture.h"
#include "platform/window/KeyboardInput.h"

using namespace plat;

using KeyDevice = InputFixture;

TEST_F(KeyDevice, PollReadsHeldKeysByDirectInputCode)
{
    CKeyDevice dev;
    uint8_t before[256];
    std::memcpy(before, dev.GetKeyState(), 256);
    EXPECT_FALSE(dev.Poll());  // before Create: false, state untouched
    EXPECT_EQ(std::memcmp(before, dev.GetKeyState(), 256), 0);

    ASSERT_TRUE(dev.Create(hwnd));
    Key("LEFT", true);
    Key("KP_4", true);
    Key("Z", true);
    EXPECT_TRUE(dev.Poll());
    EXPECT_TRUE(dev.IsKeyDown(0xCB));  // the arrow keeps its own code here
    EXPECT_TRUE(dev.IsKeyDown(0x4B));
    EXPECT_TRUE(dev.IsKeyDown(0x2C));
    EXPECT_FALSE(dev.IsKeyDown(0xC8));
    EXPECT_EQ(dev.GetKeyState()[0xCB], 0x80);
    Key("LEFT", false);
    EXPECT_TRUE(dev.Poll());
    EXPECT_FALSE(dev.IsKeyDown(0xCB));
    EXPECT_TRUE(dev.IsKeyDown(0x4B));
    dev.Release();
    dev.Release();  // safe when nothing exists
    EXPECT_EQ(KeyboardDevice::LiveCount(), 0);
    EXPECT_EQ(KeyboardInput::LiveCount(), 0);
}

TEST_F(KeyDevice, CreationFailuresAndTheWindowKeyTableFallback)
{
    struct Case {
        KeyboardCall call;
        HResult hr;
        bool created;
        int inputsLeft, devicesLeft;  // objects kept until Release
    } cases[] = {
        {KeyboardCall::CreateInput, E_FAIL, false, 0, 0},
        {KeyboardCall::CreateDevice, E_FAIL, false, 1, 0},
        {KeyboardCall::SetDataFormat, E_FAIL, false, 1, 1},
        {KeyboardCall::SetCooperativeLevel, E_NOTIMPL, false, 0, 0},
        {KeyboardCall::SetCooperativeLevel, E_FAIL, true, 1, 1},  // any other answer goes on
    };
    for (const Case& c : cases) {
        KeyboardDevice::ClearFailures();
        KeyboardDevice::InjectFailure(c.call, c.hr);
        CKeyDevice dev;
        EXPECT_EQ(dev.Create(hwnd), c.created) << static_cast<int>(c.call);
        EXPECT_EQ(KeyboardInput::LiveCount(), c.inputsLeft) << static_cast<int>(c.call);
        EXPECT_EQ(KeyboardDevice::LiveCount(), c.devicesLeft) << static_cast<int>(c.call);
        dev.Release();
        EXPECT_EQ(KeyboardInput::LiveCount(), 0);
        EXPECT_EQ(KeyboardDevice::LiveCount(), 0);
    }
    // Without a device the window procedure's key table still knows the keys.
    KeyboardDevice::InjectFailure(KeyboardCall::CreateInput, E_FAIL);
    EXPECT_FALSE(g_Message.Create(hwnd));
    Key("SPACE", true);
    EXPECT_FALSE(g_Message.Poll());
    EXPECT_TRUE(g_InputState.IsKeyDown(0x39));
}

TEST_F(KeyDevice, LosingTheForegroundZeroesTheStateUntilReacquired)
{
    ASSERT_TRUE(g_Message.Create(hwnd));
    Key("A", true);
    EXPECT_TRUE(g_Message.Poll());
    EXPECT_TRUE(g_Message.IsKeyDown(0x1E));
    HostEvent lost;
    lost.kind = HostEvent::FocusLost;
    InputTranslator::Deliver(lost);
    Dispatch();
    EXPECT_EQ(Window::GetFocus(), nullptr);
    // Input lost, and acquiring is refused while another program has priority.
    EXPECT_FALSE(g_Message.Poll());
    EXPECT_FALSE(g_Message.IsKeyDown(0x1E));
    EXPECT_FALSE(g_Message.Poll());
    // Back in the foreground: WM_ACTIVATE acquires the device again.
    HostEvent gained;
    gained.kind = HostEvent::FocusGained;
    InputTranslator::Deliver(gained);
    Dispatch();
    Key("A", true);
    EXPECT_TRUE(g_Message.Poll());
    EXPECT_TRUE(g_Message.IsKeyDown(0x1E));
}

TEST_F(KeyDevice, ReacquireAfterAFailedReadIsBounded)
{
    ASSERT_TRUE(g_Message.Create(hwnd));
    Key("B", true);
    // A read failure, then a device that keeps answering input lost: the
    // poll tries a few times and returns with no key down.
    KeyboardDevice::InjectFailure(KeyboardCall::GetDeviceState, DIERR_INPUTLOST, -1);
    KeyboardDevice::InjectFailure(KeyboardCall::Acquire, DIERR_INPUTLOST, -1);
    EXPECT_TRUE(g_Message.Poll());  // the last answer was input lost
    EXPECT_FALSE(g_Message.IsKeyDown(0x30));
    // Exactly kMaxReacquire attempts per poll.
    KeyboardDevice::InjectFailure(KeyboardCall::Acquire, DIERR_INPUTLOST, CKeyDevice::kMaxReacquire + 1);
    g_Message.Poll();
    EXPECT_EQ(KeyboardDevice::Injected(KeyboardCall::Acquire), DIERR_INPUTLOST);
    EXPECT_EQ(KeyboardDevice::Injected(KeyboardCall::Acquire), DI_OK);
    // The answer follows the last acquisition.
    struct Case {
        HResult last;
        bool answer;
    } cases[] = {{DIERR_OTHERAPPHASPRIO, false}, {DIERR_NOTACQUIRED, false}, {E_FAIL, true}, {DI_OK, true}};
    for (const Case& c : cases) {
        KeyboardDevice::InjectFailure(KeyboardCall::Acquire, c.last, c.last == DI_OK ? 0 : 1);
        EXPECT_EQ(g_Message.Poll(), c.answer) << std::hex << c.last;
        EXPECT_FALSE(g_Message.IsKeyDown(0x30));
    }
    KeyboardDevice::ClearFailures();
    EXPECT_TRUE(g_Message.Poll());
    EXPECT_TRUE(g_Message.IsKeyDown(0x30));
}
