/*
 * Starts other programs with POSIX calls. Replace hands this process over through execv, while Run
 * forks, redirects output in the child and then waits with wait4 to collect the exit status and
 * resource use. Both build a null-terminated argument array whose pointers borrow from the
 * caller's strings, so args must outlive the call.
 */
#include "platform/ProcessExec.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace plat {

namespace {

std::vector<char*> Argv(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    return argv;
}

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; }

}  // namespace

std::string ProcessExec::Replace(const std::string& path, const std::vector<std::string>& args)
{
    std::vector<char*> argv = Argv(args);
    execv(path.c_str(), argv.data());
    // execv returns only on failure, so reaching this line means errno holds the reason.
    return std::strerror(errno);
}

ProcessExec::Result ProcessExec::Run(const std::vector<std::string>& args, const std::string& stdoutPath,
                                     const std::string& stderrPath)
{
    Result r;
    if (args.empty())
        return r;
    std::vector<char*> argv = Argv(args);
    const std::string out = stdoutPath.empty() ? "/dev/null" : stdoutPath;
    const std::string err = stderrPath.empty() ? "/dev/null" : stderrPath;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0)
        return r;
    if (pid == 0) {
        const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Exit code 126 reports a failed redirection and 127 below a failed exec; Run reads these
        // codes back from the child's status.
        if (o < 0 || e < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0)
            _exit(126);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    // Retries when a signal interrupts the wait; any other error returns the result still marked
    // as not run.
    while (wait4(pid, &status, 0, &usage) < 0) {
        if (errno != EINTR)
            return r;
    }
    r.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.cpuSeconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Only status 127 counts as not started, so a failed redirection still reports ran with exit
    // code 126.
    r.ran = r.exitCode != 127;
    return r;
}

}  // namespace plat
