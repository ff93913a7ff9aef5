/*
 * Turns SIGINT and SIGTERM into an orderly shutdown. The handler records only the first signal and
 * writes a byte to a pipe, which wakes a detached watcher thread. The watcher closes boxes, waits
 * the grace period and then forces an exit unless Done was called first. Install must run before a
 * signal arrives for the pipe and watcher to exist; without the pipe, the handler only records the
 * signal.
 */
#include "platform/TerminationSignal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <thread>

#include "platform/BoxProcesses.h"
#include "platform/ProcessExit.h"

namespace plat {

namespace {

constinit std::atomic<int> g_signal{0};
constinit std::atomic<bool> g_done{false};
constinit std::atomic<TerminationSignal::Cleanup> g_cleanup{nullptr};
constinit std::atomic<uint32_t> g_graceMs{2000};
constinit std::atomic<const char*> g_program{"Tavu"};
int g_pipe[2] = {-1, -1};

void OnSignal(int sig)
{
    int expected = 0;
    // Keeps the first signal; later signals do not overwrite it.
    g_signal.compare_exchange_strong(expected, sig);
    if (g_pipe[1] >= 0) {
        const char byte = 1;
        ssize_t ignored = write(g_pipe[1], &byte, 1);
        (void)ignored;
    }
}

void Watch()
{
    char byte = 0;
    // Retries failed or interrupted reads until the first byte arrives.
    while (read(g_pipe[0], &byte, 1) < 0) {
    }
    // A box on screen would hold the main thread: it goes at once.
    BoxProcesses::EndAll();
    // The main loop normally ends well inside the grace period.
    const uint32_t grace = g_graceMs.load();
    if (grace != 0) {
        pollfd none{-1, 0, 0};
        // A poll on no descriptors is a plain sleep of grace milliseconds.
        poll(&none, 0, static_cast<int>(grace));
    }
    if (g_done.load())
        return;
    if (grace == 0)
        std::fprintf(stderr, "%s: ended by signal %d\n", g_program.load(), g_signal.load());
    else
        std::fprintf(stderr, "%s: still busy %u ms after the signal; ending now\n", g_program.load(), grace);
    if (TerminationSignal::Cleanup c = g_cleanup.load())
        c();
    // For example, SIGTERM (15) exits with code 143.
    ProcessExit::Now(TerminationSignal::ExitCode());
}

}  // namespace

void TerminationSignal::Install(Cleanup cleanup, uint32_t graceMs, const char* program)
{
    g_cleanup.store(cleanup);
    g_graceMs.store(graceMs);
    g_program.store(program != nullptr ? program : "Tavu");
    // The pipe and watcher are made on the first Install only; later calls update just the
    // settings and handlers.
    if (g_pipe[0] < 0) {
        if (pipe2(g_pipe, O_CLOEXEC) != 0) {
            g_pipe[0] = g_pipe[1] = -1;
        } else {
            std::thread(Watch).detach();
        }
    }
    struct sigaction sa {};
    sa.sa_handler = &OnSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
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

}  // namespace plat
