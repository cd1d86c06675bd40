/*
 * Swaps byte order by reversing bytes in place, which needs no alignment.
 */
#include "image/byte_order.h"

#include <algorithm>

namespace tavu {

void SwapByteOrder(void* p, int size) {
    if (size != 2 && size != 4 && size != 8) return;
    uint8_t* b = static_cast<uint8_t*>(p);
    std::reverse(b, b + size);
}

}  // namespace tavu
