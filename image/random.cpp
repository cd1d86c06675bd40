#include "image/random.h"

namespace tavu {

namespace {
uint32_t g_state = 1;
}

void SeedRandom(uint32_t seed) {
    g_state = seed;
    DrawRandom();
}

int32_t DrawRandom() {
    return DrawRandomFrom(&g_state);
}

uint32_t GetRandomState() {
    return g_state;
}

void SetRandomState(uint32_t state) {
    g_state = state;
}

uint32_t SkipRandom(uint32_t state, uint64_t draws) {
    // One draw is the map s -> a s + c; 2^k draws are that map composed with itself k times.
    uint32_t a = 22695477u, c = 1u;
    for (; draws; draws >>= 1) {
        if (draws & 1) state = state * a + c;
        c = c * a + c;
        a = a * a;
    }
    return state;
}

}  // namespace tavu
