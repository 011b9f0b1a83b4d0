// Preloaded into the designer by the hostile data test (LD_PRELOAD): every write to a file
// whose name holds ".tmp." fails as on a full disk (ENOSPC), so the test sees what a designer
// is told when the disk fills during a save.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

ssize_t write(int fd, const void* buffer, size_t count) {
    static ssize_t (*real)(int, const void*, size_t);
    // Copied through memcpy: ISO C has no cast from an object pointer to a function pointer.
    if (!real) {
        void* symbol = dlsym(RTLD_NEXT, "write");
        memcpy(&real, &symbol, sizeof real);
    }
    char link[64], name[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t n = fd > 2 ? readlink(link, name, sizeof name - 1) : -1;
    if (n > 0) {
        name[n] = '\0';
        if (strstr(name, ".tmp.")) {
            errno = ENOSPC;
            return -1;
        }
    }
    return real(fd, buffer, count);
}
