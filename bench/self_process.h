// The benchmark program started again as a child with one argument, for a side of a benchmark that
// must run in a fresh process of its own: what it prints is its answer.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace tavu::bench {

// What the child printed on its standard output; empty when it could not run or did not end well.
// With addressLimit, the child starts with its address space limited to that many bytes, as under
// `ulimit -v`.
inline std::string RunSelfWith(const std::string& argument, int64_t addressLimit = 0) {
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return {};
    self[n] = 0;
    int fds[2];
    if (pipe(fds) != 0) return {};
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return {};
    }
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        if (addressLimit > 0) {
            const rlimit limit{rlim_t(addressLimit), rlim_t(addressLimit)};
            if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(126);
        }
        execl(self, self, argument.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string out;
    char buffer[256];
    for (ssize_t got; (got = read(fds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, size_t(got));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    return out;
}

}  // namespace tavu::bench
