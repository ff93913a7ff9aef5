#include "platform/host/ProcessExec.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>

extern char** environ;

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

// The programs Run started that have not been reaped.  A program leaves the
// set before it is reaped, under the lock, so EndAll, holding the lock, only
// ever signals a process of ours (its id cannot have been given to another
// one).  Never destroyed: the termination handling may use it while the
// program's static objects go away.
struct SRunning {
    std::mutex lock;
    std::set<pid_t> pids;
    bool ending = false;
};

SRunning& Running()
{
    static SRunning* running = new SRunning;
    return *running;
}

// Whether the child has ended (it then waits to be reaped); false when it
// still runs.  The child is not reaped.
bool HasEnded(pid_t pid, bool wait)
{
    siginfo_t info{};
    for (;;) {
        info.si_pid = 0;
        if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT | (wait ? 0 : WNOHANG)) == 0)
            return info.si_pid == pid;
        if (errno != EINTR)
            return true;  // no such child: nothing to wait for
    }
}

}  // namespace

std::string ProcessExec::Replace(const std::string& path, const std::vector<std::string>& args)
{
    std::vector<char*> argv = Argv(args);
    execv(path.c_str(), argv.data());
    return std::strerror(errno);
}

ProcessExec::Result ProcessExec::Run(const std::vector<std::string>& args, const std::string& stdoutPath,
                                     const std::string& stderrPath)
{
    Result r;
    if (args.empty()) {
        r.error = "no program";
        return r;
    }
    std::vector<char*> argv = Argv(args);
    const std::string out = stdoutPath.empty() ? "/dev/null" : stdoutPath;
    const std::string err = stderrPath.empty() ? "/dev/null" : stderrPath;
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The program starts with the default handling of the signals this one
    // handles, and none blocked.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults, none;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    SRunning& running = Running();
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = -1;
    int spawned;
    {
        std::lock_guard<std::mutex> hold(running.lock);
        spawned = running.ending ? ECANCELED : posix_spawnp(&pid, argv[0], &files, &attr, argv.data(), environ);
        if (spawned == 0)
            running.pids.insert(pid);
    }
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attr);
    if (spawned != 0) {
        r.error = spawned == ECANCELED ? "the program is ending" : std::strerror(spawned);
        return r;
    }
    r.ran = true;
    HasEnded(pid, true);
    int status = 0;
    rusage usage{};
    {
        std::lock_guard<std::mutex> hold(running.lock);
        running.pids.erase(pid);
    }
    while (wait4(pid, &status, 0, &usage) < 0) {
        if (errno != EINTR)
            return r;
    }
    r.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.cpuSeconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

void ProcessExec::EndAll(int signal)
{
    SRunning& running = Running();
    std::lock_guard<std::mutex> hold(running.lock);
    running.ending = true;
    for (pid_t pid : running.pids)
        kill(pid, signal);
    // A program that takes its time over the signal (an encoder finishing
    // its file) is given a few seconds, then killed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    for (pid_t pid : running.pids) {
        while (!HasEnded(pid, false) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (!HasEnded(pid, false)) {
            kill(pid, SIGKILL);
            HasEnded(pid, true);
        }
    }
}

}  // namespace plat
