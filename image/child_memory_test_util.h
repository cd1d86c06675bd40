// Runs a piece of work in a child process and tells how far the child's resident memory rose while
// it ran: its high-water mark less its resident size before the work. A reader that decodes a
// hostile picture before refusing it gives the same answer as one that refuses it from its header;
// only its memory tells them apart. Header-only, for tests and benchmarks.
#pragma once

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

inline TChildRun RunInChildMeasured(const std::function<bool()>& work) {
    TChildRun run;
    int fds[2];
    if (pipe(fds) != 0) return run;
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return run;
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
    long report[2] = {0, 0};
    const bool got = read(fds[0], report, sizeof report) == ssize_t(sizeof report);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    run.ran = got && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.result = report[0] != 0;
    run.peakGrowthMb = double(report[1]) / 1024.0;
    return run;
}

}  // namespace tavu
