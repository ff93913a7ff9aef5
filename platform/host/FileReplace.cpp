#include "platform/host/FileReplace.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace plat {

namespace {

// The folder of a path ("." when it has none), so the rename can be made
// lasting as well.
std::string FolderOf(const std::string& path)
{
    const std::size_t cut = path.find_last_of('/');
    if (cut == std::string::npos)
        return ".";
    return cut == 0 ? "/" : path.substr(0, cut);
}

// Where Put writes: after what was written before, as a pipe takes it.
constexpr uint64_t kAppend = ~uint64_t{0};

// Writes all of [p, p + n) at position (or appends); false with errno set.
bool PutAt(int fd, uint64_t position, const char* p, std::size_t n)
{
    while (n > 0) {
        const ssize_t k = position == kAppend ? ::write(fd, p, n) : ::pwrite(fd, p, n, static_cast<off_t>(position));
        if (k < 0 && errno == EINTR)
            continue;
        if (k < 0)
            return false;
        if (k == 0) {
            errno = EIO;
            return false;
        }
        p += k;
        n -= static_cast<std::size_t>(k);
        if (position != kAppend)
            position += static_cast<uint64_t>(k);
    }
    return true;
}

// Swaps the files at a and b in one step where the file system can;
// elsewhere in three renames through a name beside a (a then holds b's
// file and b a's either way).  False with errno set, nothing changed.
bool Swap(const std::string& a, const std::string& b)
{
    if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return false;
    const std::string aside = a + ".tavu-aside";
    if (std::rename(b.c_str(), aside.c_str()) != 0)
        return false;
    if (std::rename(a.c_str(), b.c_str()) != 0) {
        const int e = errno;
        std::rename(aside.c_str(), b.c_str());
        errno = e;
        return false;
    }
    return std::rename(aside.c_str(), a.c_str()) == 0;
}

}  // namespace

std::string FileReplace::TempName(const std::string& hostPath) { return hostPath + ".new"; }

void FileReplace::RemoveLeftover(const std::string& hostPath)
{
    const std::string temp = TempName(hostPath);
    struct stat st {};
    if (::lstat(temp.c_str(), &st) == 0 && !S_ISDIR(st.st_mode))
        ::unlink(temp.c_str());
}

