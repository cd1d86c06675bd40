#include "platform/start_time_limit.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

CStartTimeLimit::CStartTimeLimit(std::chrono::milliseconds bound, const std::string& message) : message_(message) {
    watch_ = std::thread([this, bound] {
        std::unique_lock<std::mutex> hold(lock_);
        if (over_.wait_for(hold, bound, [this] { return done_; })) return;
        // The thread that waits is blocked in the system's calls and cannot be woken: the process
        // ends from here.
        std::fputs(message_.c_str(), stderr);
        std::fflush(stderr);
        std::_Exit(1);
    });
}

CStartTimeLimit::~CStartTimeLimit() {
    {
        const std::lock_guard<std::mutex> hold(lock_);
        done_ = true;
    }
    over_.notify_all();
    watch_.join();
}

void CStartTimeLimit::SetMessage(const std::string& message) {
    const std::lock_guard<std::mutex> hold(lock_);
    message_ = message;
}

}  // namespace platform
