/*
 * Maps game paths to host form, finds host folders and creates unique ones. The program folder
 * comes from /proc/self/exe, and the run-time folder comes from environment settings; both fall
 * back to other folders. Each folder result ends in "/". ResolveNoCase walks a path one part at a
 * time, listing a folder only when a part is missing as written, and leaves existing paths
 * untouched.
 */
#include "platform/host/HostPath.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/host/Settings.h"

namespace plat {

namespace {
std::string WithSlash(std::string s)
{
    // An empty string becomes "/"; a string already ending in "/" comes back unchanged.
    if (s.empty() || s.back() != '/')
        s.push_back('/');
    return s;
}
}  // namespace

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
        // readlink adds no terminating null and returns the bytes written; a count equal to the
        // buffer size may be cut short, so the buffer doubles and the call repeats.
        ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0)
            return CurrentFolder();
        if (static_cast<size_t>(n) < buf.size()) {
            std::string exe(buf.data(), static_cast<size_t>(n));
            auto slash = exe.rfind('/');
            // The name is cut after its last slash: "/opt/tavu/bin/tavu" gives "/opt/tavu/bin/".
            return slash == std::string::npos ? CurrentFolder() : exe.substr(0, slash + 1);
        }
        buf.resize(buf.size() * 2);
    }
}

std::string HostPath::RuntimeFolder()
{
    // Settings::Get treats an empty value as absent, so an empty or non-folder XDG_RUNTIME_DIR
    // falls through to TMPDIR, then to "/tmp/".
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
    // Any getcwd failure doubles the buffer; past 1 MiB it gives up with "./".
    while (getcwd(buf.data(), buf.size()) == nullptr) {
        if (buf.size() > (1u << 20))
            return "./";
        buf.resize(buf.size() * 2);
    }
    return WithSlash(buf.data());
}

bool HostPath::FileExists(const std::string& hostPath)
{
    struct stat st {};
    // stat follows symbolic links, so a link whose target is missing counts as absent.
    return stat(hostPath.c_str(), &st) == 0;
}

bool HostPath::IsFolder(const std::string& hostPath)
{
    struct stat st {};
    return stat(hostPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string HostPath::ResolveNoCase(const std::string& hostPath)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    // An empty or existing path is returned as is, without listing any folder.
    if (hostPath.empty() || fs::exists(hostPath, ec))
        return hostPath;
    auto lower = [](std::string s) {
        for (char& c : s)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        return s;
    };
    std::string out = hostPath[0] == '/' ? "/" : "";
    size_t pos = hostPath[0] == '/' ? 1 : 0;
    bool matching = true;
    // The "<=" lets the part after the last slash be handled. For "/Res/Tavu.pk2" with
    // "res/tavu.pk2" on disk, "Res" is found in "/" as "res", then "Tavu.pk2" in "/res/" as
    // "tavu.pk2", giving "/res/tavu.pk2".
    while (pos <= hostPath.size()) {
        size_t next = hostPath.find('/', pos);
        if (next == std::string::npos)
            next = hostPath.size();
        std::string part = hostPath.substr(pos, next - pos);
        // Empty parts add only their slash, so "a//b" keeps both slashes.
        if (!part.empty()) {
            std::string here = out.empty() ? "." : out;
            // Once a part finds no match, matching stays false and later parts are appended as
            // written, unlooked.
            if (matching && !fs::exists(out + part, ec)) {
                std::string found;
                // The first entry in listing order that matches wins; a listing error ends the
                // search as no match.
                for (auto it = fs::directory_iterator(here, ec); !ec && it != fs::directory_iterator();
                     it.increment(ec)) {
                    std::string name = it->path().filename().string();
                    if (lower(name) == lower(part)) {
                        found = name;
                        break;
                    }
                }
                if (!found.empty())
                    part = found;
                else
                    matching = false;
            }
            out += part;
        }
        if (next < hostPath.size())
            out += '/';
        pos = next + 1;
    }
    return out;
}

std::string HostPath::MakeUniqueFolder(const std::string& parent, const std::string& prefix)
{
    // An empty parent gives a template relative to the working folder.
    std::string pattern = parent;
    if (!pattern.empty() && pattern.back() != '/')
        pattern += '/';
    pattern += prefix;
    pattern += "XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // mkdtemp replaces the six X's in the buffer and makes the folder with mode 0700.
    if (::mkdtemp(name.data()) == nullptr)
        return std::string();
    return std::string(name.data()) + "/";
}

}  // namespace plat
