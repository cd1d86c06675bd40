// Test support for the vector and threaded paths of scaling: guards that set the vector level
// and the worker thread count for a test and put them back afterwards.
#pragma once

#include <cstdint>

#include "image/parallel_for.h"
#include "image/simd_level.h"

namespace tavu::testing_util {

class ScopedSimdLevel {
public:
    explicit ScopedSimdLevel(int32_t level) : saved_(GetSimdLevel()) {
        SetSimdLevelForTesting(TSimdLevel(level));
    }
    ~ScopedSimdLevel() { SetSimdLevelForTesting(saved_); }

private:
    TSimdLevel saved_;
};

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
