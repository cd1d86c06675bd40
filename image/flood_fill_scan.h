// The scanline seed fill shared by every flood fill (the bucket, the magic wand, the exact fills of
// vector layers): it marks, in a mask, the 4-connected region of reference pixels that "join" the
// seed, limited to optional bounds. The reference and the mask are reached through two small
// adaptors, so one loop serves tile grids of every depth and the document's composite.
//
// Seeds are kept in order (first in, first out) and every pushed seed is processed; from a seed the
// run is scanned left and right, and in the rows above and below the right end of every joining run
// under the span is pushed, plus the pixels under both ends of the span. A seed on a marked pixel is
// skipped, so every run is marked once. Pixels outside the reference never join.
//
// Reference adaptor: width, height, and Row(y) giving an object whose operator()(x) answers whether
// pixel x of row y joins (0 <= x < width, 0 <= y < height).
// Mask adaptor: IsMarked(x, y) and MarkRun(y, x0, x1) (inclusive).
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "image/progress.h"
#include "image/rect.h"

namespace tavu {

// Every this many processed seeds the progress callback gets a busy tick.
constexpr int32_t kFloodFillTickSeeds = 256;

// False when the seed lies outside the reference or the callback asked to stop (the mask keeps
// what was marked); true when the region is complete.
template <class TRef, class TMask>
bool ScanlineFloodFill(TRef& ref, TMask& mask, int32_t x, int32_t y, const NRECT* bounds,
                       TProgressCallback progress) {
    const int32_t W = ref.width, H = ref.height;
    if (x < 0 || y < 0 || x >= W || y >= H) return false;
    int32_t left = 0, right = W, top = 0, bottom = H;  // columns [left, right), rows [top, bottom)
    if (bounds) {
        left = std::max<int64_t>(left, bounds->x);
        right = int32_t(std::min<int64_t>(right, bounds->Right()));
        top = std::max<int64_t>(top, bounds->y);
        bottom = int32_t(std::min<int64_t>(bottom, bounds->Bottom()));
    }

    struct TSeed {
        int32_t x, y;
    };
    std::vector<TSeed> seeds;
    seeds.push_back({x, y});
    int32_t tick = 0;
    constexpr size_t kDropBatch = size_t(1) << 20;
    size_t done = 0;
    for (size_t i = 0; i < seeds.size();) {
        const TSeed s = seeds[i];
        const bool inside = s.y >= top && s.y < bottom && s.x >= left && s.x < right;
        const auto row = ref.Row(inside ? s.y : y);
        if (inside && !mask.IsMarked(s.x, s.y) && row(s.x)) {
            const bool hasUp = s.y > 0, hasDown = s.y + 1 < H;
            const auto up = ref.Row(hasUp ? s.y - 1 : s.y);
            const auto down = ref.Row(hasDown ? s.y + 1 : s.y);
            // The right end of a joining run in a neighbouring row.
            auto checkNeighbours = [&](int32_t px) {
                const bool more = px + 1 < W;
                if (hasUp && up(px) && !(more && up(px + 1))) seeds.push_back({px, s.y - 1});
                if (hasDown && down(px) && !(more && down(px + 1))) seeds.push_back({px, s.y + 1});
            };
            int32_t px = s.x;
            while (px >= left && row(px)) checkNeighbours(px--);
            const int32_t x0 = px + 1;
            px = s.x + 1;
            while (px < right && row(px)) checkNeighbours(px++);
            const int32_t x1 = px - 1;
            if (x0 <= x1) {
                mask.MarkRun(s.y, x0, x1);
                // Runs that reach beyond the span's ends.
                if (hasUp) {
                    if (up(x0)) seeds.push_back({x0, s.y - 1});
                    if (up(x1)) seeds.push_back({x1, s.y - 1});
                }
                if (hasDown) {
                    if (down(x0)) seeds.push_back({x0, s.y + 1});
                    if (down(x1)) seeds.push_back({x1, s.y + 1});
                }
            }
        }
        ++i;
        // Processed seeds are dropped in large batches, so a long fill keeps only the queue.
        if (i >= kDropBatch && i * 2 >= seeds.size()) {
            seeds.erase(seeds.begin(), seeds.begin() + i);
            done += i;
            i = 0;
        }
        if (progress && (done + i) % kFloodFillTickSeeds == 0) {
            tick = (tick + 1) % 100;
            TProgressInfo info;
            info.kind = 2;
            info.tick = tick;
            if (!progress(info)) return false;
        }
    }
    return true;
}

}  // namespace tavu
