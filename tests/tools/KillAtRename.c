// Preloaded into the game by the killed-save test (LD_PRELOAD): the process dies by SIGKILL
// right after its N-th rename onto a file named save.json (SPLASHDASH_KILL_AT_RENAME=N), or
// right before it (-N), the two moments a kill can land around a save.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

int rename(const char* from, const char* to) {
    static int (*real)(const char*, const char*);
    static int count;
    // Copied through memcpy: ISO C has no cast from an object pointer to a function pointer.
    if (!real) {
        void* symbol = dlsym(RTLD_NEXT, "rename");
        memcpy(&real, &symbol, sizeof real);
    }
    const char* at = getenv("SPLASHDASH_KILL_AT_RENAME");
    const int target = at ? atoi(at) : 0;
    const size_t n = strlen(to);
    const int saving = n >= 10 && strcmp(to + n - 10, "/save.json") == 0;
    if (saving) ++count;
    if (saving && target < 0 && count == -target) kill(getpid(), SIGKILL);
    int result = real(from, to);
    if (saving && target > 0 && count == target) kill(getpid(), SIGKILL);
    return result;
}
