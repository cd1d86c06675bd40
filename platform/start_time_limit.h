// A bound on how long the start waits for its display server. A server that takes the connection
// and then never answers (a compositor or an X server that is stopped, a socket nobody reads) would
// hold the program's probe of the display, or the toolkit's first round trip, for good, with nothing
// said; past the bound the start ends with the message given and status 1.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace platform {

class CStartTimeLimit {
public:
    CStartTimeLimit(std::chrono::milliseconds bound, const std::string& message);
    // The start went on in time: the limit no longer holds.
    ~CStartTimeLimit();
    CStartTimeLimit(const CStartTimeLimit&) = delete;
    CStartTimeLimit& operator=(const CStartTimeLimit&) = delete;

    // What the start says should the bound pass from here on (as it learns what it is starting).
    void SetMessage(const std::string& message);

private:
    std::mutex lock_;
    std::condition_variable over_;
    bool done_ = false;
    std::string message_;
    // The standard error as the limit began, so that its message is seen even while the start
    // catches what a library writes there.
    int out_ = -1;
    std::thread watch_;
};

}  // namespace platform
