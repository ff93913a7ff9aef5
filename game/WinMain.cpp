#include "game/WinMain.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string_view>
#include <system_error>
#include <thread>

#include "core/ArenaReport.h"
#include "core/CClassRegistry.h"
#include "core/DecimalNumber.h"
#include "core/RunFailure.h"
#include "display/CGMessage.h"
#include "display/CScreen.h"
#include "game/CEngineDevices.h"
#include "game/CGGameManager.h"
#include "game/CGameProc.h"
#include "game/CProgressFile.h"
#include "game/CRankingFile.h"
#include "platform/dialog/MessageBox.h"
#include "platform/dialog/Platform.h"
#include "platform/host/Clock.h"
#include "platform/host/FileReplace.h"
#include "platform/host/HostFile.h"
#include "platform/host/HostPath.h"
#include "platform/host/InstanceLock.h"
#include "platform/host/Module.h"
#include "platform/host/Settings.h"
#include "platform/host/TerminationSignal.h"
#include "platform/host/VirtualClock.h"
#include "platform/window/Accelerators.h"
#include "platform/window/MediaVersion.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/ScriptedInput.h"
#include "platform/window/StepLimit.h"
#include "platform/window/Window.h"

namespace {

constexpr const char* kTitle = "Tavu";

// The accelerator table: Alt+Enter becomes a command the window ignores, so
// it never reaches the game as Enter.
constexpr uint8_t SCAN_RETURN = 0x1C;
constexpr plat::Accel kAccelerators[] = {{plat::FALT, SCAN_RETURN, IDM_ALT_ENTER}};

SClassRecord* FindScene(const char* name)
{
    for (int i = 0; SClassRecord* r = GetClassAt(i); ++i)
        if (std::string(r->szClassName) == name)
            return r;
    return nullptr;
}

#ifndef TAVU_VERSION
#define TAVU_VERSION "0"
#endif

void PrintUsage(std::FILE* out)
{
    std::fputs(
        "Usage: Tavu [PROGRAM_FOLDER]\n"
        "Runs the game on the data set in PROGRAM_FOLDER (res/Tavu.pk2 and res/music.pk2),\n"
        "by default the program's own folder.  Make a data set with: tavu-tool data PROGRAM_FOLDER\n"
        "Settings are TAVU_* environment variables (see the README): TAVU_WINDOWED=1 for a\n"
        "window, TAVU_PLATFORM=headless for none.\n"
        "  --help     this text\n"
        "  --version  the program's version\n",
        out);
}

// The command that makes a data set, as the user can type it: the tool
// beside the program when it is there.
std::string DataSetCommand(const std::string& folder)
{
    std::string tool = plat::HostPath::ProgramFolder() + "tavu-tool";
    if (!plat::HostPath::FileExists(tool))
        tool = "tavu-tool";
    return tool + " data " + folder;
}

// The program folder as the user gave it, for messages.
std::string ShownFolder(const std::string& folder)
{
    std::string shown = plat::HostPath::ToHost(folder);
    while (shown.size() > 1 && shown.back() == '/')
        shown.pop_back();
    return shown;
}

// A data set the game cannot use: one line and one box saying what is wrong
// and how to make the data set.
void ReportNoData(const std::string& folder, const std::string& why)
{
    const std::string make = DataSetCommand(ShownFolder(folder));
    std::fprintf(stderr, "Tavu: %s; make the data set with: %s\n", why.c_str(), make.c_str());
    const std::string text = "No game data: " + why + ".\n\nMake the data set with:\n" + make;
    plat::MessageBox(nullptr, text.c_str(), kTitle, plat::MB_OK | plat::MB_ICONERROR);
}

// Without its pack library the game has no data at all: one line and one box
// saying which library and where it must lie.
void ReportNoLibrary(const std::string& why)
{
    const std::string folder = ShownFolder(plat::HostPath::ProgramFolder());
    const std::string library = plat::Module::LibraryFileName("VekFileManager");
    std::fprintf(stderr, "Tavu: %s; %s must lie beside the program, in %s\n", why.c_str(), library.c_str(),
                 folder.c_str());
    const std::string text =
        "The game cannot start: " + why + ".\n\n" + library + " must lie beside the program, in:\n" + folder;
    plat::MessageBox(nullptr, text.c_str(), kTitle, plat::MB_OK | plat::MB_ICONERROR);
}

// Without its data the game would only show a box for every file it looks
// for: say once what is missing and how to make it.
bool CheckDataSet(const std::string& folder)
{
    const std::string shown = ShownFolder(folder);
    std::string why;
    std::error_code ec;
    // The folder itself, not what lies in it: "afile/" would read as a
    // missing folder.
    const std::filesystem::file_status st = std::filesystem::status(shown, ec);
    if (std::filesystem::exists(st) && !std::filesystem::is_directory(st)) {
        why = "the program folder " + shown + " is a file, not a folder";
    } else if (!std::filesystem::exists(st)) {
        // Missing, or what the system would not let us look at.
        why = "the program folder " + shown +
              (ec && ec != std::errc::no_such_file_or_directory ? " cannot be looked at: " + ec.message()
                                                                : " does not exist");
    } else {
        for (const char* name : {"Tavu.pk2", "music.pk2"}) {
            plat::HostFile pack;
            char first = 0;
            if (!pack.Open(plat::HostPath::ToHost(folder + "res\\" + name), plat::HostFile::Mode::Read)) {
                why = "the program folder " + shown + " holds no readable res/" + name + " (" + pack.LastError() + ")";
                break;
            }
            if (pack.ReadAt(0, &first, 1) != 1) {
                why = "the program folder " + shown + " holds no readable res/" + name + " (it is empty)";
                break;
            }
        }
    }
    if (why.empty())
        return true;
    ReportNoData(folder, why);
    return false;
}

// What a signal leaves to do when the main loop cannot get to it.
void ShutdownSoundNow() { ShellDevices()->ShutdownSound(); }

// The exit code of a start that ends early: a signal that closed a box on
// the way counts as the signal.
int EarlyExit(int code)
{
    if (plat::TerminationSignal::Requested() == 0)
        return code;
    plat::TerminationSignal::Done();
    return plat::TerminationSignal::ExitCode();
}

// Headless, nothing waits for the display: without a script or a step limit
// (a person watching the log) the loop is held to the window's 60 frames a
// second instead of spinning.
class CIdlePacer {
public:
    explicit CIdlePacer(bool on) : m_on(on) {}
    void Wait()
    {
        if (!m_on)
            return;
        const uint32_t now = plat::Clock::TimeGetTime();
        const int32_t ahead = static_cast<int32_t>(m_next - now);
        if (ahead > 0 && ahead <= kFrameMs)
            plat::Clock::Sleep(static_cast<uint32_t>(ahead));
        m_next = (ahead > 0 && ahead <= kFrameMs ? m_next : now) + kFrameMs;
    }

private:
    static constexpr int32_t kFrameMs = 16;
    bool m_on;
    uint32_t m_next = 0;
};

// TAVU_VIRTUAL_CLOCK=MS[:PACE]: the game's time moves MS milliseconds at
// every idle turn of the loop (and by every sleep of this thread), so a
// scripted run takes as long as the machine needs and goes the same on every
// machine; with PACE each turn also waits PACE real milliseconds, and so does
// every sleep of this thread up to PACE (a movie's loop), so that a
// screenshot taken from outside can still catch a scene.  Returns the clock,
// null for the real one.
plat::VirtualClock* InstallVirtualClock(uint32_t& step, uint32_t& pace)
{
    const char* value = plat::Settings::Get("TAVU_VIRTUAL_CLOCK");
    if (value == nullptr)
        return nullptr;
    uint32_t ms = 0, wait = 0;
    if (!ReadVirtualClock(value, ms, wait)) {
        std::fprintf(stderr,
                     "Tavu: TAVU_VIRTUAL_CLOCK=%s is not MS or MS:PACE (1..1000, 0..1000); the real clock is used\n",
                     value);
        return nullptr;
    }
    static plat::VirtualClock clock;  // made on this thread, the one whose sleeps move it
    clock.SetPace(wait);
    plat::Clock::Install(&clock);
    step = ms;
    pace = wait;
    return &clock;
}

void PrintStartLine()
{
    if (plat::Platform::IsHeadless()) {
        std::fputs("Tavu: headless (no window, no sound device); Ctrl-C ends it\n", stderr);
    } else if (plat::Window::KeepsWindowed()) {
        std::fputs(
            "Tavu: in a 640x480 window; quit from the title menu or close the window (Ctrl-C here "
            "ends it too)\n",
            stderr);
    } else {
        std::fputs(
            "Tavu: full screen 640x480 (TAVU_WINDOWED=1 for a window); quit from the title menu or "
            "with Alt+F4 (Ctrl-C here ends it too)\n",
            stderr);
    }
}

void OnCreated(plat::WindowHandle hwnd) { g_GameProc.SetHwnd(hwnd); }
void OnClose() { g_GameProc.ChangeProcess(FindScene("CPQuit")); }
void OnSetActive(bool active)
{
    if (g_pGameManager != nullptr)
        g_pGameManager->m_bActive = active ? 1 : 0;
}

}  // namespace

