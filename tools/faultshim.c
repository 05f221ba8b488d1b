/* Makes the k-th call of write, fsync or rename on a regular file fail, for tools/writefault.sh.
 *   ORVELLE_FAULT=write:3   the third write to a regular file fails with ENOSPC
 *   ORVELLE_FAULT=fsync:1   the first fsync fails with EIO
 *   ORVELLE_FAULT=rename:2  the second rename fails with EIO
 * Built with: cc -shared -fPIC -O2 -o faultshim.so faultshim.c -ldl */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static atomic_long calls;

static long wanted(const char *call) {
    const char *fault = getenv("ORVELLE_FAULT");
    size_t length = strlen(call);
    if (!fault || strncmp(fault, call, length) != 0 || fault[length] != ':')
        return 0;
    return atol(fault + length + 1);
}

static int regular(int fd) {
    struct stat status;
    return fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

/* True for the one call that is to fail. */
static int strike(const char *call) {
    long k = wanted(call);
    return k > 0 && atomic_fetch_add(&calls, 1) + 1 == k;
}

ssize_t write(int fd, const void *data, size_t size) {
    static ssize_t (*real)(int, const void *, size_t);
    if (!real)
        real = dlsym(RTLD_NEXT, "write");
    if (regular(fd) && strike("write")) {
        /* Half the data goes down first, as on a disk that fills up. */
        if (size > 1)
            real(fd, data, size / 2);
        errno = ENOSPC;
        return -1;
    }
    return real(fd, data, size);
}

int fsync(int fd) {
    static int (*real)(int);
    if (!real)
        real = dlsym(RTLD_NEXT, "fsync");
    if (regular(fd) && strike("fsync")) {
        errno = EIO;
        return -1;
    }
    return real(fd);
}

int rename(const char *from, const char *to) {
    static int (*real)(const char *, const char *);
    if (!real)
        real = dlsym(RTLD_NEXT, "rename");
    if (strike("rename")) {
        errno = EIO;
        return -1;
    }
    return real(from, to);
}
