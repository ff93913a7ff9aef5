/*
 * Runs one plain function on a std::thread and keeps a shared State whose done event the thread
 * sets once the function returns. The destructor, Join and IsRunning all read that event, so a
 * thread is joined only after it has finished and is detached otherwise.
 */
#include "platform/host/Thread.h"

#include <pthread.h>
#include <sched.h>

namespace plat {

Thread::~Thread()
{
    if (m_thread.joinable()) {
        if (m_state && m_state->done.IsSet())
            m_thread.join();
        else
            m_thread.detach();
    }
}

bool Thread::Start(Entry entry, void* arg, ThreadPriority priority)
{
    if (m_thread.joinable() || entry == nullptr)
        return false;
    // The State is shared with the lambda, so it outlives a detach or Abandon while the thread
    // still runs and sets done.
    auto state = std::make_shared<State>();
    m_state = state;
    try {
        m_thread = std::thread([entry, arg, state] {
            entry(arg);
            state->done.Set();
        });
    } catch (...) {
        // std::thread throws when no thread can start; the state is dropped, so Start may be tried
        // again.
        m_state.reset();
        return false;
    }
    if (priority == ThreadPriority::TimeCritical) {
        // Raise the priority where the system allows it; a refusal is harmless.
        sched_param sp{};
        sp.sched_priority = sched_get_priority_max(SCHED_RR);
        pthread_setschedparam(m_thread.native_handle(), SCHED_RR, &sp);
    }
    return true;
}

bool Thread::Join(uint32_t timeoutMs)
{
    if (!m_thread.joinable())
        return true;
    // Waiting on done rather than in join lets a timeout return with the thread still joinable.
    if (!m_state->done.Wait(timeoutMs))
        return false;
    m_thread.join();
    return true;
}

void Thread::Abandon()
{
    if (m_thread.joinable())
        m_thread.detach();
    m_state.reset();
}

bool Thread::IsRunning() const { return m_thread.joinable() && m_state && !m_state->done.IsSet(); }

unsigned Thread::UsableCpus()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    // A mask holding CPUs 0 and 2 gives 2.
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int n = CPU_COUNT(&set);
        if (n > 0)
            return static_cast<unsigned>(n);
    }
    const unsigned machine = std::thread::hardware_concurrency();
    return machine > 0 ? machine : 1;
}

}  // namespace plat
