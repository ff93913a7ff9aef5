/* Crash simulation for tests: preloaded into a program, it lets the first
 * N positional writes through (N from WRITE_CUTOFF_AFTER) and ends the
 * process at once, without any clean-up, at the next one, as a kill or a
 * power cut would between two writes. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdlib.h>
#include <sys/types.h>
#include <unistd.h>

static long s_limit = -1;
static long s_count = 0;

static void Count(void)
{
    if (s_limit < 0) {
        const char* e = getenv("WRITE_CUTOFF_AFTER");
        s_limit = e != NULL ? atol(e) : 0x7FFFFFFFL;
    }
    if (++s_count > s_limit)
        _exit(137);
}

ssize_t pwrite(int fd, const void* buf, size_t n, off_t off)
{
    static ssize_t (*real)(int, const void*, size_t, off_t);
    if (real == NULL)
        real = (ssize_t(*)(int, const void*, size_t, off_t))dlsym(RTLD_NEXT, "pwrite");
    Count();
    return real(fd, buf, n, off);
}

ssize_t pwrite64(int fd, const void* buf, size_t n, off_t off)
{
    static ssize_t (*real)(int, const void*, size_t, off_t);
    if (real == NULL)
        real = (ssize_t(*)(int, const void*, size_t, off_t))dlsym(RTLD_NEXT, "pwrite64");
    Count();
    return real(fd, buf, n, off);
}
