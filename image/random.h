// The program's one pseudo-random generator. Subsystems that need reproducible noise seed it
// first; everything runs on the user-interface thread, so the state is not locked.
#pragma once

#include <cstdint>

namespace tavu {

constexpr int32_t kRandomMax = 0x7FFF;

// Sets the state to seed and draws once, discarding the value.
void SeedRandom(uint32_t seed);
// state = state * 22695477 + 1 (mod 2^32); answers (state >> 16) & 0x7FFF, 0 to 32767.
int32_t DrawRandom();

}  // namespace tavu
