// Test helpers: what a piece of work really takes, as the kernel counts it in a memory control group
// (platform/test_memory_group.h): a child process moves into a group made by the test, and the
// group's peak use over the work, beside what it used before, is the work's real peak. Its limit can
// be set from inside, so that the program's memory room (platform/memory_room.h) is what a test
// wants it to be.
//
// Under AddressSanitizer the child must start with the sanitizer's own additions left out, or the
// figure would not be what the program takes: freed blocks kept in quarantine, the shadow written
// for every heap block at its allocation and its release, the bytes a new block is filled with, the
// call stacks kept for every block.
// CMeasuredChildOptions gives a death-test child (which starts the program again, reading
// ASAN_OPTIONS) those settings. The shadow itself cannot be left out: every block the program's
// instrumented code touches, on the heap or mapped straight from the system (the tiles' large
// blocks), has its shadow, an eighth of its size, mapped as it is checked, and given back with the
// block. So while the work runs, the group's use is followed, and the shadow the sanitizer held when
// the use was at its most is taken out of the peak; so is the file cache the group was charged
// meanwhile (a file read again after the system dropped it from its cache), which is not memory
// the program holds. Header-only, for tests.
#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include "platform/test_memory_group.h"
#include "platform/test_memory_peak.h"
#include "platform/test_sanitizer_shadow.h"

namespace platform::test {

// True when the test program is built with AddressSanitizer.
constexpr bool kAddressSanitizer = CSanitizerShadowWatch::kCounts;

// While one lives, a child the test starts again from the program (a death test in the
// "threadsafe" style) runs with the sanitizer's options added to those the test runs with.
class CChildSanitizerOptions {
public:
    explicit CChildSanitizerOptions(const std::string& added) {
        const char* old = std::getenv("ASAN_OPTIONS");
        had_ = old != nullptr;
        saved_ = had_ ? old : "";
        setenv("ASAN_OPTIONS", (saved_ + (had_ ? ":" : "") + added).c_str(), 1);
    }
    ~CChildSanitizerOptions() {
        if (had_) setenv("ASAN_OPTIONS", saved_.c_str(), 1);
        else unsetenv("ASAN_OPTIONS");
    }
    CChildSanitizerOptions(const CChildSanitizerOptions&) = delete;
    CChildSanitizerOptions& operator=(const CChildSanitizerOptions&) = delete;

private:
    bool had_ = false;
    std::string saved_;
};

// Freed blocks given back to the heap at once, as in the normal build.
inline constexpr const char* kNoQuarantine = "quarantine_size_mb=0:thread_local_quarantine_size_kb=0";
// A small quarantine, so that what the program gives back is given back.
inline constexpr const char* kSmallQuarantine = "quarantine_size_mb=8:thread_local_quarantine_size_kb=64";

// The same with the sanitizer's quarantine, heap poisoning and fill off.
class CMeasuredChildOptions : public CChildSanitizerOptions {
public:
    CMeasuredChildOptions()
        : CChildSanitizerOptions(std::string(kNoQuarantine) +
                                 ":poison_heap=0:max_malloc_fill_size=0:malloc_context_size=0") {}
};

// The resident bytes of the sanitizer's shadow in this process (0 without the sanitizer): the
// mappings between the low and the high end of the shadow of x86-64.
inline int64_t SanitizerShadowBytes() {
    if (!kAddressSanitizer) return 0;
    constexpr uint64_t kShadowStart = 0x7fff8000ull, kShadowEnd = 0x10007fff8000ull;
    std::ifstream in("/proc/self/smaps");
    std::string line;
    bool inShadow = false;
    int64_t bytes = 0;
    while (std::getline(in, line)) {
        unsigned long long start = 0, end = 0;
        char dash = 0;
        std::istringstream head(line);
        if (head >> std::hex >> start >> dash >> end && dash == '-' && line.find(':') > line.find(' ')) {
            inShadow = start >= kShadowStart && end <= kShadowEnd;
            continue;
        }
        if (inShadow && line.rfind("Rss:", 0) == 0) bytes += std::atoll(line.c_str() + 4) * 1024;
    }
    return bytes;
}

class CGroupPeak {
public:
    // Moves this process, all its threads, into `folder`, a group made by CMemoryGroups.
    explicit CGroupPeak(const std::string& folder) : folder_(folder), meter_(folder) {
        version2_ = !std::ifstream(folder + "/memory.usage_in_bytes").good();
        entered_ = !folder.empty() && CMemoryGroups::Enter(folder);
    }

