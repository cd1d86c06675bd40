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
    g_state = g_state * 22695477u + 1u;
    return int32_t((g_state >> 16) & 0x7FFF);
}

}  // namespace tavu