bool FileReplace::Write(const std::string& hostPath, const void* data, std::size_t size)
{
    const std::string temp = TempName(hostPath);
    // What a write cut short left there goes first, whatever it is (a file
    // this program cannot open for writing, a link): the new bytes always
    // go to a file of their own.
    RemoveLeftover(hostPath);
    int fd;
    do {
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return false;
    bool ok = PutAt(fd, 0, static_cast<const char*>(data), size) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok)
        ok = std::rename(temp.c_str(), hostPath.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    const int dir = ::open(FolderOf(hostPath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

FileReplace::Writer::Writer(std::string hostPath, bool toDevice) : m_path(std::move(hostPath)), m_toDevice(toDevice) {}

FileReplace::Writer::~Writer() { Abandon(); }

bool FileReplace::Writer::Fail(int error)
{
    m_error = std::strerror(error);
    return false;
}

bool FileReplace::Writer::Open()
{
    Abandon();
    m_error.clear();
    m_end = 0;
    m_direct = false;
    struct stat st {};
    if (m_toDevice && ::stat(m_path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
        do {
            m_fd = ::open(m_path.c_str(), O_WRONLY | O_CLOEXEC);
        } while (m_fd < 0 && errno == EINTR);
        if (m_fd < 0)
            return Fail(errno);
        m_direct = true;
        return true;
    }
    // ".NAME.tavu-PID-N" in the same folder: hidden, and made only where no
    // file is (O_EXCL), so it never takes the place of one.
    const std::size_t cut = m_path.find_last_of('/');
    const std::string folder = cut == std::string::npos ? "" : m_path.substr(0, cut + 1);
    std::string name = cut == std::string::npos ? m_path : m_path.substr(cut + 1);
    if (name.size() > 200)
        name.resize(200);
    for (unsigned n = 0;; ++n) {
        m_temp = folder + "." + name + ".tavu-" + std::to_string(::getpid()) + "-" + std::to_string(n);
        do {
            m_fd = ::open(m_temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        } while (m_fd < 0 && errno == EINTR);
        if (m_fd >= 0)
            return true;
        if (errno != EEXIST || n >= 1000) {
            const int e = errno;
            m_temp.clear();
            return Fail(e);
        }
    }
}

bool FileReplace::Writer::Write(const void* data, std::size_t size) { return WriteAt(m_end, data, size); }

bool FileReplace::Writer::WriteAt(uint64_t position, const void* data, std::size_t size)
{
    if (m_fd < 0)
        return Fail(EBADF);
    if (m_direct && position == m_end) {
        // A pipe takes no position: what follows is appended.
        if (!PutAt(m_fd, kAppend, static_cast<const char*>(data), size))
            return Fail(errno);
        m_end += size;
        return true;
    }
    if (m_direct && position < m_end) {
        // A pipe cannot take back what it was given (a header filled in at
        // the end): it keeps the first bytes; a device takes the rewrite.
        if (!PutAt(m_fd, position, static_cast<const char*>(data), size) && errno != ESPIPE)
            return Fail(errno);
        return true;
    }
    if (!PutAt(m_fd, position, static_cast<const char*>(data), size))
        return Fail(errno);
    if (position + size > m_end)
        m_end = position + size;
    return true;
}

bool FileReplace::Writer::Commit()
{
    if (m_fd < 0)
        return Fail(EBADF);
    const int fd = m_fd;
    m_fd = -1;
    bool ok = ::close(fd) == 0 || Fail(errno);
    if (m_direct)
        return ok;
    ok = ok && (std::rename(m_temp.c_str(), m_path.c_str()) == 0 || Fail(errno));
    if (!ok) {
        ::unlink(m_temp.c_str());
        m_temp.clear();
        return false;
    }
    m_temp.clear();
    return true;
}

void FileReplace::Writer::Abandon()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temp.empty()) {
        ::unlink(m_temp.c_str());
        m_temp.clear();
    }
}

void FileReplace::RemoveOpenTemporaries()
{
    // A Writer's temporary file is ".NAME.tavu-PID-N" (Open); the open files
    // of the process, with the paths they were opened by, are the links of
    // /proc/self/fd.
    const std::string mark = ".tavu-" + std::to_string(::getpid()) + "-";
    DIR* fds = ::opendir("/proc/self/fd");
    if (fds == nullptr)
        return;
    std::vector<std::string> found;
    while (const dirent* e = ::readdir(fds)) {
        if (e->d_name[0] == '.')
            continue;
        char target[4096];
        const ssize_t n = ::readlinkat(::dirfd(fds), e->d_name, target, sizeof target - 1);
        if (n <= 0)
            continue;
        const std::string path(target, static_cast<std::size_t>(n));
        const std::size_t slash = path.find_last_of('/');
        const std::size_t at = path.rfind(mark);
        if (slash == std::string::npos || path.size() < slash + 2 || path[slash + 1] != '.' ||
            at == std::string::npos || at < slash + 2)
            continue;
        const std::string count = path.substr(at + mark.size());
        if (!count.empty() && count.find_first_not_of("0123456789") == std::string::npos)
            found.push_back(path);
    }
    ::closedir(fds);
    for (const std::string& path : found)
        ::unlink(path.c_str());
}

bool FileReplace::PutInPlace(const std::vector<std::pair<std::string, std::string>>& moves, std::string* error)
{
    auto fail = [&](const std::string& path, int e) {
        if (error != nullptr)
            *error = path + ": " + std::strerror(e);
        return false;
    };
    // A folder in a file's place would be swapped away with the staged
    // files: refused before anything moves.
    std::vector<bool> existed(moves.size());
    for (std::size_t i = 0; i < moves.size(); ++i) {
        struct stat st {};
        if (::lstat(moves[i].second.c_str(), &st) == 0) {
            if (S_ISDIR(st.st_mode))
                return fail(moves[i].second, EISDIR);
            existed[i] = true;
        } else if (errno != ENOENT) {
            return fail(moves[i].second, errno);
        }
    }
    std::size_t done = 0;
    for (; done < moves.size(); ++done) {
        const auto& [staged, target] = moves[done];
        const bool moved = existed[done] ? Swap(staged, target) : std::rename(staged.c_str(), target.c_str()) == 0;
        if (!moved)
            break;
    }
    if (done == moves.size())
        return true;
    const int e = errno;
    const std::string failed = moves[done].second;
    // Back as it was, the last move first.
    while (done-- > 0) {
        const auto& [staged, target] = moves[done];
        if (existed[done])
            Swap(staged, target);
        else
            std::rename(target.c_str(), staged.c_str());
    }
    return fail(failed, e);
}

}  // namespace plat
