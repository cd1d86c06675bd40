/*
 * Reads the steady clock and keeps the low 32 bits of its milliseconds, which wrap after about
 * 49.7 days.
 */
#include "image/time_ms.h"

#include <chrono>

namespace tavu {

uint32_t GetTimeMs() {
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    return uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

}  // namespace tavu
