#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/Clock.h"
#include "platform/host/Event.h"
#include "platform/host/FileReplace.h"
#include "platform/host/HostPath.h"
#include "platform/host/InstanceLock.h"
#include "platform/host/Module.h"
#include "platform/host/ProcessExit.h"
#include "platform/host/Settings.h"
#include "platform/host/TerminationSignal.h"
#include "platform/host/Thread.h"
#include "platform/host/VirtualClock.h"
#include "tests/support/ScratchDir.h"

using namespace plat;

TEST(ClockTest, VirtualClockAdvancesOnSleepOfItsOwnThreadOnly)
{
    ScopedVirtualClock clock(5000);
    EXPECT_EQ(Clock::TimeGetTime(), 5000u);
    Clock::Sleep(40);
    EXPECT_EQ(Clock::TimeGetTime(), 5040u);
    std::thread t([] { Clock::Sleep(1000); });
    t.join();
    EXPECT_EQ(Clock::TimeGetTime(), 5040u);
    clock->Advance(960);
    LocalTime now = Clock::Now();
    EXPECT_EQ(now.second, 6);
    EXPECT_EQ(now.millisecond, 0);
}

TEST(ClockTest, RealClockIsBackAfterScope)
{
    {
        ScopedVirtualClock clock(1);
    }
    EXPECT_EQ(Clock::Installed(), nullptr);
    uint32_t a = Clock::TimeGetTime();
    Clock::Sleep(2);
    EXPECT_GE(Clock::TimeGetTime() - a, 2u);
    EXPECT_GE(Clock::Now().year, 2024);
}

TEST(HostPathTest, MapsGamePathsAndKnowsProgramFolder)
{
    EXPECT_EQ(HostPath::ToHost("C:\\game\\res\\Tavu.pk2"), "C:/game/res/Tavu.pk2");
    EXPECT_EQ(HostPath::ToHost("/opt/tavu/res\\Tavu.pk2"), "/opt/tavu/res/Tavu.pk2");
    std::string folder = HostPath::ProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    EXPECT_TRUE(HostPath::IsFolder(folder));
    EXPECT_EQ(HostPath::RuntimeFolder().back(), '/');
}

TEST(SettingsTest, IntegersAndAbsentValues)
{
    setenv("TAVU_TEST_N", "42", 1);
    EXPECT_EQ(Settings::GetInt("TAVU_TEST_N"), 42);
    setenv("TAVU_TEST_N", "4x", 1);
    EXPECT_FALSE(Settings::GetInt("TAVU_TEST_N").has_value());
    setenv("TAVU_TEST_N", "", 1);
    EXPECT_EQ(Settings::Get("TAVU_TEST_N"), nullptr);
    unsetenv("TAVU_TEST_N");
}

TEST(InstanceLockTest, SecondHolderIsRefused)
{
    // The lock files go to a run-time folder of this test's own.
    ScratchDir runtime{"runtime-"};
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    const std::string savedValue = saved != nullptr ? saved : "";
    setenv("XDG_RUNTIME_DIR", runtime.str().c_str(), 1);
    const std::string name = "test";
    InstanceLock first, second;
    ASSERT_TRUE(first.Acquire(name));
    EXPECT_FALSE(second.Acquire(name));
    EXPECT_TRUE(second.AlreadyExists());
    first.Release();
    EXPECT_TRUE(second.Acquire(name));
    // A name cannot reach outside the run-time folder.
    std::string path = InstanceLock::LockFilePath("../../etc/x y");
    EXPECT_EQ(path.rfind('/'), HostPath::RuntimeFolder().size() - 1) << path;
    EXPECT_EQ(path.rfind(runtime.folder(), 0), 0u) << path;
    if (saved != nullptr)
        setenv("XDG_RUNTIME_DIR", savedValue.c_str(), 1);
    else
        unsetenv("XDG_RUNTIME_DIR");
}

