#include "platform/host/HostFileCopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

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

// A regular file opened for reading (its mode in *st); -1 with errno set
// (EISDIR for a folder or anything else that is not a plain file).
int CopyOpenRegular(const std::string& path, struct stat* st)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (::fstat(fd, st) != 0 || !S_ISREG(st->st_mode)) {
        ::close(fd);
        errno = EISDIR;
        return -1;
    }
    return fd;
}

// Reads fd to its end in 1 MiB pieces, handing each to out (when not null);
// false with errno set when a read fails, false when out does.
bool CopyReadToEnd(int fd, int out, bool* outFailed)
{
    // Reads of 64 KiB into a buffer left uninitialised: the program and the
    // data files of an update are small, and zeroing a megabyte for each of
    // them cost more than the copies.
    constexpr size_t kBlock = 64 * 1024;
    std::unique_ptr<char[]> buf(new char[kBlock]);
    for (;;) {
        ssize_t r = ::read(fd, buf.get(), kBlock);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            return false;
        if (r == 0)
            return true;
        if (out >= 0 && !WriteAll(out, buf.get(), static_cast<size_t>(r))) {
            *outFailed = true;
            return false;
        }
    }
}

}  // namespace

bool HostFileCopy::CopyReplace(const std::string& source, const std::string& destination, std::string* error)
{
    auto fail = [&](const std::string& what) {
        if (error != nullptr)
            *error = what + ": " + std::strerror(errno);
        return false;
    };
    struct stat st {};
    int in = CopyOpenRegular(source, &st);
    if (in < 0)
        return fail(source);
    const std::string tmp = TempName(destination);
    int out = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, st.st_mode & 07777);
    if (out < 0) {
        ::close(in);
        return fail(tmp);
    }
    bool outFailed = false;
    bool ok = CopyReadToEnd(in, out, &outFailed) || fail(outFailed ? tmp : source);
    ::close(in);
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
    return ::unlink(tmp.c_str()) == 0 || errno == ENOENT;
}

bool HostFileCopy::CheckReadable(const std::string& source, std::string* error)
{
    struct stat st {};
    int in = CopyOpenRegular(source, &st);
    bool outFailed = false;
    const bool ok = in >= 0 && CopyReadToEnd(in, -1, &outFailed);
    const int e = errno;
    if (in >= 0)
        ::close(in);
    if (!ok && error != nullptr)
        *error = source + ": " + std::strerror(e);
    return ok;
}

}  // namespace plat
