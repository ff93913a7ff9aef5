/* A signal at a known point of a program's work, for tests: preloaded, it
 * lets the first N file operations through (N from SIGNAL_AFTER_CALLS;
 * positional reads and writes, writes to anything but the standard
 * streams, renames) and raises SIGNAL_NUMBER (default 15, SIGTERM) in the
 * calling thread just before the next one, which then goes on as usual.
 * The program's handler has run by the time that operation starts.
 * With SIGNAL_AT_START set, the signal is raised instead in this library's
 * own start-up code, before the program's main, as a Ctrl-C while the
 * program starts would come. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/types.h>
#include <unistd.h>

static long s_after = -2; /* -2: not read yet; -1: never */
static long s_count = 0;

static void Count(void)
{
    if (s_after == -2) {
        const char* n = getenv("SIGNAL_AFTER_CALLS");
        s_after = n != NULL ? atol(n) : -1;
    }
    if (s_after >= 0 && s_count++ == s_after) {
        const char* sig = getenv("SIGNAL_NUMBER");
        raise(sig != NULL ? atoi(sig) : SIGTERM);
    }
}

__attribute__((constructor)) static void AtStart(void)
{
    if (getenv("SIGNAL_AT_START") != NULL) {
        const char* sig = getenv("SIGNAL_NUMBER");
        raise(sig != NULL ? atoi(sig) : SIGTERM);
    }
}

typedef ssize_t (*ReadAt)(int, void*, size_t, off_t);
typedef ssize_t (*WriteAt)(int, const void*, size_t, off_t);
typedef ssize_t (*Write)(int, const void*, size_t);
typedef int (*Rename)(const char*, const char*);

static void* Real(void** slot, const char* name)
{
    if (*slot == NULL)
        *slot = dlsym(RTLD_NEXT, name);
    return *slot;
}

ssize_t pread(int fd, void* buf, size_t n, off_t off)
{
    static void* real;
    Count();
    return ((ReadAt)Real(&real, "pread"))(fd, buf, n, off);
}

ssize_t pread64(int fd, void* buf, size_t n, off_t off)
{
    static void* real;
    Count();
    return ((ReadAt)Real(&real, "pread64"))(fd, buf, n, off);
}

ssize_t pwrite(int fd, const void* buf, size_t n, off_t off)
{
    static void* real;
    Count();
    return ((WriteAt)Real(&real, "pwrite"))(fd, buf, n, off);
}

ssize_t pwrite64(int fd, const void* buf, size_t n, off_t off)
{
    static void* real;
    Count();
    return ((WriteAt)Real(&real, "pwrite64"))(fd, buf, n, off);
}

ssize_t write(int fd, const void* buf, size_t n)
{
    static void* real;
    if (fd > 2)
        Count();
    return ((Write)Real(&real, "write"))(fd, buf, n);
}

int rename(const char* from, const char* to)
{
    static void* real;
    Count();
    return ((Rename)Real(&real, "rename"))(from, to);
}
