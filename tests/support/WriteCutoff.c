/* Write and read faults for tests: preloaded into a program, it lets the
 * first N positional writes through (N from WRITE_CUTOFF_AFTER) and then
 * either ends the process at once, without any clean-up, at the next one, as
 * a kill or a power cut would between two writes, or, with
 * WRITE_CUTOFF_ERRNO set (28 for a full disk), makes that write and every
 * later one fail with that error, as a full disk does (with
 * WRITE_CUTOFF_FAILS=K only K writes fail, and the later ones go through,
 * as when space was freed meanwhile).
 *
 * With WRITE_CUTOFF_BYTES=N the writes go through until N bytes are written
 * in all; the write that reaches past them stops inside, at the N-th byte (a
 * short write, as a disk that fills gives; with no byte left it fails at
 * once), and the later writes fail with WRITE_CUTOFF_ERRNO (28 when unset),
 * all of them, or K of them with WRITE_CUTOFF_FAILS=K, as a disk that takes
 * rewrites of what it holds again.
 *
 * With WRITE_CUTOFF_LOG set to a path, every positional write appends the
 * bytes it asked to write, one count a line, to that file.
 *
 * With READ_CUTOFF_FILE set to a path, the first READ_CUTOFF_AFTER
 * positional reads of that file go through and every later one fails with
 * EIO, as a failing disk does. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

static long s_limit = -1;
static long s_count = 0;
static int s_errno = 0;
static long s_fails = -1;       /* writes that fail; -1: all */
static long long s_budget = -1; /* bytes; -1: no budget */
static long long s_written = 0;
static long s_failed = 0; /* writes failed once the budget was spent */
static int s_log = -1;

static void Init(void)
{
    if (s_limit >= 0)
        return;
    const char* e = getenv("WRITE_CUTOFF_AFTER");
    const char* f = getenv("WRITE_CUTOFF_ERRNO");
    const char* k = getenv("WRITE_CUTOFF_FAILS");
    const char* b = getenv("WRITE_CUTOFF_BYTES");
    const char* l = getenv("WRITE_CUTOFF_LOG");
    s_limit = e != NULL ? atol(e) : 0x7FFFFFFFL;
    s_errno = f != NULL ? atoi(f) : 0;
    s_fails = k != NULL ? atol(k) : -1;
    s_budget = b != NULL ? atoll(b) : -1;
    if (l != NULL)
        s_log = open(l, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
}

/* Nonzero when this write is to fail. */
static int Count(void)
{
    Init();
    if (++s_count <= s_limit)
        return 0;
    if (s_errno != 0 && s_fails >= 0 && s_count > s_limit + s_fails)
        return 0;
    if (s_errno == 0)
        _exit(137);
    errno = s_errno;
    return 1;
}

/* How many of n bytes this write puts: n, fewer (it stops short), or -1
 * (it fails). */
static long long Allow(size_t n)
{
    if (s_budget < 0)
        return (long long)n;
    long long left = s_budget - s_written;
    if (left > 0) {
        long long put = (long long)n < left ? (long long)n : left;
        s_written += put;
        return put;
    }
    if (s_fails >= 0 && s_failed >= s_fails)
        return (long long)n;
    ++s_failed;
    errno = s_errno != 0 ? s_errno : ENOSPC;
    return -1;
}

static void Log(size_t n)
{
    if (s_log < 0)
        return;
    char line[32];
    int len = snprintf(line, sizeof line, "%zu\n", n);
    if (len > 0 && write(s_log, line, (size_t)len) < 0)
        s_log = -1;
}

ssize_t pwrite(int fd, const void* buf, size_t n, off_t off)
{
    static ssize_t (*real)(int, const void*, size_t, off_t);
    if (real == NULL)
        real = (ssize_t(*)(int, const void*, size_t, off_t))dlsym(RTLD_NEXT, "pwrite");
    if (Count())
        return -1;
    Log(n);
    long long put = Allow(n);
    if (put < 0)
        return -1;
    return real(fd, buf, (size_t)put, off);
}

ssize_t pwrite64(int fd, const void* buf, size_t n, off_t off)
{
    static ssize_t (*real)(int, const void*, size_t, off_t);
    if (real == NULL)
        real = (ssize_t(*)(int, const void*, size_t, off_t))dlsym(RTLD_NEXT, "pwrite64");
    if (Count())
        return -1;
    Log(n);
    long long put = Allow(n);
    if (put < 0)
        return -1;
    return real(fd, buf, (size_t)put, off);
}

static long s_readLimit = -1;
static long s_readCount = 0;

/* Nonzero when this read of fd is to fail. */
static int CountRead(int fd)
{
    const char* file = getenv("READ_CUTOFF_FILE");
    if (file == NULL)
        return 0;
    if (s_readLimit < 0) {
        const char* e = getenv("READ_CUTOFF_AFTER");
        s_readLimit = e != NULL ? atol(e) : 0x7FFFFFFFL;
    }
    char link[64], target[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t n = readlink(link, target, sizeof target - 1);
    if (n <= 0)
        return 0;
    target[n] = '\0';
    if (strcmp(target, file) != 0)
        return 0;
    if (++s_readCount <= s_readLimit)
        return 0;
    errno = EIO;
    return 1;
}

ssize_t pread(int fd, void* buf, size_t n, off_t off)
{
    static ssize_t (*real)(int, void*, size_t, off_t);
    if (real == NULL)
        real = (ssize_t(*)(int, void*, size_t, off_t))dlsym(RTLD_NEXT, "pread");
    if (CountRead(fd))
        return -1;
    return real(fd, buf, n, off);
}

ssize_t pread64(int fd, void* buf, size_t n, off_t off)
{
    static ssize_t (*real)(int, void*, size_t, off_t);
    if (real == NULL)
        real = (ssize_t(*)(int, void*, size_t, off_t))dlsym(RTLD_NEXT, "pread64");
    if (CountRead(fd))
        return -1;
    return real(fd, buf, n, off);
}
