#include "platform/address_space_margin.h"

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QThreadPool>

namespace platform {

namespace {

// What the C library's heap maps for each region of an arena of threads other than the first on
// a 64-bit system (twice the largest block it ever maps on its own).
constexpr int64_t kHeapRegion = int64_t(64) << 20;

// The stack a new thread gets: the size the process started with (its stack limit), unless the
// program set another.
int64_t DefaultStackBytes() {
    size_t bytes = size_t(8) << 20;
    pthread_attr_t attributes;
    if (pthread_getattr_default_np(&attributes) == 0) {
        pthread_attr_getstacksize(&attributes, &bytes);
        pthread_attr_destroy(&attributes);
    }
    return int64_t(bytes);
}

}  // namespace

int64_t AddressSpaceMargin() {
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 0;
    // Each stack with the guard page below it.
    const QThreadPool* pool = QThreadPool::globalInstance();
    const int64_t stack = (pool && pool->stackSize() > 0 ? int64_t(pool->stackSize()) : DefaultStackBytes()) +
                          int64_t(sysconf(_SC_PAGESIZE));
    const int64_t threads = pool ? pool->maxThreadCount() : 0;
    return threads * stack + 2 * kHeapRegion;
}

}  // namespace platform
