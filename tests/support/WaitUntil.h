#pragma once
// Waiting for a thing itself, never for a fixed time: DONE is checked until
// it holds or a generous deadline passes, with STEP run between checks (a
// short sleep, or a step of virtual time).  A busy machine only makes the
// wait longer; the verdict is the same.
#include <chrono>
#include <thread>

constexpr std::chrono::seconds kWaitDeadline{60};

template <class Done, class Step>
bool WaitUntil(Done done, Step step, std::chrono::steady_clock::duration deadline = kWaitDeadline)
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end)
            return done();
        step();
    }
    return true;
}

template <class Done>
bool WaitUntil(Done done)
{
    return WaitUntil(done, [] { std::this_thread::sleep_for(std::chrono::milliseconds(2)); });
}
