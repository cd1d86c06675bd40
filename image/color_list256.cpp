/*
 * Keeps a bounded colour list, where adding a unique colour costs a linear search of the stored
 * entries.
 */
#include "image/color_list256.h"

namespace tavu {

int32_t TColorList256::IndexOf(uint32_t color) const {
    for (int32_t i = 0; i < count; ++i) {
        if (colors[i] == color) return i;
    }
    return -1;
}

void TColorList256::Append(uint32_t color) {
    if (count >= kCapacity) return;
    colors[count++] = color;
}

bool TColorList256::AddUnique(uint32_t color) {
    // Fullness is tested here too, because Append drops a colour silently and the answer would
    // still be true.
    if (IndexOf(color) >= 0 || count >= kCapacity) return false;
    Append(color);
    return true;
}

}  // namespace tavu
