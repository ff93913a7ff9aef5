#include "platform/host/ProcessExit.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <thread>

#include "platform/host/BoxProcesses.h"

namespace plat {

void ProcessExit::Now(int code)
{
    BoxProcesses::EndAll();
    // What is buffered goes out, unless the output is stuck: a pipe nobody
    // reads, or another thread blocked in a write to it (which holds the
    // stream) would hold the flush, and the end, for ever.  It gets a
    // second.
    try {
        auto flushed = std::make_shared<std::promise<void>>();
        std::future<void> done = flushed->get_future();
        std::thread([flushed] {
            std::fflush(stdout);
            std::fflush(stderr);
            flushed->set_value();
        }).detach();
        done.wait_for(std::chrono::seconds(1));
    } catch (...) {
        // No thread to flush on: the end matters more than the output.
    }
    std::_Exit(code);
}

}  // namespace plat
