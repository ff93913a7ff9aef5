#pragma once
// Running other programs: handing the process over to another program (a
// command that lives in a sibling executable), and running one to its end
// (an encoder the tools use, a program a benchmark measures).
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
        std::string error;  // why it could not be started

        // How it ended, for a message: "exit 1", "ended by a signal".
        std::string Ended() const { return exitCode >= 0 ? "exit " + std::to_string(exitCode) : "ended by a signal"; }
    };
    // Runs the program (looked for on PATH when args[0] holds no "/") to its
    // end, its standard output and error sent to the files named (empty:
    // /dev/null), its standard input /dev/null.  Signals stay as they are
    // meanwhile (unlike std::system, which ignores Ctrl-C while it waits):
    // the program gets Ctrl-C with this one, and a request to end this
    // process ends the programs it runs (EndAll).  Safe from several threads.
    static Result Run(const std::vector<std::string>& args, const std::string& stdoutPath = "",
                      const std::string& stderrPath = "");
    // The process is ending (Ctrl-C, SIGTERM): every program Run started and
    // that still runs gets the signal and is waited for until it has ended
    // (SIGKILL after a few seconds), and Run starts no program from now on.
    // For the termination handling, before it removes what the programs
    // were writing.
    static void EndAll(int signal);
};

}  // namespace plat
