// X display numbers as the tests that start X servers, or start the program on a display that does
// not answer, find them on a machine that others share: a display is held when an X server's lock
// file names a running process or a client can connect to its socket, and any program may hold one.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace free_display {

inline std::string LockPath(int n) {
    return "/tmp/.X" + std::to_string(n) + "-lock";
}

// Whether a client can connect to the socket: the file system's path, or Linux's abstract name
// (its first byte zero), where an X server listens too.
inline bool SocketAnswers(const std::string& path, bool abstract) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const size_t at = abstract ? 1 : 0;
    if (path.size() + at >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path + at, path.c_str(), path.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + at + path.size());
    const bool answers = connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
    close(fd);
    return answers;
}

// Whether an X server, or another program, holds the display: a lock file that names a running
// process, or a socket that takes connections.
inline bool DisplayHeld(int n) {
    if (FILE* lock = std::fopen(LockPath(n).c_str(), "r")) {
        long pid = 0;
        const bool named = std::fscanf(lock, "%ld", &pid) == 1;
        std::fclose(lock);
        // A lock that cannot be read is someone's as well.
        if (!named || pid <= 0 || kill(pid_t(pid), 0) == 0 || errno == EPERM) return true;
    }
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
    return SocketAnswers(socket, false) || SocketAnswers(socket, true);
}

// A display that no server holds, kept so for the life of the object: its lock file names this
// process, which keeps X servers off it, and nothing listens on it, so a client's connection to it
// fails. Name() is empty when no display could be found.
class TUnansweredDisplay {
public:
    explicit TUnansweredDisplay(int first = 180) {
        for (int n = first; n < first + 1000 && name_.empty(); ++n) {
            if (DisplayHeld(n)) continue;
            // The lock is made only where none is, so that a server starting at this moment keeps
            // the display it takes.
            const int fd = open(LockPath(n).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0444);
            if (fd < 0) continue;
            char pid[16];
            const int length = std::snprintf(pid, sizeof pid, "%10ld\n", long(getpid()));
            const bool written = write(fd, pid, size_t(length)) == length;
            close(fd);
            // A server that listens without a lock of its own may still be there.
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
            if (!written || SocketAnswers(socket, false) || SocketAnswers(socket, true)) {
                unlink(LockPath(n).c_str());
                continue;
            }
            number_ = n;
            name_ = ":" + std::to_string(n);
        }
    }
    ~TUnansweredDisplay() {
        if (number_ >= 0) unlink(LockPath(number_).c_str());
    }
    TUnansweredDisplay(const TUnansweredDisplay&) = delete;
    TUnansweredDisplay& operator=(const TUnansweredDisplay&) = delete;

    const std::string& Name() const { return name_; }

private:
    int number_ = -1;
    std::string name_;
};

}  // namespace free_display
