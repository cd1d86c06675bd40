// Test helpers: a piece of a test run in a child process with a mount namespace of its own, in
// which it may mount a small tmpfs and fill it (a full disk) or remount it read-only. The failures
// are then real for the superuser too, who writes past permission bits. An ordinary user gets the
// namespace through a user namespace. Header-only, for tests.
#pragma once

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <string>

namespace tavu::testtools {

namespace mount_detail {

// The child's exit code when no namespace can be made.
constexpr int kNoNamespace = 3;

inline bool WriteProcFile(const char* path, const std::string& text) {
    const int fd = open(path, O_WRONLY);
    if (fd < 0) return false;
    const bool ok = write(fd, text.data(), text.size()) == ssize_t(text.size());
    close(fd);
    return ok;
}

inline bool EnterMountNamespace() {
    if (unshare(CLONE_NEWNS) != 0) {
        const uid_t uid = geteuid();
        const gid_t gid = getegid();
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
        WriteProcFile("/proc/self/setgroups", "deny");
        if (!WriteProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !WriteProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return false;
    }
    // What is mounted here stays here.
    return mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

}  // namespace mount_detail

// Runs body in a forked child inside a mount namespace of its own and answers the text it
// returned; nothing when this machine gives no namespace (a container without the right), so that
// the test falls back to a failure simulated at the file boundary. A child that dies answers
// "child died", which no test expects.
inline std::optional<std::string> RunInMountNamespace(const std::function<std::string()>& body) {
    int fds[2];
    if (pipe(fds) != 0) return std::nullopt;
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return std::nullopt;
    }
    if (child == 0) {
        close(fds[0]);
        if (!mount_detail::EnterMountNamespace()) _exit(mount_detail::kNoNamespace);
        const std::string out = body();
        size_t done = 0;
        while (done < out.size()) {
            const ssize_t n = write(fds[1], out.data() + done, out.size() - done);
            if (n <= 0) break;
            done += size_t(n);
        }
        _exit(0);
    }
    close(fds[1]);
    std::string out;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0) out.append(buffer, size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == mount_detail::kNoNamespace) return std::nullopt;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::string("child died");
    return out;
}

// In the child: a tmpfs of that many KiB over the folder (which must exist).
inline bool MountSmallDisk(const std::string& folder, int kib) {
    return mount("tmpfs", folder.c_str(), "tmpfs", 0, ("size=" + std::to_string(kib) + "k").c_str()) == 0;
}

inline bool RemountReadOnly(const std::string& folder) {
    return mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

inline bool Unmount(const std::string& folder) { return umount2(folder.c_str(), MNT_DETACH) == 0; }

// Fills the disk of the folder with one file, written until no byte more fits.
inline void FillDisk(const std::string& folder) {
    const int fd = open((folder + "/.filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return;
    const std::string block(4096, 'f');
    while (write(fd, block.data(), block.size()) > 0) {
    }
    while (write(fd, block.data(), 1) > 0) {
    }
    close(fd);
}

}  // namespace tavu::testtools
