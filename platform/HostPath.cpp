/*
 * Maps game paths to host paths and finds host folders, each folder returned with a trailing
 * slash.
 */
#include "platform/HostPath.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/Settings.h"

namespace plat {

namespace {
std::string WithSlash(std::string s)
{
    if (s.empty() || s.back() != '/')
        s.push_back('/');
    return s;
}
}  // namespace

// Only backslashes change: a\b becomes a/b.
std::string HostPath::ToHost(std::string_view gamePath)
{
    std::string out(gamePath);
    for (char& c : out)
        if (c == '\\')
            c = '/';
    return out;
}

std::string HostPath::ProgramFolder()
{
    std::vector<char> buf(4096);
    for (;;) {
        ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0)
            return CurrentFolder();
        // readlink adds no terminator and truncates silently, so a result filling the buffer may
        // be cut and the buffer doubles until it fits; the folder keeps its trailing slash.
        if (static_cast<size_t>(n) < buf.size()) {
            std::string exe(buf.data(), static_cast<size_t>(n));
            auto slash = exe.rfind('/');
            return slash == std::string::npos ? CurrentFolder() : exe.substr(0, slash + 1);
        }
        buf.resize(buf.size() * 2);
    }
}

std::string HostPath::RuntimeFolder()
{
    // A candidate from Settings is used only if it names an existing folder; /tmp/ is the last
    // resort.
    if (const char* d = Settings::Get("XDG_RUNTIME_DIR"))
        if (IsFolder(d))
            return WithSlash(d);
    if (const char* d = Settings::Get("TMPDIR"))
        if (IsFolder(d))
            return WithSlash(d);
    return "/tmp/";
}

std::string HostPath::CurrentFolder()
{
    std::vector<char> buf(4096);
    while (getcwd(buf.data(), buf.size()) == nullptr) {
        // getcwd fails while the buffer is too small; past 1 MiB it gives up and returns ./
        // instead.
        if (buf.size() > (1u << 20))
            return "./";
        buf.resize(buf.size() * 2);
    }
    return WithSlash(buf.data());
}

bool HostPath::FileExists(const std::string& hostPath)
{
    struct stat st {};
    return stat(hostPath.c_str(), &st) == 0;
}

bool HostPath::IsFolder(const std::string& hostPath)
{
    struct stat st {};
    return stat(hostPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace plat
