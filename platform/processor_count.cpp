/*
 * Takes the processor count the affinity allows and lowers it to the smallest CPU quota met on the
 * way up the control groups. Both sources give 0 when they know nothing, and the combination
 * treats that as no limit.
 */
#include "platform/processor_count.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/control_group.h"

namespace platform {

namespace {

// The processors this thread may run on; 0 when the system does not tell.
int32_t AffinityCount() {
    const long configured = sysconf(_SC_NPROCESSORS_CONF);
    // sched_getaffinity fails on a mask smaller than the kernel's, so the set grows with the
    // configured count; 1024 also covers sysconf returning -1.
    const size_t count = size_t(std::max<long>(configured, 1024));
    cpu_set_t* set = CPU_ALLOC(count);
    if (!set) return 0;
    const size_t bytes = CPU_ALLOC_SIZE(count);
    CPU_ZERO_S(bytes, set);
    const int32_t n = sched_getaffinity(0, bytes, set) == 0 ? CPU_COUNT_S(bytes, set) : 0;
    CPU_FREE(set);
    return n;
}

// The smallest quota of the process's group and the groups above it; 0 for none.
int32_t QuotaCount() {
    TControlGroup group;
    if (!FindControlGroup("/", "cpu", &group)) return 0;
    std::string folder = group.folder;
    int32_t least = 0;
    do {
        int32_t granted = 0;
        if (group.version2) {
            std::ifstream in(folder + "/cpu.max");
            std::string text;
            if (std::getline(in, text)) granted = ProcessorsOfQuota(text);
        } else {
            const int64_t quota = FileNumber(folder + "/cpu.cfs_quota_us");
            const int64_t period = FileNumber(folder + "/cpu.cfs_period_us");
            if (quota > 0 && period > 0) granted = ProcessorsOfQuota(std::to_string(quota) + " " + std::to_string(period));
        }
        // A least of 0 means no quota found yet, so it must not enter the minimum.
        if (granted > 0) least = least > 0 ? std::min(least, granted) : granted;
    } while (ParentGroup(group, &folder));
    return least;
}

}  // namespace

int32_t ProcessorsOfQuota(const std::string& quotaAndPeriod) {
    std::istringstream in(quotaAndPeriod);
    long long quota = 0, period = 0;
    if (!(in >> quota >> period) || quota <= 0 || period <= 0) return 0;
    // Adding period - 1 rounds up: (150000 + 99999) / 100000 is 2. The cap keeps the result within
    // int32_t.
    return int32_t(std::min<long long>((quota + period - 1) / period, 1 << 20));
}

int32_t UsableProcessorCount() {
    int32_t count = AffinityCount();
    if (count <= 0) count = int32_t(std::thread::hardware_concurrency());
    const int32_t granted = QuotaCount();
    // When neither affinity nor the thread library gives a count, the quota stands alone.
    if (granted > 0) count = count > 0 ? std::min(count, granted) : granted;
    return std::max(count, 1);
}

}  // namespace platform