bool ReadVirtualClock(const char* value, uint32_t& step, uint32_t& pace)
{
    // Digits only, one colon at most: no sign, no blank, nothing after.
    const std::string_view text = value != nullptr ? value : "";
    const std::size_t colon = text.find(':');
    const std::string_view ms = text.substr(0, colon);
    const std::string_view wait = colon == std::string_view::npos ? "0" : text.substr(colon + 1);
    if (text.find_first_not_of("0123456789:") != std::string_view::npos || wait.find(':') != std::string_view::npos)
        return false;
    const SDecimal a = ReadDecimal(ms, 1, 1000);
    const SDecimal b = ReadDecimal(wait, 0, 1000);
    if (!a.fits || a.length != ms.size() || !b.fits || b.length != wait.size())
        return false;
    step = static_cast<uint32_t>(a.value);
    pace = static_cast<uint32_t>(b.value);
    return true;
}

void InstallMessageHooks()
{
    SMessageHooks hooks;
    hooks.pfnCreated = &OnCreated;
    hooks.pfnClose = &OnClose;
    hooks.pfnSetActive = &OnSetActive;
    CGMessage::SetHooks(hooks);
}

bool CheckMediaVersion()
{
    uint32_t version = 0, revision = 0;
    switch (plat::MediaVersion::Query(version, revision)) {
    case plat::MediaVersion::Status::NoLibrary:
        plat::MessageBox(nullptr, "dsetup.dll 화일을 찾을수 없습니다.", kTitle, plat::MB_OK);
        return false;
    case plat::MediaVersion::Status::NoVersion:
        plat::MessageBox(nullptr, "다이렉트X 버젼을 찾을수 없습니다.", kTitle, plat::MB_OK);
        return false;
    case plat::MediaVersion::Status::Ok:
        break;
    }
    if (version == 0) {
        plat::MessageBox(nullptr, "다이렉트X 버젼을 찾을수 없습니다.", kTitle, plat::MB_OK);
        return false;
    }
    if (version < plat::MediaVersion::kSupported) {
        plat::MessageBox(nullptr, "다이렉트X 7.0 이상 버전을 먼저 설치하세요.", kTitle, plat::MB_OK);
        return false;
    }
    return true;
}

