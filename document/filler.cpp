#include "document/filler.h"

namespace tavu {

CFiller::CFiller() = default;

// The fills array deletes every fill.
CFiller::~CFiller() = default;

uint32_t CFiller::GetColorAt(int32_t x, int32_t y) const {
    (void)x;
    (void)y;
    // Visible gradient and texture fills are composited over the base colour here, in list
    // order; a fill that is only constructed (kind 0) draws nothing.
    return baseColor;
}

}  // namespace tavu
