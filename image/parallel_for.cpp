#include "image/parallel_for.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/processor_count.h"

namespace tavu {

namespace {

// One job at a time: the pool's threads wait for a new generation, join the job while it is still
// open, take indices from a shared counter until it runs past the end, and report when they leave
// it. The caller takes indices too and then waits only for the threads that joined: on a busy
// machine a thread that has not been woken in time finds the job closed and goes back to sleep,
// rather than the caller waiting for it to be scheduled.
class CWorkerPool {
public:
    ~CWorkerPool() { Resize(1); }

    int32_t Count() const { return count_; }

    void Resize(int32_t count) {
        std::lock_guard<std::mutex> run(runLock_);
        if (count == count_) return;
        StopThreads();
        count_ = count;
        // The generation is read here, not in the new thread: a thread that starts late must still
        // see the first job posted after this point as new.
        const uint64_t seen = generation_;
        for (int32_t i = 1; i < count_; ++i) threads_.emplace_back([this, seen] { Work(seen); });
    }

    void Run(int32_t count, const std::function<void(int32_t)>& body, const std::function<void()>* beside) {
        if (count_ <= 1 || insideJob_ || (count <= 1 && !beside)) {
            if (beside) RunInside(*beside);
            for (int32_t i = 0; i < count; ++i) body(i);
            return;
        }
        std::lock_guard<std::mutex> run(runLock_);
        {
            std::lock_guard<std::mutex> lock(lock_);
            body_ = &body;
            end_ = std::max(count, 0);
            next_.store(0);
            busy_ = 0;
            failure_ = nullptr;
            ++generation_;
        }
        wake_.notify_all();
        std::exception_ptr besideFailure;
        if (beside) {
            try {
                RunInside(*beside);
            } catch (...) {
                besideFailure = std::current_exception();
            }
        }
        Take(body);
        std::exception_ptr failure;
        {
            // Every index is taken; those the joined threads took are done once they have left.
            // The job is closed under the same lock, so no thread joins it after.
            std::unique_lock<std::mutex> lock(lock_);
            done_.wait(lock, [this] { return busy_ == 0; });
            body_ = nullptr;
            failure = std::move(failure_);
            failure_ = nullptr;
        }
        // What a body threw (memory running out, mostly) goes on in the caller's thread, where the
        // command that asked for the work can fail whole; in a worker it would end the program.
        if (besideFailure) std::rethrow_exception(besideFailure);
        if (failure) std::rethrow_exception(failure);
    }

private:
    // Work of the caller's during a job: what it asks of the pool runs on its own thread.
    void RunInside(const std::function<void()>& work) {
        const bool inside = insideJob_;
        insideJob_ = true;
        try {
            work();
        } catch (...) {
            insideJob_ = inside;
            throw;
        }
        insideJob_ = inside;
    }

    void Take(const std::function<void(int32_t)>& body) {
        insideJob_ = true;
        for (int32_t i = next_.fetch_add(1); i < end_; i = next_.fetch_add(1)) {
            try {
                body(i);
            } catch (...) {
                // The first failure is kept; the pieces not yet started are skipped.
                std::lock_guard<std::mutex> lock(lock_);
                if (!failure_) failure_ = std::current_exception();
                next_.store(end_);
            }
        }
        insideJob_ = false;
    }

    void Work(uint64_t seen) {
        for (;;) {
            const std::function<void(int32_t)>* body = nullptr;
            {
                std::unique_lock<std::mutex> lock(lock_);
                wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
                if (stop_) return;
                seen = generation_;
                // A job already closed, or one with nothing left to take, is not joined.
                if (!body_ || next_.load() >= end_) continue;
                body = body_;
                ++busy_;
            }
            Take(*body);
            std::lock_guard<std::mutex> lock(lock_);
            if (--busy_ == 0) done_.notify_one();
        }
    }

    void StopThreads() {
        {
            std::lock_guard<std::mutex> lock(lock_);
            stop_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_) t.join();
        threads_.clear();
        stop_ = false;
    }

    std::mutex runLock_;  // one job, or one resize, at a time
    std::mutex lock_;
    std::condition_variable wake_, done_;
    std::vector<std::thread> threads_;
    const std::function<void(int32_t)>* body_ = nullptr;
    std::atomic<int32_t> next_{0};
    int32_t end_ = 0;
    int32_t busy_ = 0;  // threads in the job
    uint64_t generation_ = 0;
    std::exception_ptr failure_;
    bool stop_ = false;
    int32_t count_ = 1;
    static thread_local bool insideJob_;
};

thread_local bool CWorkerPool::insideJob_ = false;

CWorkerPool& Pool() {
    static CWorkerPool pool;
    return pool;
}

}  // namespace

void SetWorkerThreadCount(int32_t count) {
    Pool().Resize(std::clamp(count, 1, 64));
}

int32_t GetWorkerThreadCount() {
    return Pool().Count();
}

int32_t ProgramWorkerThreadCount() {
    // Read once: the filters ask at every pass, and the processors a run may use stay as they are.
    static const int32_t count = std::clamp(platform::UsableProcessorCount(), 1, 8);
    return count;
}

void ParallelFor(int32_t count, const std::function<void(int32_t)>& body) {
    Pool().Run(count, body, nullptr);
}

void ParallelBeside(int32_t count, const std::function<void(int32_t)>& body, const std::function<void()>& beside) {
    Pool().Run(count, body, &beside);
}

namespace {

// The length of the ranges ParallelRanges cuts: a few ranges per thread even out unequal pieces
// without making the ranges tiny.
int64_t RangeStep(int64_t total, int64_t minimum) {
    const int64_t wanted = int64_t(GetWorkerThreadCount()) * 4;
    return std::max<int64_t>(std::max<int64_t>(minimum, 1), (total + wanted - 1) / wanted);
}

}  // namespace

int64_t ParallelRangeCount(int64_t total, int64_t minimum) {
    if (total <= 0) return 0;
    const int64_t step = RangeStep(total, minimum);
    return (total + step - 1) / step;
}

void ParallelRanges(int64_t total, int64_t minimum, const std::function<void(int64_t, int64_t)>& body) {
    if (total <= 0) return;
    const int64_t step = RangeStep(total, minimum);
    const int64_t pieces = (total + step - 1) / step;
    ParallelFor(int32_t(pieces), [&](int32_t i) {
        const int64_t begin = int64_t(i) * step;
        body(begin, std::min(total, begin + step));
    });
}

}  // namespace tavu