bool MessageLoopStep(int& code)
{
    if (!plat::MessageQueue::Peek(nullptr, false)) {
        g_GameProc.OnIdle();
        return true;
    }
    plat::Msg msg;
    if (!plat::MessageQueue::Get(msg)) {
        code = static_cast<int>(msg.wParam);
        return false;
    }
    if (!plat::Accelerators::Translate(g_GameProc.GetHwnd(), kAccelerators, std::size(kAccelerators), msg))
        plat::MessageQueue::Dispatch(msg);
    return true;
}

plat::LResult WndProc(plat::WindowHandle hwnd, uint32_t message, plat::WParam wParam, plat::LParam lParam)
{
    if (g_pMessage != nullptr && g_pMessage->WndProc(hwnd, message, wParam, lParam) != 0)
        return 0;
    return plat::Window::DefWindowProc(hwnd, message, wParam, lParam);
}

bool CreateMainWindow()
{
    // The blitters' clip rectangle is set by the sprite manager's reset.
    const plat::Rect desk = plat::Window::DesktopRect();
    const int dw = desk.right - desk.left, dh = desk.bottom - desk.top;
    const int x = dw > 640 ? dw / 2 - 320 : 0;
    const int y = dh > 480 ? dh / 2 - 240 : 0;
    const plat::Rect outer = plat::Window::AdjustWindowRect({0, 0, 640, 480}, plat::WS_CAPTION);
    plat::WindowHandle hwnd = plat::Window::Create(kTitle, plat::WS_CAPTION, x, y, outer.right - outer.left,
                                                   outer.bottom - outer.top, &WndProc);
    if (hwnd == nullptr) {
        const std::string named = plat::Platform::DisplaySettings();
        std::fprintf(stderr,
                     "Tavu: the main window cannot be made%s; TAVU_PLATFORM=headless runs the game without one\n",
                     named.empty() ? "" : (" on " + named).c_str());
        return false;
    }
    g_GameProc.SetHwnd(hwnd);
    plat::MessageBoxService::SetDefaultOwner(hwnd);
    plat::Window::Show(hwnd);
    return true;
}

