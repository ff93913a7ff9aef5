/*
 * Reads and writes "KEY\NAME=VALUE" lines in a text file. Its path comes from TAVU_REGISTRY, else
 * XDG_CONFIG_HOME, HOME or /tmp. Key and name are joined with one backslash and compared ignoring
 * ASCII case; blank, "#" and "="-less lines are skipped. SetString rewrites the whole file through
 * a ".tmp" sibling, dropping every earlier line for the name and appending the new one last.
 */
#include "platform/host/RegistryStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/host/Settings.h"

namespace plat {

namespace {

bool SameNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        // Bytes at or above 0x80 must match exactly, so only ASCII letters fold.
        if (x < 0x80 && y < 0x80) {
            if (std::tolower(x) != std::tolower(y))
                return false;
        } else if (x != y) {
            return false;
        }
    }
    return true;
}

std::string Trim(std::string s)
{
    // Trailing "\r" goes too, so files with CRLF line ends read the same.
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t'))
        s.pop_back();
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    return s.substr(i);
}

std::string Joined(const std::string& key, const std::string& name)
{
    std::string k = key;
    // Trailing backslashes on the key are dropped: "Software\Tavu\" and "Software\Tavu" both give
    // "Software\Tavu\InstallPath".
    while (!k.empty() && k.back() == '\\')
        k.pop_back();
    return k + "\\" + name;
}

}  // namespace

std::string RegistryStore::FilePath()
{
    if (const char* f = Settings::Get("TAVU_REGISTRY"))
        return f;
    std::string base;
    // XDG_CONFIG_HOME counts only when it is an absolute path, HOME only when non-empty.
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x != nullptr && x[0] == '/')
        base = x;
    else if (const char* h = std::getenv("HOME"); h != nullptr && h[0] != '\0')
        base = std::string(h) + "/.config";
    else
        base = "/tmp";
    return base + "/tavu/registry";
}

bool RegistryStore::QueryString(const std::string& key, const std::string& name, std::string* value)
{
    return QueryString(key, name, value, nullptr);
}

bool RegistryStore::QueryString(const std::string& key, const std::string& name, std::string* value,
                                std::string* problem)
{
    const std::string path = FilePath();
    const std::string want = Joined(key, name);
    // Whether the file can be read at all, and why not.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    int error = fd < 0 ? errno : 0;
    if (fd >= 0) {
        if (::fstat(fd, &st) != 0)
            error = errno;
        else if (S_ISDIR(st.st_mode))
            error = EISDIR;
        ::close(fd);
    }
    if (error != 0) {
        if (problem != nullptr)
            *problem = "cannot read the settings store " + path + " (" + std::strerror(error) +
                       "); it needs the line " + want + "=FOLDER";
        return false;
    }
    // This can still fail, for example if the file went away after the check; the message then has
    // no reason.
    std::ifstream in(path);
    if (!in) {
        if (problem != nullptr)
            *problem = "cannot read the settings store " + path + "; it needs the line " + want + "=FOLDER";
        return false;
    }
    std::string line;
    bool found = false;
    while (std::getline(in, line)) {
        line = Trim(line);
        if (line.empty() || line[0] == '#')
            continue;
        size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        // Both sides of "=" are trimmed: "Software\Tavu\InstallPath = /opt/tavu " yields
        // "/opt/tavu".
        if (SameNoCase(Trim(line.substr(0, eq)), want)) {
            if (value != nullptr)
                *value = Trim(line.substr(eq + 1));
            found = true;  // the last line of a name counts
        }
    }
    if (!found && problem != nullptr)
        *problem = "the settings store " + path + " has no line " + want + "=FOLDER";
    return found;
}

bool RegistryStore::SetString(const std::string& key, const std::string& name, const std::string& value)
{
    const std::string path = FilePath();
    const std::string want = Joined(key, name);
    std::vector<std::string> lines;
    {
        // A missing file gives no lines, so the new file holds only the one value.
        std::ifstream in(path);
        std::string line;
        while (std::getline(in, line)) {
            std::string t = Trim(line);
            size_t eq = t.find('=');
            // Kept lines, comments included, are copied untrimmed and in order.
            if (!t.empty() && t[0] != '#' && eq != std::string::npos && SameNoCase(Trim(t.substr(0, eq)), want))
                continue;
            lines.push_back(line);
        }
    }
    // The value is written untrimmed, but QueryString trims it when read.
    lines.push_back(want + "=" + value);
    std::error_code ec;
    // An error here is ignored; it shows up as a failed write or rename.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        for (const std::string& l : lines)
            out << l << '\n';
        // A failed write returns before the rename, so the store keeps its old contents.
        if (!out.flush())
            return false;
    }
    // The rename swaps the file in one step: a reader sees the old or the new file.
    std::filesystem::rename(tmp, path, ec);
    return !ec;
}

}  // namespace plat