    bool Entered() const { return entered_; }
    // What the group holds now.
    int64_t Use() const { return meter_.Use(); }

    // The group's limit; false when the system refused it (below what the group holds).
    bool SetLimit(int64_t bytes) { return meter_.SetLimit(bytes); }
    // No limit.
    bool Unlimit() { return meter_.SetLimit(0); }

    ~CGroupPeak() { StopWatch(); }

    // A measurement starts: what the group holds now is its base, and its peak is reset where the
    // system lets it be (version 2 before Linux 6.12 keeps the peak since the group was made, which
    // a child that entered it just before is not misled by as long as its work takes more than it
    // took before).
    void Start() {
        StopWatch();
        // The thread that follows the use starts first: its own stack is not the work's.
        watching_ = true;
        watch_ = std::thread([this] {
            std::unique_lock<std::mutex> hold(lock_);
            while (watching_) {
                hold.unlock();
                Sample();
                hold.lock();
                woken_.wait_for(hold, std::chrono::milliseconds(2));
            }
        });
        std::ofstream(folder_ + (version2_ ? "/memory.peak" : "/memory.max_usage_in_bytes")) << 0;
        const int64_t base = Use(), shadow = SanitizerShadowBytes(), cache = Cache();
        std::lock_guard<std::mutex> hold(sampled_);
        base_ = highest_ = base;
        shadow_ = shadowAtHighest_ = shadow;
        cache_ = cacheAtHighest_ = cache;
    }
    // The most the group held since Start beyond its base, less the shadow the sanitizer held and
    // the file cache the group was charged beyond theirs at Start, at the last moment the use was
    // seen that high.
    int64_t Peak() {
        StopWatch();
        Sample();
        const int64_t peak = Number(version2_ ? "/memory.peak" : "/memory.max_usage_in_bytes");
        std::lock_guard<std::mutex> hold(sampled_);
        return peak - base_ - std::max<int64_t>(shadowAtHighest_ - shadow_, 0) -
               std::max<int64_t>(cacheAtHighest_ - cache_, 0);
    }

private:
    // The use now, and the shadow and the cache with it when the use is as high as it has been. They
    // are read before the use they go with: reading the shadow takes milliseconds, in which a fast
    // reader grows its picture by megabytes, and a shadow read after the use would take out of the
    // peak the shadow of memory the use did not yet hold. Read before, they are at most what the
    // use held, so that the peak errs high, never low.
    void Sample() {
        if (Highest() > Use()) return;
        const int64_t cache = Cache(), shadow = SanitizerShadowBytes();
        const int64_t use = Use();
        std::lock_guard<std::mutex> hold(sampled_);
        if (use < highest_) return;
        highest_ = use;
        cacheAtHighest_ = cache;
        shadowAtHighest_ = shadow;
    }
    int64_t Highest() {
        std::lock_guard<std::mutex> hold(sampled_);
        return highest_;
    }
    // The group's file cache.
    int64_t Cache() const {
        std::ifstream in(folder_ + "/memory.stat");
        std::string name;
        long long value = 0;
        const char* field = version2_ ? "file" : "cache";
        while (in >> name >> value)
            if (name == field) return int64_t(value);
        return 0;
    }
    void StopWatch() {
        if (!watch_.joinable()) return;
        {
            std::lock_guard<std::mutex> hold(lock_);
            watching_ = false;
        }
        woken_.notify_all();
        watch_.join();
    }

    int64_t Number(const char* file) const {
        std::ifstream in(folder_ + file);
        long long n = -1;
        in >> n;
        return in ? int64_t(n) : -1;
    }

    std::string folder_;
    CGroupMeter meter_;
    bool version2_ = false;
    bool entered_ = false;
    int64_t base_ = 0;
    int64_t shadow_ = 0;
    int64_t highest_ = 0;
    int64_t shadowAtHighest_ = 0;
    int64_t cache_ = 0;
    int64_t cacheAtHighest_ = 0;
    std::thread watch_;
    std::mutex lock_, sampled_;
    std::condition_variable woken_;
    bool watching_ = false;
};

}  // namespace platform::test
