// A picture with solid rectangles: rectangles of it that hold one colour throughout are kept as
// that colour instead of in its pixels, which are never written there (a view cache whose opaque
// plain panels would otherwise be written, scanned and copied pixel by pixel). Reading the picture
// through these functions gives exactly what reading it with those rectangles filled would give.
#pragma once

#include <cstdint>
#include <vector>

#include "image/blt_info.h"
#include "image/image32.h"
#include "image/rect.h"

namespace tavu {

struct TSolidRect {
    // Inside the picture; the rectangles of one picture never overlap.
    NRECT rect;
    uint32_t colour = 0;
};

// A picture keeps at most this many solid rectangles.
constexpr size_t kMostSolidRects = 64;

// The rectangle (sx, sy, w, h) of the source blitted with its top-left at (dx, dy), as BltRect
// does, the source's solid rectangles taking their colour.
bool BltRectOverSolids(const TBltInfo32& op, CImage32* dest, int32_t dx, int32_t dy, const CImage32& source,
                       const std::vector<TSolidRect>& solids, int32_t sx, int32_t sy, int32_t w, int32_t h);

// Whether the rectangle lies inside the picture with every alpha 255, the solid rectangles taking
// their colour.
bool IsOpaqueOverSolids(const CImage32& image, const std::vector<TSolidRect>& solids, int64_t x, int64_t y,
                        int32_t w, int32_t h);

// Calls part(rect, solid) for each piece of the area cut along the edges of the solid rectangles:
// solid is the rectangle the piece lies in, or null where the piece lies in none. The pieces cover
// the area exactly once, band by band of rows from the top, left to right in each band.
template <class TPart>
void ForEachSolidPart(const NRECT& area, const std::vector<TSolidRect>& solids, TPart part);

// ---- implementation ----

namespace solid_detail {

// The solids that overlap the area (the first kMostSolidRects of them), clipped to it, and the
// rows where a band of the cut starts or ends, in order; answers the count of solids.
size_t Overlapping(const NRECT& area, const std::vector<TSolidRect>& solids, TSolidRect* clipped, int32_t* rows,
                   size_t* rowCount);

}  // namespace solid_detail

template <class TPart>
void ForEachSolidPart(const NRECT& area, const std::vector<TSolidRect>& solids, TPart part) {
    if (area.width <= 0 || area.height <= 0) return;
    TSolidRect clipped[kMostSolidRects];
    int32_t rows[2 * kMostSolidRects + 2];
    size_t rowCount = 0;
    const size_t count = solid_detail::Overlapping(area, solids, clipped, rows, &rowCount);
    if (count == 0) {
        part(area, static_cast<const TSolidRect*>(nullptr));
        return;
    }
    const TSolidRect* across[kMostSolidRects];
    for (size_t b = 0; b + 1 < rowCount; ++b) {
        const int32_t y0 = rows[b], y1 = rows[b + 1];
        // The solids across this band, left to right (they never overlap, so x orders them).
        size_t n = 0;
        for (size_t k = 0; k < count; ++k)
            if (clipped[k].rect.y <= y0 && clipped[k].rect.Bottom() >= y1) {
                size_t at = n++;
                for (; at > 0 && across[at - 1]->rect.x > clipped[k].rect.x; --at) across[at] = across[at - 1];
                across[at] = &clipped[k];
            }
        int32_t x = area.x;
        for (size_t k = 0; k < n; ++k) {
            const NRECT& r = across[k]->rect;
            if (r.x > x) part(NRECT(x, y0, r.x - x, y1 - y0), static_cast<const TSolidRect*>(nullptr));
            part(NRECT(r.x, y0, r.width, y1 - y0), across[k]);
            x = r.x + r.width;
        }
        if (x < area.x + area.width)
            part(NRECT(x, y0, area.x + area.width - x, y1 - y0), static_cast<const TSolidRect*>(nullptr));
    }
}

}  // namespace tavu
