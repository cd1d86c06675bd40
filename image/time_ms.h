#pragma once

#include <cstdint>

namespace tavu {

// Milliseconds of a monotonic clock. Callers compare times by unsigned difference, which stays
// right across the wrap of the counter.
uint32_t GetTimeMs();

}  // namespace tavu
