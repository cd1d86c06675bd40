// Runs a piece of work in a child process and tells how far the child's resident memory rose while
// it ran: its high-water mark less its resident size before the work. A reader that decodes a
// hostile picture before refusing it gives the same answer as one that refuses it from its header;
// only its memory tells them apart. Header-only, for tests and benchmarks.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace tavu {

struct TChildRun {
    // The child ran the work to its end and reported.
    bool ran = false;
    // What the work answered.
    bool result = false;
    // Megabytes the child's resident memory rose above where it started.
    double peakGrowthMb = 0;
};

// Resident kilobytes of this process: now ("VmRSS") or at most ("VmHWM").
inline long ResidentKilobytes(const char* key) {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    long kb = -1;
    const size_t n = std::strlen(key);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, key, n) == 0 && line[n] == ':') kb = std::atol(line + n + 1);
    std::fclose(f);
    return kb;
}

// How long the parent waits for a child's report before it counts the child as stuck.
constexpr int kChildReportMs = 120'000;

// One child: the work run in it, its report read within the wait. False when the child did not
// report in time (it is ended then).
inline bool RunChildOnce(const std::function<bool()>& work, TChildRun* run) {
    int fds[2];
    if (pipe(fds) != 0) return true;
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return true;
    }
    if (pid == 0) {
        close(fds[0]);
        const long before = ResidentKilobytes("VmRSS");
        const bool result = work();
        const long peak = ResidentKilobytes("VmHWM");
        const long report[2] = {result ? 1 : 0, peak - before};
        const bool sent = write(fds[1], report, sizeof report) == ssize_t(sizeof report);
        _exit(sent ? 0 : 1);
    }
    close(fds[1]);
    pollfd ready{fds[0], POLLIN, 0};
    if (poll(&ready, 1, kChildReportMs) <= 0) {
        close(fds[0]);
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return false;
    }
    long report[2] = {0, 0};
    const bool got = read(fds[0], report, sizeof report) == ssize_t(sizeof report);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    run->ran = got && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run->result = report[0] != 0;
    run->peakGrowthMb = double(report[1]) / 1024.0;
    return true;
}

// The child is a fork of a process whose other threads may hold a lock of the sanitizer's
// allocator at that moment (a worker still giving back its blocks after its last item), which
// the child, with only the forking thread, then waits for forever. A child that does not report
// is ended and the work run again in a new one: the thread has long let the lock go by then.
inline TChildRun RunInChildMeasured(const std::function<bool()>& work) {
    TChildRun run;
    for (int tries = 0; tries < 3; ++tries)
        if (RunChildOnce(work, &run)) break;
    return run;
}

}  // namespace tavu
