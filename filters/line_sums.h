// The sums of a straight-line blur: every pixel adds up the same whole-pixel offsets of its
// neighbours (a tap, taken once for each half-pixel step that floors to it), so the sums of a tile
// are made row by row for the whole row at once, one offset at a time, instead of pixel by pixel
// with a look-up per sample. Long runs of offsets along the line's main direction are taken from
// running sums (along the rows when the line lies nearer the horizontal, down the columns when
// nearer the vertical) at two reads each, whatever their length. All sums are exact integers, so
// the order they are made in changes nothing.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

#include "filters/line_terms.h"
#include "image/image_tile.h"

namespace tavu {

// One whole-pixel offset of the line and how many of its samples fall on it.
struct TLineTap {
    int32_t ox = 0;
    int32_t oy = 0;
    int32_t count = 0;
};

// The 2n + 1 samples at the 16.16 steps m x (dx, dy), m = -n .. n, floored to whole pixels by an
// arithmetic shift; samples in a row that fall on the same pixel are one tap.
std::vector<TLineTap> LineTaps(int32_t dx, int32_t dy, int32_t n);

struct TLinePlan {
    // Running sums along rows (the line nearer the horizontal) or down columns.
    bool alongRows = true;
    bool usesSums = false;
    int32_t oxMin = 0, oxMax = 0, oyMin = 0, oyMax = 0;
    // Samples per pixel with every sample present.
    int32_t total = 0;
    std::vector<TLineTerm> terms;
};

// The terms that add up the taps: along rows, the taps of each row offset (whole columns side by
// side) or, down columns, those of each column offset; where a run of them is long, as running-sum
// differences with corrections for the taps whose count differs from the run's usual one.
TLinePlan PlanLineSums(const std::vector<TLineTap>& taps, bool alongRows);

// The line averages of a grid's tiles: every pixel of a tile inside the image averages the samples
// of the plan's taps that lie in the image and in present tiles. 32 bits: alpha = sum of alpha /
// samples, each colour = its alpha-weighted sum / sum of alpha, or 0 for the whole pixel when there
// are no samples or their alpha is all 0; 8 bits: sum / samples, or 0. Integer divisions
// throughout. Tiles may be made on up to `threads` threads at once, each with working memory made
// here, so that no thread needs to ask for memory; the constructor throws std::bad_alloc when it
// cannot be had. The tiles the grid holds must stay as they are while any tile that reads them is
// being made; a tile that reads none of them may change.
class CLineAverager {
public:
    CLineAverager(const TLinePlan& plan, const CImageTile32& source, int32_t threads);
    CLineAverager(const TLinePlan& plan, const CImageTile8& source, int32_t threads);
    ~CLineAverager();
    CLineAverager(const CLineAverager&) = delete;
    CLineAverager& operator=(const CLineAverager&) = delete;

    // The w x h pixels from the tile's top-left, 128 per output row, into out32 (32 bits) or
    // out8 (8 bits).
    void Tile(int32_t column, int32_t row, int32_t w, int32_t h, uint32_t* out32, uint8_t* out8) const;

    // What one made for a grid of that depth (32 or 8) and count of tile slots holds.
    static int64_t Bytes(const TLinePlan& plan, int bits, int64_t tileSlots, int32_t threads);

private:
    struct TScratch;
    void MakeScratch(int32_t threads);

    const TLinePlan& plan_;
    std::vector<const uint8_t*> tiles_;
    int32_t tilesAcross_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t bits_ = 32;
    std::vector<TScratch*> scratch_;
    mutable std::vector<TScratch*> free_;
    mutable std::mutex lock_;
    mutable std::condition_variable freed_;
};

}  // namespace tavu
