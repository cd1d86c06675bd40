/*
 * A watcher thread sleeps on a condition variable until the destructor sets done_ or the bound
 * passes, when it writes the message and ends the process; one mutex guards both done_ and the
 * message.
 */
#include "platform/start_time_limit.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace platform {

CStartTimeLimit::CStartTimeLimit(std::chrono::milliseconds bound, const std::string& message)
    : message_(message), out_(fcntl(2, F_DUPFD_CLOEXEC, 3)) {
    watch_ = std::thread([this, bound] {
        std::unique_lock<std::mutex> hold(lock_);
        if (over_.wait_for(hold, bound, [this] { return done_; })) return;
        // The thread that waits is blocked in the system's calls and cannot be woken: the process
        // ends from here.
        std::fflush(stderr);
        const int out = out_ >= 0 ? out_ : 2;
        // A write may take only part of the text, so each pass resumes at the first unsent byte.
        for (size_t at = 0; at < message_.size();) {
            const ssize_t n = write(out, message_.data() + at, message_.size() - at);
            if (n <= 0) break;
            at += size_t(n);
        }
        std::_Exit(1);
    });
}

CStartTimeLimit::~CStartTimeLimit() {
    {
        const std::lock_guard<std::mutex> hold(lock_);
        // Set under the lock: otherwise the watcher could miss the notify between its test and its
        // sleep, and the join would last until the bound.
        done_ = true;
    }
    over_.notify_all();
    watch_.join();
    if (out_ >= 0) close(out_);
}

void CStartTimeLimit::SetMessage(const std::string& message) {
    const std::lock_guard<std::mutex> hold(lock_);
    message_ = message;
}

}  // namespace platform
