#include "filter_dialogs/thumb_picture.h"

#include <cstdlib>

namespace tavu {

CImage32 MakeThumbPicture() {
    CImage32 thumb;
    thumb.Resize(9, 19);
    for (int32_t y = 0; y < 19; ++y)
        for (int32_t x = 0; x < 9; ++x) {
            // A point at the top widening over five rows, then a body of full width.
            const bool inside = y >= 5 || std::abs(x - 4) <= y;
            const bool edge = inside && (x == 0 || x == 8 || y == 18 || (y < 5 && std::abs(x - 4) == y));
            thumb.SetPixel(x, y, !inside ? 0xFF0000FFu : edge ? 0xFFF0F0F0u : 0xFF303030u);
        }
    return thumb;
}

}  // namespace tavu
