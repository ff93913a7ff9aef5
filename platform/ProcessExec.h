#pragma once
// Running other programs: handing the process over to another program (a
// command that lives in a sibling executable), and running one to the end
// to measure what it cost (benchmarks).
#include <string>
#include <vector>

namespace plat {

class ProcessExec {
public:
    // Replaces this process with the program at path, given args (args[0]
    // is the name it sees).  Returns only on failure, with the reason.
    static std::string Replace(const std::string& path, const std::vector<std::string>& args);

    struct Result {
        bool ran = false;         // the program could be started
        int exitCode = -1;        // its exit code (-1: ended by a signal)
        double cpuSeconds = 0.0;  // user + system time of it and its children
        double wallSeconds = 0.0;
    };
    // Runs the program to its end, its standard output and error sent to
    // the files named (empty: /dev/null).
    static Result Run(const std::vector<std::string>& args, const std::string& stdoutPath = "",
                      const std::string& stderrPath = "");
};

}  // namespace plat
