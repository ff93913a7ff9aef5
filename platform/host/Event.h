#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace plat {

constexpr uint32_t kInfinite = 0xFFFFFFFFu;

// A Win32-style event: manual-reset stays signalled until Reset, auto-reset
// releases one waiter and clears itself.
class Event {
public:
    explicit Event(bool manualReset = false, bool initiallySet = false);
    void Set();
    void Reset();
    // True when signalled within timeoutMs (kInfinite waits for ever).
    bool Wait(uint32_t timeoutMs = kInfinite);
    bool IsSet();

private:
    std::mutex m_lock;
    std::condition_variable m_cv;
    bool m_manual;
    bool m_set;
};

}  // namespace plat
