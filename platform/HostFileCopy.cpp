/*
 * Copies a host file by writing a temporary file beside the destination, syncing it and renaming
 * it over the destination. It also checks that a file can be read to its end. Errors come back as
 * text naming the path and the system error, and RemoveLeftover deletes a temporary file that a
 * killed copy left.
 */
#include "platform/HostFileCopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace plat {

namespace {

bool WriteAll(int fd, const char* p, size_t n)
{
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

}  // namespace

bool HostFileCopy::CopyReplace(const std::string& source, const std::string& destination, std::string* error)
{
    // Reads errno when called, so each failure path calls it before anything else can change
    // errno.
    auto fail = [&](const std::string& what) {
        if (error != nullptr)
            *error = what + ": " + std::strerror(errno);
        return false;
    };
    int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return fail(source);
    struct stat st {};
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        // An fstat failure or a non-regular source is reported as EISDIR.
        errno = EISDIR;
        return fail(source);
    }
    const std::string tmp = TempName(destination);
    // O_TRUNC clears what an earlier attempt left; the copy takes the source's permission bits,
    // subject to the umask.
    int out = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, st.st_mode & 07777);
    if (out < 0) {
        ::close(in);
        return fail(tmp);
    }
    std::vector<char> buf(1 << 20);
    bool ok = true;
    for (;;) {
        ssize_t r = ::read(in, buf.data(), buf.size());
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0) {
            ok = fail(source);
            break;
        }
        if (r == 0)
            break;
        if (!WriteAll(out, buf.data(), static_cast<size_t>(r))) {
            ok = fail(tmp);
            break;
        }
    }
    ::close(in);
    // Synced before the rename so the renamed file already holds all its bytes; a failing close
    // also counts, since it can report a lost write.
    if (ok && ::fsync(out) != 0)
        ok = fail(tmp);
    if (::close(out) != 0 && ok)
        ok = fail(tmp);
    if (ok && ::rename(tmp.c_str(), destination.c_str()) != 0)
        ok = fail(destination);
    if (!ok)
        ::unlink(tmp.c_str());
    return ok;
}

bool HostFileCopy::RemoveLeftover(const std::string& destination)
{
    const std::string tmp = TempName(destination);
    // An absent temporary file counts as success.
    return ::unlink(tmp.c_str()) == 0 || errno == ENOENT;
}

bool HostFileCopy::CheckReadable(const std::string& source, std::string* error)
{
    auto fail = [&](int e) {
        if (error != nullptr)
            *error = source + ": " + std::strerror(e);
        return false;
    };
    int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return fail(errno);
    struct stat st {};
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        // EISDIR for a folder, otherwise fstat's errno, or EINVAL when errno is zero.
        const int e = S_ISDIR(st.st_mode) ? EISDIR : errno != 0 ? errno : EINVAL;
        ::close(in);
        return fail(e);
    }
    // Reads the whole file and throws the bytes away, so a read error anywhere in it is caught.
    std::vector<char> buf(1 << 20);
    for (;;) {
        ssize_t r = ::read(in, buf.data(), buf.size());
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0) {
            const int e = errno;
            ::close(in);
            return fail(e);
        }
        if (r == 0)
            break;
    }
    ::close(in);
    return true;
}

}  // namespace plat
