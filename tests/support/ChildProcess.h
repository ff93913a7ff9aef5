#pragma once
// A program a test runs: started with some settings of its own on top of
// the test's environment, its standard output and error written to files,
// and waited for with deadlines, never for a fixed time.  A process still
// running when the object goes is killed and reaped.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

class ChildProcess {
public:
    // ARGS[0] is the program's path; ENV holds NAME=VALUE settings that
    // replace or add to the test's own, and NAME alone for one to leave out.
    ChildProcess(const std::vector<std::string>& args, const std::vector<std::string>& env,
                 const std::string& stdoutPath, const std::string& stderrPath)
    {
        std::vector<std::string> vars;
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string v = *e;
            bool replaced = false;
            for (const std::string& mine : env) {
                const std::string name = mine.substr(0, mine.find('=')) + "=";
                replaced = replaced || v.compare(0, name.size(), name) == 0;
            }
            if (!replaced)
                vars.push_back(v);
        }
        for (const std::string& mine : env)
            if (mine.find('=') != std::string::npos)
                vars.push_back(mine);
        std::vector<char*> argv, envp;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        for (const std::string& v : vars)
            envp.push_back(const_cast<char*>(v.c_str()));
        envp.push_back(nullptr);
        m_pid = fork();
        if (m_pid == 0) {
            const int out = open(stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int err = open(stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int none = open("/dev/null", O_RDONLY);
            if (out < 0 || err < 0 || none < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 || dup2(none, 0) < 0)
                _exit(126);
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
    }
    // A process of the test's own making (a fork running FN, which returns
    // the exit code).
    explicit ChildProcess(const std::function<int()>& fn)
    {
        m_pid = fork();
        if (m_pid == 0)
            _exit(fn());
    }
    ~ChildProcess()
    {
        if (m_pid > 0 && !m_ended) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, &m_status, 0);
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t Pid() const { return m_pid; }
    void Signal(int sig) const { kill(m_pid, sig); }

    // Waits until PRED holds; false at the deadline, or as soon as the
    // process has ended without it holding.
    bool WaitFor(const std::function<bool()>& pred, double seconds = 60.0)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        for (;;) {
            if (pred())
                return true;
            if (Reap())
                return pred();
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    // Waits until PRED holds, whatever the process does; false at the
    // deadline.
    static bool Eventually(const std::function<bool()>& pred, double seconds = 60.0)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!pred()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }
    // Waits for the process to end; false at the deadline.
    bool WaitExit(double seconds = 60.0)
    {
        return WaitFor([this] { return Reap(); }, seconds);
    }
    // After WaitExit: "exit N", "signal N" or "running".
    std::string Ended() const
    {
        if (!m_ended)
            return "running";
        if (WIFEXITED(m_status))
            return "exit " + std::to_string(WEXITSTATUS(m_status));
        return "signal " + std::to_string(WTERMSIG(m_status));
    }

    static std::string ReadFile(const std::string& path)
    {
        std::ifstream f(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    }
    static bool FileHolds(const std::string& path, const std::string& text)
    {
        return ReadFile(path).find(text) != std::string::npos;
    }
    // The processes whose parent is PID.
    static std::vector<pid_t> ChildrenOf(pid_t pid)
    {
        std::vector<pid_t> found;
        DIR* proc = opendir("/proc");
        if (proc == nullptr)
            return found;
        while (dirent* d = readdir(proc)) {
            char* end = nullptr;
            const long n = std::strtol(d->d_name, &end, 10);
            if (end == d->d_name || *end != '\0')
                continue;
            char state = 0;
            pid_t parent = 0;
            if (Stat(static_cast<pid_t>(n), state, parent) && parent == pid)
                found.push_back(static_cast<pid_t>(n));
        }
        closedir(proc);
        return found;
    }
    // No such process, or one that has ended and waits only to be reaped.
    static bool Gone(pid_t pid)
    {
        char state = 0;
        pid_t parent = 0;
        return !Stat(pid, state, parent) || state == 'Z' || state == 'X';
    }

private:
    static bool Stat(pid_t pid, char& state, pid_t& parent)
    {
        // Read at once: a process may go while its file is read.
        const int fd = open(("/proc/" + std::to_string(pid) + "/stat").c_str(), O_RDONLY);
        if (fd < 0)
            return false;
        char buf[512];
        const ssize_t n = read(fd, buf, sizeof buf - 1);
        close(fd);
        if (n <= 0)
            return false;
        const std::string text(buf, static_cast<size_t>(n));
        const size_t close = text.rfind(')');
        if (close == std::string::npos || close + 4 >= text.size())
            return false;
        state = text[close + 2];
        parent = static_cast<pid_t>(std::strtol(text.c_str() + close + 4, nullptr, 10));
        return true;
    }
    bool Reap()
    {
        if (m_ended)
            return true;
        if (m_pid <= 0)
            return m_ended = true;
        m_ended = waitpid(m_pid, &m_status, WNOHANG) == m_pid;
        return m_ended;
    }

    pid_t m_pid = -1;
    int m_status = 0;
    bool m_ended = false;
};
