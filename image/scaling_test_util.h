// Test support for the threaded paths of scaling: a guard that sets the worker thread count for a
// test and puts it back afterwards (the vector level has its guard in pixel_test_util.h).
#pragma once

#include <cstdint>

#include "image/parallel_for.h"
#include "image/pixel_test_util.h"
#include "image/simd_level.h"

namespace tavu::testing_util {

class ScopedThreadCount {
public:
    explicit ScopedThreadCount(int32_t count) : saved_(GetWorkerThreadCount()) {
        SetWorkerThreadCount(count);
    }
    ~ScopedThreadCount() { SetWorkerThreadCount(saved_); }

private:
    int32_t saved_;
};

// The vector levels above the scalar one that this processor runs.
inline int32_t VectorLevelCount() {
    return SupportedSimdLevelCount() - 1;
}

}  // namespace tavu::testing_util
