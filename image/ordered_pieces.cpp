#include "image/ordered_pieces.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <vector>

#include "image/parallel_for.h"

namespace tavu {

namespace {

// The shared state of one run: which piece is made next, how many were taken, which slots hold a
// made piece, and whether the work was ended.
class CInOrder {
public:
    CInOrder(int32_t count, int32_t window, const std::function<void(int32_t, int32_t)>& make)
        : count_(count), window_(window), make_(make), made_(size_t(window), 0) {}

    // A worker's part: pieces while any is left within the window.
    void Help() {
        for (;;) {
            int32_t piece;
            {
                std::unique_lock<std::mutex> lock(lock_);
                changed_.wait(lock, [&] { return stop_ || next_ >= count_ || next_ < taken_ + window_; });
                if (stop_ || next_ >= count_) return;
                piece = next_++;
            }
            if (!Make(piece)) return;
        }
    }

    // The calling thread's part: each piece in its turn, made here when no worker has begun it, and
    // others made while it is being made elsewhere.
    bool TakeAll(const std::function<bool(int32_t, int32_t)>& take) {
        for (int32_t piece = 0; piece < count_; ++piece) {
            const int32_t slot = piece % window_;
            for (;;) {
                int32_t mine = -1;
                {
                    std::unique_lock<std::mutex> lock(lock_);
                    changed_.wait(lock, [&] {
                        return stop_ || made_[size_t(slot)] || (next_ < count_ && next_ < taken_ + window_);
                    });
                    if (stop_) return Stopped();
                    if (made_[size_t(slot)]) break;
                    mine = next_++;
                }
                if (!Make(mine)) return Stopped();
            }
            bool going = false;
            try {
                going = take(piece, slot);
            } catch (...) {
                Fail(std::current_exception());
                return Stopped();
            }
            {
                std::lock_guard<std::mutex> lock(lock_);
                made_[size_t(slot)] = 0;
                taken_ = piece + 1;
                if (!going) stop_ = true;
            }
            changed_.notify_all();
            if (!going) return false;
        }
        return true;
    }

private:
    bool Make(int32_t piece) {
        try {
            make_(piece, piece % window_);
        } catch (...) {
            Fail(std::current_exception());
            return false;
        }
        {
            std::lock_guard<std::mutex> lock(lock_);
            made_[size_t(piece % window_)] = 1;
        }
        changed_.notify_all();
        return true;
    }

    void Fail(std::exception_ptr failure) {
        {
            std::lock_guard<std::mutex> lock(lock_);
            if (!failure_) failure_ = std::move(failure);
            stop_ = true;
        }
        changed_.notify_all();
    }

    bool Stopped() {
        std::lock_guard<std::mutex> lock(lock_);
        if (failure_) std::rethrow_exception(failure_);
        return false;
    }

    const int32_t count_, window_;
    const std::function<void(int32_t, int32_t)>& make_;
    std::mutex lock_;
    std::condition_variable changed_;
    std::vector<uint8_t> made_;  // per slot: 1 while it holds a made piece not yet taken
    int32_t next_ = 0;           // the first piece nobody has begun
    int32_t taken_ = 0;          // pieces taken
    bool stop_ = false;
    std::exception_ptr failure_;
};

}  // namespace

bool MakeInOrder(int32_t count, int32_t window, const std::function<void(int32_t, int32_t)>& make,
                 const std::function<bool(int32_t, int32_t)>& take) {
    if (count <= 0) return true;
    CInOrder run(count, std::max(window, 1), make);
    const int32_t helpers = std::min(GetWorkerThreadCount() - 1, count - 1);
    if (helpers <= 0) return run.TakeAll(take);
    // The helpers are pieces of the pool's job: a thread that joins late finds the work done and
    // leaves at once, and called from a piece of other parallel work the calling thread makes every
    // piece itself before the helpers run and find nothing left.
    bool all = false;
    ParallelBeside(helpers, [&](int32_t) { run.Help(); }, [&] { all = run.TakeAll(take); });
    return all;
}

int32_t InOrderWindow() { return 2 * std::max(GetWorkerThreadCount(), 1); }

}  // namespace tavu
