/*
 * Routes key queries through one function pointer shared by the whole program.
 */
#include "support/key_down.h"

namespace tavu {

namespace {
bool (*g_source)(int32_t) = nullptr;
}  // namespace

bool IsKeyDown(int32_t virtualKey) {
    return g_source ? g_source(virtualKey) : false;
}

void SetKeyDownSource(bool (*source)(int32_t virtualKey)) {
    g_source = source;
}

}  // namespace tavu
