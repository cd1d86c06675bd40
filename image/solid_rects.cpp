/*
 * Blits from and tests the opacity of a picture whose solid areas exist only as rectangle records.
 * Both public functions check or clip their rectangle first, then let ForEachSolidPart cut it into
 * pieces, so a lambda sees either plain pixels or one solid colour. The cut rests on Overlapping,
 * which supplies the clipped solids and the band edges.
 */
#include "image/solid_rects.h"

#include <algorithm>

#include "image/blit_clip.h"
#include "image/row_kernel32.h"

namespace tavu {

namespace solid_detail {

// The caller provides room for kMostSolidRects solids and two rows for each, plus two for the area
// itself. An area over rows 0 to 10 with a solid over rows 3 to 6 gives the edges 0, 3, 6, 10,
// hence three bands.
size_t Overlapping(const NRECT& area, const std::vector<TSolidRect>& solids, TSolidRect* clipped, int32_t* rows,
                   size_t* rowCount) {
    size_t count = 0, n = 0;
    rows[n++] = area.y;
    rows[n++] = int32_t(area.Bottom());
    for (const TSolidRect& solid : solids) {
        if (count == kMostSolidRects) break;
        // Edges are compared in 64 bits, since position plus size can pass the int32_t range;
        // after clipping they fit again.
        const int64_t x0 = std::max<int64_t>(solid.rect.x, area.x), y0 = std::max<int64_t>(solid.rect.y, area.y);
        const int64_t x1 = std::min(solid.rect.Right(), area.Right());
        const int64_t y1 = std::min(solid.rect.Bottom(), area.Bottom());
        // A solid that only touches the area's edge has no pixels in it and must add no band edge.
        if (x1 <= x0 || y1 <= y0) continue;
        clipped[count++] = TSolidRect{NRECT(int32_t(x0), int32_t(y0), int32_t(x1 - x0), int32_t(y1 - y0)), solid.colour};
        rows[n++] = int32_t(y0);
        rows[n++] = int32_t(y1);
    }
    // Solids may share edges with each other or the area; dropping duplicates avoids bands of
    // height 0.
    std::sort(rows, rows + n);
    *rowCount = size_t(std::unique(rows, rows + n) - rows);
    return count;
}

}  // namespace solid_detail

bool BltRectOverSolids(const TBltInfo32& op, CImage32* dest, int32_t dx, int32_t dy, const CImage32& source,
                       const std::vector<TSolidRect>& solids, int32_t sx, int32_t sy, int32_t w, int32_t h) {
    if (!dest || !dest->pixels || !source.pixels) return false;
    if (solids.empty()) return dest->BltRect(op, dx, dy, source, sx, sy, w, h);
    TBltRect r{sx, sy, w, h, dx, dy};
    if (!ClipBltRect(source.width, source.height, dest->width, dest->height, &r)) return false;
    // Pieces come in source coordinates; this shift, taken after clipping, moves them to the
    // destination.
    const int32_t shiftX = r.dstX - r.srcX, shiftY = r.dstY - r.srcY;
    // A solid piece is blitted from one row of its colour, short enough to stay in the first-level
    // cache, the same kernel reading the same values as from the pixels.
    constexpr int32_t kRun = 512;
    uint32_t run[kRun];
    uint32_t runColour = 0;
    bool runFilled = false;
    ForEachSolidPart(NRECT(r.srcX, r.srcY, r.width, r.height), solids, [&](const NRECT& part, const TSolidRect* solid) {
        if (!solid) {
            dest->BltRect(op, part.x + shiftX, part.y + shiftY, source, part.x, part.y, part.width, part.height);
            return;
        }
        // The flag is needed because a solid of colour 0 would match the initial runColour while
        // run is still uninitialised.
        if (!runFilled || runColour != solid->colour) {
            std::fill_n(run, kRun, solid->colour);
            runColour = solid->colour;
            runFilled = true;
        }
        for (int32_t y = part.y; y < part.Bottom(); ++y) {
            uint32_t* row = dest->pixels + int64_t(y + shiftY) * dest->width;
            // A piece 1200 wide goes out as spans of 512, 512 and 176.
            for (int32_t x = 0; x < part.width; x += kRun)
                BltSpan32(op, run, 0, row, part.x + shiftX + x, std::min(kRun, part.width - x));
        }
    });
    return true;
}

bool IsOpaqueOverSolids(const CImage32& image, const std::vector<TSolidRect>& solids, int64_t x, int64_t y,
                        int32_t w, int32_t h) {
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > image.width || y + h > image.height || !image.pixels)
        return false;
    bool opaque = true;
    ForEachSolidPart(NRECT(int32_t(x), int32_t(y), w, h), solids, [&](const NRECT& part, const TSolidRect* solid) {
        // The walk over the pieces cannot be stopped early, so the remaining ones return at once.
        if (!opaque) return;
        if (solid) {
            opaque = (solid->colour >> 24) == 0xFF;
            return;
        }
        for (int64_t row = part.y; row < part.Bottom() && opaque; ++row) {
            const uint32_t* p = image.pixels + row * image.width + part.x;
            // ANDing the pixels leaves the top byte at 0xFF only if every alpha in the row is
            // 0xFF.
            uint32_t all = 0xFFFFFFFFu;
            for (int32_t i = 0; i < part.width; ++i) all &= p[i];
            opaque = (all >> 24) == 0xFF;
        }
    });
    return opaque;
}

}  // namespace tavu
