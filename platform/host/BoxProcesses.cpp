#include "platform/host/BoxProcesses.h"

#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <new>

#include "platform/host/TerminationSignal.h"

namespace plat {

namespace {

// Boxes shown at the same time on different threads; a box past these is
// still tied to its parent, only not closed early.
constexpr int kBoxSlots = 16;

struct SBoxSlots {
    std::atomic<int> ending{0};
    // 0 free; -1 taken by a showing thread, no child yet; > 0 the child.
    std::atomic<pid_t> pid[kBoxSlots] = {};
};
static_assert(std::atomic<pid_t>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "the slots are shared with child processes");

constinit std::atomic<SBoxSlots*> g_boxSlots{nullptr};
// EndAll has run (kept here too, for an end before the first box: a child
// sees the copy it was forked with).
constinit std::atomic<bool> g_boxesEnding{false};
constinit std::once_flag g_boxSetUp;
// The process that shows the box (its children compare their parent with it).
constinit std::atomic<pid_t> g_boxOwner{0};
// -2: this thread shows no box; -1: it shows one without a slot; else the slot.
constinit thread_local int t_boxSlot = -2;

// Runs in every child forked by this process, before fork() returns there:
// async-signal-safe calls only.
void OnForkInChild()
{
    if (t_boxSlot == -2)
        return;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != g_boxOwner.load())
        _exit(1);  // the parent ended before the request took hold
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(SIGINT, &dfl, nullptr);
    sigaction(SIGTERM, &dfl, nullptr);
    if (g_boxesEnding.load())
        _exit(1);
    SBoxSlots* slots = g_boxSlots.load();
    if (slots != nullptr) {
        if (t_boxSlot >= 0)
            slots->pid[t_boxSlot].store(getpid());
        // Checked after the note: either EndAll sees this child or the
        // child sees EndAll.
        if (slots->ending.load() != 0)
            _exit(1);
    }
    // A helper this child starts in turn is tied to it the same way.
    g_boxOwner.store(getpid());
    t_boxSlot = -1;
}

// A box may be shown by a copy of this code other than the one whose
// handlers take Ctrl-C and SIGTERM (the program's): the pack library and the
// SDL backend's module each link their own.  That copy's boxes are closed by
// a handler of its own, which goes in front of the program's while one of
// them is on screen and then hands the signal on.
constexpr int kEndSignals[2] = {SIGINT, SIGTERM};
constinit std::mutex g_chainLock;
int g_showingHere = 0;            // boxes this copy shows (under the lock)
struct sigaction g_next[2] = {};  // the handlers behind this copy's
bool g_chained[2] = {false, false};

void EndBoxesThenHandOn(int sig, siginfo_t* info, void* context)
{
    const int savedErrno = errno;
    BoxProcesses::EndAll();
    errno = savedErrno;
    const struct sigaction& next = g_next[sig == SIGINT ? 0 : 1];
    if ((next.sa_flags & SA_SIGINFO) != 0) {
        if (next.sa_sigaction != nullptr)
            next.sa_sigaction(sig, info, context);
    } else if (next.sa_handler != SIG_DFL && next.sa_handler != SIG_IGN && next.sa_handler != nullptr) {
        next.sa_handler(sig);
    }
}

bool IsEndBoxesHandler(const struct sigaction& sa)
{
    return (sa.sa_flags & SA_SIGINFO) != 0 && sa.sa_sigaction == &EndBoxesThenHandOn;
}

// The first box of this copy: its handler goes in front of a program's own
// (not of the default action, which ends the program and so the box, nor
// of an ignored signal, nor of this copy's own termination handlers, whose
// watcher closes the boxes).
void ChainHandlers()
{
    for (int i = 0; i < 2; ++i) {
        struct sigaction current {};
        if (sigaction(kEndSignals[i], nullptr, &current) != 0 || IsEndBoxesHandler(current))
            continue;
        const bool function = (current.sa_flags & SA_SIGINFO) != 0
                                  ? current.sa_sigaction != nullptr
                                  : current.sa_handler != SIG_DFL && current.sa_handler != SIG_IGN;
        if (!function || ((current.sa_flags & SA_SIGINFO) == 0 && TerminationSignal::IsHandler(current.sa_handler)))
            continue;
        g_next[i] = current;
        struct sigaction mine {};
        mine.sa_sigaction = &EndBoxesThenHandOn;
        mine.sa_mask = current.sa_mask;
        mine.sa_flags = SA_SIGINFO | (current.sa_flags & SA_RESTART);
        g_chained[i] = sigaction(kEndSignals[i], &mine, nullptr) == 0;
    }
}

// The last box of this copy has gone: the program's handler is put back (a
// library may be unloaded afterwards), unless another has replaced this one.
void UnchainHandlers()
{
    for (int i = 0; i < 2; ++i) {
        if (!g_chained[i])
            continue;
        g_chained[i] = false;
        struct sigaction current {};
        if (sigaction(kEndSignals[i], nullptr, &current) == 0 && IsEndBoxesHandler(current))
            sigaction(kEndSignals[i], &g_next[i], nullptr);
    }
}

void SetUpBoxSlots()
{
    void* p = mmap(nullptr, sizeof(SBoxSlots), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (p != MAP_FAILED)
        g_boxSlots.store(new (p) SBoxSlots);
    pthread_atfork(nullptr, nullptr, &OnForkInChild);
}

}  // namespace

BoxProcesses::Showing::Showing()
{
    std::call_once(g_boxSetUp, &SetUpBoxSlots);
    {
        std::lock_guard<std::mutex> lock(g_chainLock);
        if (g_showingHere++ == 0)
            ChainHandlers();
    }
    g_boxOwner.store(getpid());
    t_boxSlot = -1;
    if (SBoxSlots* slots = g_boxSlots.load()) {
        for (int i = 0; i < kBoxSlots; ++i) {
            pid_t free = 0;
            if (slots->pid[i].compare_exchange_strong(free, -1)) {
                t_boxSlot = i;
                break;
            }
        }
    }
}

BoxProcesses::Showing::~Showing()
{
    // The child has been waited for by now, so its number is not yet
    // anyone else's when the slot is freed.
    SBoxSlots* slots = g_boxSlots.load();
    if (slots != nullptr && t_boxSlot >= 0)
        slots->pid[t_boxSlot].store(0);
    t_boxSlot = -2;
    std::lock_guard<std::mutex> lock(g_chainLock);
    if (--g_showingHere == 0)
        UnchainHandlers();
}

void BoxProcesses::EndAll()
{
    g_boxesEnding.store(true);
    SBoxSlots* slots = g_boxSlots.load();
    if (slots == nullptr)
        return;
    slots->ending.store(1);
    for (std::atomic<pid_t>& slot : slots->pid) {
        const pid_t child = slot.load();
        if (child > 0)
            kill(child, SIGKILL);
    }
}

bool BoxProcesses::Ending() { return g_boxesEnding.load(); }

}  // namespace plat