TEST(ModuleTest, LoadsByPathAndReportsFailures)
{
    EXPECT_EQ(Module::LibraryFileName("VekFileManager"), "libVekFileManager.so");
    EXPECT_EQ(Module::LoadLibrary("/nonexistent/libnothing.so"), nullptr);
    EXPECT_FALSE(Module::LastError().empty());
    ModuleHandle libm = Module::LoadLibrary("libm.so.6");
    ASSERT_NE(libm, nullptr);
    EXPECT_NE(Module::GetProcAddress(libm, "cos"), nullptr);
    EXPECT_EQ(Module::GetProcAddress(libm, "no_such_symbol_here"), nullptr);
    EXPECT_EQ(Module::GetProcAddress(nullptr, "cos"), nullptr);
    Module::FreeLibrary(libm);
}

namespace {
struct Shared {
    Event go{false, false};
    std::atomic<int> ran{0};
};
void Worker(void* p)
{
    auto* s = static_cast<Shared*>(p);
    s->go.Wait();
    s->ran = 1;
}
}  // namespace

TEST(ThreadTest, JoinWithTimeoutAndEvents)
{
    Shared s;
    Thread t;
    ASSERT_TRUE(t.Start(&Worker, &s, ThreadPriority::TimeCritical));
    EXPECT_FALSE(t.Join(20));  // still waiting for the event
    EXPECT_TRUE(t.IsRunning());
    s.go.Set();
    EXPECT_TRUE(t.Join(5000));
    EXPECT_EQ(s.ran.load(), 1);
    EXPECT_FALSE(t.IsRunning());

    Event manual(true, false);
    manual.Set();
    EXPECT_TRUE(manual.Wait(0));
    EXPECT_TRUE(manual.Wait(0));
    manual.Reset();
    EXPECT_FALSE(manual.Wait(1));
    Event autoReset(false, true);
    EXPECT_TRUE(autoReset.Wait(0));
    EXPECT_FALSE(autoReset.Wait(0));
}

namespace {
struct Noisy {
    ~Noisy() { std::fputs("static destructor ran\n", stderr); }
};
}  // namespace

// The CPUs counted are the ones the caller may run on (what taskset
// leaves), not the machine's: a thread narrowed to one or two of them
// counts one or two.
TEST(ThreadTest, UsableCpusFollowTheAffinityMask)
{
    cpu_set_t all;
    CPU_ZERO(&all);
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    EXPECT_EQ(Thread::UsableCpus(), static_cast<unsigned>(CPU_COUNT(&all)));
    std::vector<int> cpus;
    for (int c = 0; c < CPU_SETSIZE && cpus.size() < 2; ++c)
        if (CPU_ISSET(c, &all))
            cpus.push_back(c);
    for (std::size_t n = 1; n <= cpus.size(); ++n) {
        unsigned counted = 0;
        std::thread narrowed([&] {
            cpu_set_t some;
            CPU_ZERO(&some);
            for (std::size_t k = 0; k < n; ++k)
                CPU_SET(cpus[k], &some);
            if (sched_setaffinity(0, sizeof some, &some) == 0)
                counted = Thread::UsableCpus();
        });
        narrowed.join();
        EXPECT_EQ(counted, n);
    }
}

TEST(ProcessExitTest, EndsAtOnceWithoutStaticDestructors)
{
    EXPECT_EXIT(
        {
            static Noisy n;
            std::atexit([] { std::fputs("atexit ran\n", stderr); });
            ProcessExit::Now(0);
        },
        ::testing::ExitedWithCode(0), "^$");
}

