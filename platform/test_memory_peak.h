// Test helpers: what a real memory control group (platform/test_memory_group.h) uses, at most over a
// piece of work, and its limit moved while the work runs, as the kernel counts and enforces them.
// Version 1 keeps the peak in memory.max_usage_in_bytes, which a write resets to the use of the
// moment. Version 2 keeps it in memory.peak; kernels from 6.12 reset it for the file that was
// written to, older ones never, and there the use is sampled from a thread instead (a peak shorter
// than a sample can then pass unseen). Header-only, for tests.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <utility>

#include "platform/control_group.h"

namespace platform::test {

// The kernel charges a memory group in steps of 64 pages, taken ahead for each processor: the
// group's count of its use may run ahead of it by a step for each processor its threads ran on.
inline constexpr int64_t kGroupChargeStep = 256 << 10;

class CGroupMeter {
public:
    // `folder` is a memory group of either version.
    explicit CGroupMeter(std::string folder)
        : folder_(std::move(folder)), version2_(access((folder_ + "/memory.current").c_str(), F_OK) == 0) {}
    ~CGroupMeter() {
        StopSampling();
        if (peakFile_ >= 0) close(peakFile_);
    }
    CGroupMeter(const CGroupMeter&) = delete;
    CGroupMeter& operator=(const CGroupMeter&) = delete;

    const std::string& Folder() const { return folder_; }

    // What the group uses now; -1 when it cannot be read.
    int64_t Use() const { return FileNumber(folder_ + (version2_ ? "/memory.current" : "/memory.usage_in_bytes")); }

    // The peak counts from now.
    void StartPeak() {
        StopSampling();
        if (!version2_) {
            WriteText("/memory.max_usage_in_bytes", "0");
            return;
        }
        if (peakFile_ < 0) peakFile_ = open((folder_ + "/memory.peak").c_str(), O_RDWR | O_CLOEXEC);
        if (peakFile_ >= 0 && write(peakFile_, "reset\n", 6) == 6) return;
        // Sampled: the peak of the samples, the use of the moment the first.
        sampled_ = Use();
        sampling_ = true;
        sampler_ = std::thread([this] {
            while (sampling_.load()) {
                const int64_t use = Use();
                for (int64_t peak = sampled_.load(); use > peak && !sampled_.compare_exchange_weak(peak, use);) {
                }
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
    }

    // The most the group used since StartPeak; -1 when it cannot be read.
    int64_t Peak() {
        if (!version2_) return FileNumber(folder_ + "/memory.max_usage_in_bytes");
        if (sampler_.joinable()) {
            const int64_t use = Use();
            StopSampling();
            return std::max<int64_t>(sampled_.load(), use);
        }
        char text[32] = {};
        if (peakFile_ < 0 || pread(peakFile_, text, sizeof text - 1, 0) <= 0) return -1;
        return std::strtoll(text, nullptr, 10);
    }

    // The limit of the group in bytes; 0 lifts it. False when the kernel refuses it (version 1
    // refuses a limit below what the group uses).
    bool SetLimit(int64_t bytes) {
        if (version2_) return WriteText("/memory.max", bytes > 0 ? std::to_string(bytes) : "max");
        return WriteText("/memory.limit_in_bytes", bytes > 0 ? std::to_string(bytes) : "-1");
    }

    // The times the kernel ended a process of the group for memory, and the times the group's use
    // reached its limit (where the kernel had to take pages back or fail a charge).
    int64_t Kills() const { return Count(version2_ ? "/memory.events" : "/memory.oom_control", "oom_kill"); }
    int64_t LimitReached() const {
        return version2_ ? Count("/memory.events", "max") : FileNumber(folder_ + "/memory.failcnt");
    }

private:
    bool WriteText(const char* file, const std::string& text) const {
        const int fd = open((folder_ + file).c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0) return false;
        const bool written = write(fd, text.data(), text.size()) == ssize_t(text.size());
        close(fd);
        return written;
    }

    // The number after "key " at the start of a line of a group's file; 0 when absent.
    int64_t Count(const char* file, const char* key) const {
        char text[1024] = {};
        const int fd = open((folder_ + file).c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return 0;
        const ssize_t got = read(fd, text, sizeof text - 1);
        close(fd);
        const size_t n = std::strlen(key);
        for (const char* line = text; got > 0 && *line;) {
            if (std::strncmp(line, key, n) == 0 && line[n] == ' ') return std::strtoll(line + n + 1, nullptr, 10);
            const char* next = std::strchr(line, '\n');
            if (!next) break;
            line = next + 1;
        }
        return 0;
    }

    void StopSampling() {
        sampling_ = false;
        if (sampler_.joinable()) sampler_.join();
    }

    std::string folder_;
    bool version2_;
    int peakFile_ = -1;
    std::atomic<bool> sampling_{false};
    std::atomic<int64_t> sampled_{0};
    std::thread sampler_;
};

}  // namespace platform::test
