#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

#include "platform/host/Event.h"

namespace plat {

enum class ThreadPriority { Normal, TimeCritical };

// One worker thread running a plain function with one argument.
class Thread {
public:
    using Entry = void (*)(void* arg);

    Thread() = default;
    ~Thread();  // joins a finished thread; detaches one still running
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    bool Start(Entry entry, void* arg, ThreadPriority priority = ThreadPriority::Normal);
    // Waits up to timeoutMs for the thread to end; true when it has ended
    // (or never ran).  A thread that does not end is left running.
    bool Join(uint32_t timeoutMs = kInfinite);
    // Gives up on a thread that would not end: it is detached and forgotten.
    void Abandon();
    bool IsRunning() const;

    // How many CPUs this process may run on (its affinity mask, which
    // taskset or a container's limit narrows), at least 1; the machine's
    // count when the mask cannot be read.
    static unsigned UsableCpus();

private:
    struct State {
        Event done{true, false};
    };
    std::thread m_thread;
    std::shared_ptr<State> m_state;
};

}  // namespace plat
