/*
 * Drives ScriptedInput through the InputFixture window and its clock. A script line holds a time
 * or an @step, an action and its arguments. Parse turns the lines into events, or into a message
 * naming the bad line, and Install queues them. Dispatch then delivers what is due to the window
 * procedure, where g_InputState and the message queue show the result. Timed events wait for
 * clock->Advance and step events for StepLimit::OnLogicStep; other tests load the script named by
 * TAVU_INPUT, and check that TAVU_MAX_STEPS ends the run.
 */
#include <fstream>

#include "InputFixture.h"
#include "tests/support/ScratchDir.h"

using namespace plat;

using ScriptedInputs = InputFixture;

TEST_F(ScriptedInputs, TimedEventsReachTheWindowProcedure)
{
    std::vector<ScriptedEvent> events;
    std::string error;
    // Times count from the first Dispatch rather than from the line before: the line at 50 fires
    // before the one at 100 above it. Trailing # comments and numeric key codes are accepted.
    ASSERT_TRUE(
        ScriptedInput::Parse("# a comment\n"
                             "100 key RETURN tap\n"
                             "  50 key 0x2C down   # Z by its code\n"
                             "@3 key Z up\n"
                             "200 mouse move 10 20\n"
                             "200 mouse left down 10 20\n"
                             "@4 joy 2 button 1 tap\n"
                             "300 quit\n",
                             events, error))
        << error;
    ScriptedInput::Install(std::move(events));
    // Script joysticks are numbered from 1, so joy 2 attaches index 1 only.
    EXPECT_TRUE(Joystick::IsAttached(1));  // named in the script
    EXPECT_FALSE(Joystick::IsAttached(0));
    ASSERT_TRUE(Joystick::SetCapture(hwnd, 1, 0, true));
    // Nothing is due at time 0, so the first drain is empty.
    Dispatch();  // timing starts here
    EXPECT_TRUE(Drain().empty());
    clock->Advance(50);
    Dispatch();
    EXPECT_TRUE(g_InputState.IsKeyDown(0x2C));
    clock->Advance(50);
    Dispatch();
    EXPECT_TRUE(g_InputState.IsKeyDown(0x1C));
    clock->Advance(100);  // the tap's release, and the mouse
    Dispatch();
    EXPECT_FALSE(g_InputState.IsKeyDown(0x1C));
    // The mouse left down at 200 has set button 0.
    EXPECT_EQ(g_InputState.GetButton(0), 1);
    EXPECT_TRUE(g_InputState.IsKeyDown(0x2C));
    // Step events count logic steps, not time: the Z up at @3 waits for the third step.
    for (int i = 0; i < 3; ++i)
        StepLimit::OnLogicStep();
    Dispatch();
    EXPECT_FALSE(g_InputState.IsKeyDown(0x2C));
    StepLimit::OnLogicStep();
    Dispatch();
    EXPECT_TRUE(g_InputState.TestBits(0x2000));  // joystick 2 button 1
    StepLimit::OnLogicStep();
    StepLimit::OnLogicStep();
    Dispatch();
    // By the sixth step the button tap has been released.
    EXPECT_FALSE(g_InputState.TestBits(0x2000));
    auto ev = Drain();
    ASSERT_EQ(ev.size(), 8u);  // Z, RETURN down and up, move, left down, Z up, button down and up
    // Events come in time order: Z at 50 before RETURN at 100.
    EXPECT_EQ(ev[0].nValue, 0x2C);
    EXPECT_EQ(ev[1].nValue, 0x1C);
    clock->Advance(100);
    Msg m;
    // The quit at 300 posts WM_QUIT, and after it no scripted event is left.
    ASSERT_TRUE(MessageQueue::Peek(&m, true));
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(ScriptedInput::Pending(), 0u);
}

