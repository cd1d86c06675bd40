// The program's one pseudo-random generator. Subsystems that need reproducible noise seed it
// first; everything runs on the user-interface thread, so the state is not locked. Work that is
// split over threads draws from copies of the state, each started where the draws before its share
// leave it (SkipRandom), and puts back the state the last draw leaves.
#pragma once

#include <cstdint>

namespace tavu {

constexpr int32_t kRandomMax = 0x7FFF;

// Sets the state to seed and draws once, discarding the value.
void SeedRandom(uint32_t seed);
// state = state * 22695477 + 1 (mod 2^32); answers (state >> 16) & 0x7FFF, 0 to 32767.
int32_t DrawRandom();

uint32_t GetRandomState();
void SetRandomState(uint32_t state);

// The state `draws` draws after `state`.
uint32_t SkipRandom(uint32_t state, uint64_t draws);

// One draw from a state of the caller's own: the numbers DrawRandom gives from that state.
inline int32_t DrawRandomFrom(uint32_t* state) {
    *state = *state * 22695477u + 1u;
    return int32_t((*state >> 16) & 0x7FFF);
}

}  // namespace tavu
