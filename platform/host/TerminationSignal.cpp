#include "platform/host/TerminationSignal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/host/BoxProcesses.h"
#include "platform/host/Clock.h"
#include "platform/host/FileReplace.h"
#include "platform/host/ProcessExec.h"
#include "platform/host/ProcessExit.h"

namespace plat {

namespace {

constinit std::atomic<int> g_signal{0};
constinit std::atomic<bool> g_done{false};
constinit std::atomic<TerminationSignal::Cleanup> g_cleanup{nullptr};
constinit std::atomic<uint32_t> g_graceMs{2000};
constinit std::atomic<const char*> g_program{"Tavu"};
int g_pipe[2] = {-1, -1};
// Written once a request comes and never read: a sleep polls it.
int g_wake[2] = {-1, -1};

void OnSignal(int sig)
{
    const int savedErrno = errno;
    int expected = 0;
    g_signal.compare_exchange_strong(expected, sig);
    if (g_pipe[1] >= 0) {
        const char byte = 1;
        ssize_t ignored = write(g_pipe[1], &byte, 1);
        (void)ignored;
    }
    if (g_wake[1] >= 0) {
        const char byte = 1;
        ssize_t ignored = write(g_wake[1], &byte, 1);  // non-blocking: a full pipe already wakes
        (void)ignored;
    }
    errno = savedErrno;
}

void Watch()
{
    char byte = 0;
    while (read(g_pipe[0], &byte, 1) < 0) {
    }
    // A box on screen would hold the main thread: it goes at once, and so
    // do the programs this one runs (an encoder), which a Ctrl-C at a
    // terminal has ended already.
    BoxProcesses::EndAll();
    ProcessExec::EndAll(g_signal.load());
    // The main loop normally ends well inside the grace period.
    const uint32_t grace = g_graceMs.load();
    if (grace != 0) {
        pollfd none{-1, 0, 0};
        poll(&none, 0, static_cast<int>(grace));
    }
    if (g_done.load())
        return;
    if (grace == 0)
        std::fprintf(stderr, "%s: ended by signal %d\n", g_program.load(), g_signal.load());
    else
        std::fprintf(stderr, "%s: still busy %u ms after the signal; ending now\n", g_program.load(), grace);
    // A file being written under a temporary name goes with the program.
    FileReplace::RemoveOpenTemporaries();
    if (TerminationSignal::Cleanup c = g_cleanup.load())
        c();
    ProcessExit::Now(TerminationSignal::ExitCode());
}

}  // namespace

void TerminationSignal::InstallAtStart()
{
    if (g_pipe[0] < 0 && pipe2(g_pipe, O_CLOEXEC) != 0)
        g_pipe[0] = g_pipe[1] = -1;
    if (g_wake[0] < 0 && pipe2(g_wake, O_CLOEXEC | O_NONBLOCK) != 0)
        g_wake[0] = g_wake[1] = -1;
    struct sigaction sa {};
    sa.sa_handler = &OnSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
}

void TerminationSignal::Install(Cleanup cleanup, uint32_t graceMs, const char* program)
{
    g_cleanup.store(cleanup);
    g_graceMs.store(graceMs);
    g_program.store(program != nullptr ? program : "Tavu");
    InstallAtStart();
    // A request noted before this call waits in the pipe for the watcher.
    static bool watching = false;
    if (!watching && g_pipe[0] >= 0) {
        watching = true;
        std::thread(Watch).detach();
    }
}

int TerminationSignal::Requested() { return g_signal.load(); }

int TerminationSignal::ExitCode()
{
    const int sig = g_signal.load();
    return sig > 0 ? 128 + sig : 0;
}

void TerminationSignal::Done() { g_done.store(true); }

void TerminationSignal::IgnoreFileSizeLimit()
{
    struct sigaction sa {};
    sa.sa_handler = SIG_IGN;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGXFSZ, &sa, nullptr);
}

void TerminationSignal::Raise(int signal) { OnSignal(signal); }

bool TerminationSignal::IsHandler(void (*handler)(int)) { return handler == &OnSignal; }

bool TerminationSignal::Sleep(uint32_t ms)
{
    if (Requested() != 0)
        return false;
    // A clock of the program's own (a virtual one) moves by its sleeps; and
    // without the handlers there is nothing to wake the sleep.
    if (Clock::Installed() != nullptr || g_wake[0] < 0) {
        Clock::Sleep(ms);
        return Requested() == 0;
    }
    using std::chrono::steady_clock;
    const steady_clock::time_point end = steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - steady_clock::now()).count();
        if (left <= 0)
            return Requested() == 0;
        pollfd wake{g_wake[0], POLLIN, 0};
        poll(&wake, 1, static_cast<int>(left));
        if (Requested() != 0)
            return false;
        // The time is up, or a signal of another kind came (EINTR): the
        // rest, if any, is slept.
    }
}

}  // namespace plat