TEST(TerminationSignalTest, BusyMainThreadIsEndedAfterTheGraceWithCleanup)
{
    // The main thread never gets back to its loop (a box is open): the
    // watcher runs the clean-up and ends with 128 + the signal.
    EXPECT_EXIT(
        {
            TerminationSignal::Install([] { std::fputs("sound shut down\n", stderr); }, 50);
            raise(SIGTERM);
            EXPECT_EQ(TerminationSignal::Requested(), SIGTERM);
            // Busy until the watcher ends the process; a watcher that never
            // does fails the test after a generous deadline.
            std::this_thread::sleep_for(std::chrono::seconds(120));
            std::exit(3);
        },
        ::testing::ExitedWithCode(128 + SIGTERM), "still busy 50 ms after the signal; ending now\nsound shut down");
    // A main loop that ends in time tells the watcher so.
    EXPECT_EXIT(
        {
            TerminationSignal::Install(nullptr, 200);
            raise(SIGINT);
            TerminationSignal::Done();
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            std::exit(TerminationSignal::ExitCode());
        },
        ::testing::ExitedWithCode(128 + SIGINT), "^$");
}

// A request to end cuts a sleep short, whether it comes during the sleep
// or came before it; without one the sleep lasts its time.  (In a child
// process: the request cannot be taken back.)
TEST(TerminationSignalTest, ARequestEndsASleepAtOnce)
{
    EXPECT_EXIT(
        {
            TerminationSignal::Install(nullptr, 600000);  // the watcher never ends this process
            const auto took = [](uint32_t ms, bool* whole) {
                const auto t0 = std::chrono::steady_clock::now();
                *whole = TerminationSignal::Sleep(ms);
                return std::chrono::steady_clock::now() - t0;
            };
            bool whole = false;
            if (took(30, &whole) < std::chrono::milliseconds(30) || !whole)
                std::exit(2);
            // The signal comes once this thread sleeps (its state in /proc).
            std::atomic<bool> sleeping{false};
            const std::string stat = "/proc/self/task/" + std::to_string(::gettid()) + "/stat";
            std::thread signaller([&] {
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
                for (;;) {
                    char state = 0;
                    if (std::FILE* f = std::fopen(stat.c_str(), "r")) {
                        char line[512] = {};
                        const std::size_t n = std::fread(line, 1, sizeof line - 1, f);
                        std::fclose(f);
                        const char* close = std::strrchr(line, ')');
                        state = n > 0 && close != nullptr && close[1] == ' ' ? close[2] : 0;
                    }
                    if ((sleeping.load() && state == 'S') || std::chrono::steady_clock::now() > deadline)
                        break;
                    std::this_thread::yield();
                }
                std::raise(SIGTERM);
            });
            sleeping = true;
            const auto during = took(20000, &whole);
            signaller.join();
            if (whole || during > std::chrono::seconds(10))
                std::exit(3);
            if (took(20000, &whole) > std::chrono::seconds(10) || whole)
                std::exit(4);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

// A program's output named by the user may be a device or a pipe
// (/dev/null, a FIFO): such a Writer writes it in place, and a pipe keeps
// the first header it was given; no file of its own takes the pipe's
// place.  A plain file still gets its bytes only whole, at the Commit.
TEST(FileReplaceTest, WriterWritesDevicesAndPipesInPlace)
{
    ScratchDir dir("file-replace-");
    const std::string fifo = (dir / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The reading end, open first, so the writer's open does not wait.
    const int rd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(rd, 0);
    {
        FileReplace::Writer out(fifo, true);
        EXPECT_TRUE(out.Open() && out.Write("head", 4) && out.Write("body", 4) && out.WriteAt(0, "HEAD", 4) &&
                    out.Commit())
            << out.Error();
    }
    char got[16] = {};
    EXPECT_EQ(::read(rd, got, sizeof got), 8);
    ::close(rd);
    EXPECT_STREQ(got, "headbody");
    struct stat st {};
    ASSERT_EQ(::stat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));

    const std::string file = (dir / "plain").string();
    std::ofstream(file) << "old";
    FileReplace::Writer out(file, true);
    ASSERT_TRUE(out.Open() && out.Write("new!", 4));
    EXPECT_EQ(std::filesystem::file_size(file), 3u);
    ASSERT_TRUE(out.Commit());
    EXPECT_EQ(std::filesystem::file_size(file), 4u);
}
