#pragma once
// The debugger output channel: lines a developer may want to see, which the
// player never does.  They go to stderr and are kept for tests.
#include <string>
#include <vector>

namespace plat {

class DebugOutput {
public:
    static void Write(const char* text);
    static std::vector<std::string> Record();
    static void ClearRecord();
};

}  // namespace plat