TEST_F(ScriptedInputs, ErrorsNameTheLine)
{
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"10 key NOSUCHKEY down", "line 1: unknown key"},
        {"\n\nx key A down", "line 3: bad time"},
        {"10 key A sideways", "line 1: key NAME down|up|tap"},
        {"10 joy 3 button 1 down", "line 1: joy 1|2 ..."},
        {"10 joy 1 axes 70000 0", "line 1: joy N axes X Y (0..65535)"},
        {"10 mouse left down 5", "line 1: mouse move X Y, or mouse BUTTON down|up X Y"},
        {"10", "line 1: missing action"},
        {"-5 close", "line 1: bad time"},
        {"10 dance", "line 1: unknown action"},
        {"99999999999999999999999 close", "line 1: bad time"},
        {"loop @5", "line 1: loop @FROM @TO"},
        {"loop 5 10", "line 1: loop @FROM @TO"},
        {"loop @10 @10", "line 1: a loop must end after it starts"},
        {"loop @1 @3\nloop @4 @6", "line 2: only one loop a script"},
    };
    // Each bad script fails as a whole, leaves the output vector empty, and names its line counted
    // from 1 with blank lines included; negative and overflowing times both read as a bad time.
    for (const Case& c : cases) {
        std::vector<ScriptedEvent> ev;
        std::string error;
        EXPECT_FALSE(ScriptedInput::Parse(c.text, ev, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        EXPECT_TRUE(ev.empty());
    }
}

// A loop runs its stretch of step events once as written, then again every
// period: Z goes down at steps 2, 6, 10 and up at 4, 8, 12; the events before
// the loop run once.
TEST_F(ScriptedInputs, LoopRepeatsItsStepsForEver)
{
    std::vector<ScriptedEvent> events;
    std::string error;
    ASSERT_TRUE(
        ScriptedInput::Parse("@0 key X down\n@1 key X up\n@2 key Z down\n@4 key Z up\nloop @2 @6\n", events, error))
        << error;
    ScriptedInput::Install(std::move(events));
    Dispatch();
    std::string downs;
    for (int step = 1; step <= 13; ++step) {
        StepLimit::OnLogicStep();
        Dispatch();
        downs += g_InputState.IsKeyDown(0x2C) ? 'Z' : '.';
    }
    EXPECT_EQ(downs, ".ZZ..ZZ..ZZ..");  // steps 1..13
    // The loop's two events stay pending, since the loop never runs out.
    EXPECT_EQ(ScriptedInput::Pending(), 2u);
    size_t xs = 0;
    // 0x2D is the code the test reads for X.
    for (const auto& e : Drain())
        xs += e.nValue == 0x2D ? 1 : 0;
    EXPECT_EQ(xs, 2u);  // X down and up, once
}

TEST_F(ScriptedInputs, SettingNamesTheFileAndABadFileIsRefused)
{
    ScratchDir dir("script-");
    std::string path = (dir / "tavu_script.txt").string();
    {
        std::ofstream f(path);
        f << "0 focus lost\n5 focus gained\n10 close\n";
    }
    // With TAVU_INPUT set, Reset makes the next Dispatch load this file.
    setenv("TAVU_INPUT", path.c_str(), 1);
    ScriptedInput::Reset();
    Dispatch();
    EXPECT_EQ(Window::GetFocus(), nullptr);
    clock->Advance(5);
    Dispatch();
    EXPECT_EQ(Window::GetFocus(), hwnd);
    clock->Advance(5);
    Dispatch();
    EXPECT_FALSE(Window::IsWindow(hwnd));  // WM_CLOSE with the default processing
    {
        std::ofstream f(path);
        f << "0 key A down\nbroken line\n";
    }
    // The rewritten file has a bad second line after a good first one.
    ScriptedInput::Reset();
    MessageQueue::Clear();
    // Prepare fails, and even the good first line is not queued.
    EXPECT_FALSE(ScriptedInput::Prepare());
    EXPECT_EQ(ScriptedInput::Pending(), 0u);  // refused as a whole
    EXPECT_EQ(MessageQueue::Count(), 0u);
    // The run does not go on without it: the next pump ends the program.
    EXPECT_EXIT(
        {
            ScriptedInput::Reset();
            ScriptedInput::Pump();
        },
        ::testing::ExitedWithCode(1), "line 2: bad time; the script cannot be used");
    // Clearing the setting and installing no events leaves later tests without a script.
    unsetenv("TAVU_INPUT");
    ScriptedInput::Reset();
    ScriptedInput::Install({});
}

TEST_F(ScriptedInputs, JoystickOfTheSettingsScriptExistsWhenTheGameCapturesIt)
{
    // The game captures joysticks before it first looks for input.
    std::string path = ::testing::TempDir() + "tavu_joy_script.txt";
    {
        std::ofstream f(path);
        f << "@5 joy 2 button 0 tap\n";
    }
    setenv("TAVU_INPUT", path.c_str(), 1);
    ScriptedInput::Reset();
    Joystick::Reset();
    // Capture loads the settings script: index 0 is refused, index 1 (joy 2) is accepted, and the
    // tap's down and up wait in the queue.
    EXPECT_FALSE(Joystick::SetCapture(hwnd, 0, 0, false));
    EXPECT_TRUE(Joystick::SetCapture(hwnd, 1, 0, false));
    EXPECT_EQ(ScriptedInput::Pending(), 2u);
    unsetenv("TAVU_INPUT");
}

TEST_F(ScriptedInputs, MaxStepsPostsQuit)
{
    setenv("TAVU_MAX_STEPS", "3", 1);
    // With a limit of 3, only the third step returns true and posts WM_QUIT, which Get reports by
    // returning false.
    EXPECT_FALSE(StepLimit::OnLogicStep());
    EXPECT_FALSE(StepLimit::OnLogicStep());
    EXPECT_TRUE(StepLimit::OnLogicStep());
    Msg m;
    EXPECT_FALSE(MessageQueue::Get(m));
    EXPECT_EQ(m.message, WM_QUIT);
    // Steps past the limit post nothing more.
    EXPECT_FALSE(StepLimit::OnLogicStep());
    unsetenv("TAVU_MAX_STEPS");
    // Without the setting the limit reads 0.
    EXPECT_EQ(StepLimit::Limit(), 0u);
}