int WinMain(int argc, char** argv)
{
    const char* arg = argc > 1 ? argv[1] : "";
    // --help, -h and --version stand alone.
    const bool help = std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0;
    if ((help || std::strcmp(arg, "--version") == 0) && argc > 2) {
        std::fprintf(stderr, "Tavu: %s stands alone: no other argument may come with it (%s)\n", arg, argv[2]);
        PrintUsage(stderr);
        return 2;
    }
    if (help) {
        PrintUsage(stdout);
        return 0;
    }
    if (std::strcmp(arg, "--version") == 0) {
        std::printf("Tavu %s\n", TAVU_VERSION);
        return 0;
    }
    if (argc > 2) {
        std::fprintf(stderr, "Tavu: %s: the program takes one folder (PROGRAM_FOLDER) and nothing more\n", argv[2]);
        PrintUsage(stderr);
        return 2;
    }
    if (arg[0] == '-') {
        std::fprintf(stderr, "Tavu: %s: not understood (a folder starting with - is given as ./%s)\n", arg, arg);
        PrintUsage(stderr);
        return 2;
    }
    // From here on Ctrl-C and SIGTERM end the program with 130 or 143, a
    // box on screen included.
    plat::TerminationSignal::Install(&ShutdownSoundNow);
    // A run meant to be scripted never goes on without its script.
    if (!plat::ScriptedInput::Prepare())
        return 1;
    CGGameManager::SetCommandLine(plat::HostPath::ProgramFolder() + "Tavu", arg);
    if (plat::Platform::NoDisplay())
        std::fputs("Tavu: no display (DISPLAY and WAYLAND_DISPLAY are unset): running headless\n", stderr);
    if (!CheckDataSet(CGGameManager::CommandLineFolder()))
        return EarlyExit(1);

    // A second instance leaves at once, saying why; a lock that cannot be
    // used is no second instance.
    plat::InstanceLock lock;
    if (!lock.Acquire(INSTANCE_NAME)) {
        if (lock.AlreadyExists()) {
            std::fprintf(stderr, "Tavu: another copy of the game is running (it holds %s); this one ends\n",
                         plat::InstanceLock::LockFilePath(INSTANCE_NAME).c_str());
            return 0;
        }
        std::fprintf(stderr, "Tavu: cannot use the single-instance lock %s\n", lock.Error().c_str());
        return 1;
    }
    // No other copy runs: what a save cut short by a kill left beside the
    // ranking or the progress file goes.
    for (const char* name : {CRankingFile::FILE_NAME, CProgressFile::FILE_NAME})
        plat::FileReplace::RemoveLeftover(plat::HostPath::ToHost(CGGameManager::CommandLineFolder() + name));
    // A missing media layer is a failure: it has said so in its box.
    if (!CheckMediaVersion())
        return EarlyExit(1);

    uint32_t virtualStep = 0, virtualPace = 0;
    plat::VirtualClock* virtualClock = InstallVirtualClock(virtualStep, virtualPace);
    InstallMessageHooks();
    SetShellDevices(&EngineDevices());

    if (!CreateMainWindow())
        return EarlyExit(1);
    g_Screen.SetWindow(g_GameProc.GetHwnd());
    g_GameProc.Init();
    if (!g_GameProc.LibraryFailure().empty()) {
        ReportNoLibrary(g_GameProc.LibraryFailure());
        return EarlyExit(1);
    }
    if (!g_GameProc.PackFailure().empty()) {
        // The folder first: a folder such as "." would otherwise run into
        // the sentence's full stop.
        ReportNoData(CGGameManager::CommandLineFolder(), "in the program folder " +
                                                             ShownFolder(CGGameManager::CommandLineFolder()) + ", " +
                                                             g_GameProc.PackFailure());
        plat::TerminationSignal::Done();
        return 1;
    }
    CGameProc::SetFirstProcess(FindScene("CPLoad"));
    g_GameProc.Start();
    PrintStartLine();

    CIdlePacer pacer(plat::Platform::IsHeadless() && !plat::Settings::IsSet("TAVU_INPUT") &&
                     !plat::Settings::IsSet("TAVU_MAX_STEPS"));
    int code = 0;
    for (;;) {
        if (const int sig = plat::TerminationSignal::Requested()) {
            std::fprintf(stderr, "Tavu: ended by signal %d\n", sig);
            code = plat::TerminationSignal::ExitCode();
            break;
        }
        const bool idle = !plat::MessageQueue::Peek(nullptr, false);
        if (!MessageLoopStep(code))
            break;
        if (idle) {
            pacer.Wait();
            if (virtualClock != nullptr) {
                virtualClock->Advance(virtualStep);
                if (virtualPace != 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(virtualPace));
            }
        }
    }
    // Leaving: the music thread is stopped and joined and the effect device
    // released before any static object goes.
    plat::TerminationSignal::Done();
    ShellDevices()->ShutdownSound();
    if (plat::Settings::IsSet("TAVU_MEMORY_REPORT")) {
        std::fprintf(stderr, "Tavu: %llu logic steps\n", static_cast<unsigned long long>(plat::StepLimit::Steps()));
        PrintArenaReport(stderr);
    }
    // A run that met a failure (a box for damaged or missing data, a failed
    // check) does not end as a success, however it was left.
    if (code == 0 && runfailure::Noted()) {
        std::fputs("Tavu: ends with exit code 1: the run reported a failure (see the boxes above)\n", stderr);
        code = 1;
    }
    return code;
}
