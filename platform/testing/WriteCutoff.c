/* Write and read faults for tests: preloaded into a program, it lets the
 * first N positional writes through (N from WRITE_CUTOFF_AFTER) and then
 * either ends the process at once, without any clean-up, at the next one, as
 * a kill or a power cut would between two writes, or, with
 * WRITE_CUTOFF_ERRNO set (28 for a full disk), makes that write and every
 * later one fail with that error, as a full disk does (with
 * WRITE_CUTOFF_FAILS=K only K writes fail, and the later ones go through,
 * as when space was freed meanwhile).
 *
 * With READ_CUTOFF_FILE set to a path, the first READ_CUTOFF_AFTER
 * positional reads of that file go through and every later one fails with
 * EIO, as a failing disk does. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

static long s_limit = -1;
static long s_count = 0;
static int s_errno = 0;
static long s_fails = -1; /* writes that fail; -1: all */

/* Nonzero when this write is to fail. */
static int Count(void)
{
    if (s_limit < 0) {
        const char* e = getenv("WRITE_CUTOFF_AFTER");
        const char* f = getenv("WRITE_CUTOFF_ERRNO");
        const char* k = getenv("WRITE_CUTOFF_FAILS");
        s_limit = e != NULL ? atol(e) : 0x7FFFFFFFL;
        s_errno = f != NULL ? atoi(f) : 0;
        s_fails = k != NULL ? atol(k) : -1;
    }
    if (++s_count <= s_limit)
        return 0;
    if (s_errno != 0 && s_fails >= 0 && s_count > s_limit + s_fails)
        return 0;
    if (s_errno == 0)
        _exit(137);
    errno = s_errno;
    return 1;
}

ssize_t pwrite(int fd, const void* buf, size_t n, off_t off)
{
    static ssize_t (*real)(int, const void*, size_t, off_t);
    if (real == NULL)
        real = (ssize_t(*)(int, const void*, size_t, off_t))dlsym(RTLD_NEXT, "pwrite");
    if (Count())
        return -1;
    return real(fd, buf, n, off);
}

ssize_t pwrite64(int fd, const void* buf, size_t n, off_t off)
{
    static ssize_t (*real)(int, const void*, size_t, off_t);
    if (real == NULL)
        real = (ssize_t(*)(int, const void*, size_t, off_t))dlsym(RTLD_NEXT, "pwrite64");
    if (Count())
        return -1;
    return real(fd, buf, n, off);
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
