/*
 * Copies each written line to stderr and keeps the latest ones in a mutex-guarded list, which
 * tests can read back as a copy or clear.
 */
#include "platform/host/DebugOutput.h"

#include <cstdio>
#include <mutex>

namespace plat {

namespace {

// At most this many lines are kept; older ones are dropped.
constexpr size_t kKept = 256;

std::mutex& Lock()
{
    static std::mutex m;
    return m;
}

std::vector<std::string>& Lines()
{
    static std::vector<std::string> lines;
    return lines;
}

}  // namespace

void DebugOutput::Write(const char* text)
{
    if (text == nullptr)
        return;
    std::fputs(text, stderr);
    std::lock_guard<std::mutex> g(Lock());
    auto& lines = Lines();
    // At 256 lines the oldest is dropped before the new one goes in, so the list never holds more
    // than 256.
    if (lines.size() >= kKept)
        lines.erase(lines.begin());
    lines.emplace_back(text);
}

std::vector<std::string> DebugOutput::Record()
{
    std::lock_guard<std::mutex> g(Lock());
    return Lines();
}

void DebugOutput::ClearRecord()
{
    std::lock_guard<std::mutex> g(Lock());
    Lines().clear();
}

}  // namespace plat
