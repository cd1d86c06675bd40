// Whole-block tests and fills shared by the plain images.
#pragma once

#include <cstdint>

namespace tavu {

// True when all n bytes (or words) equal v; n = 0 counts as filled.
bool IsBlockFilled8(const uint8_t* p, int64_t n, uint8_t v);
bool IsBlockFilled32(const uint32_t* p, int64_t n, uint32_t v);

void FillBlock32(uint32_t* p, int64_t n, uint32_t v);
// The same past the processor's caches: for blocks far larger than the caches, whose words are
// not read again soon (a store that misses the cache would first read the line it writes).
void StreamFillBlock32(uint32_t* p, int64_t n, uint32_t v);

}  // namespace tavu
