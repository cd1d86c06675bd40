/*
 * Reduces a picture to at most 256 colours by median cut and maps every pixel to a palette index.
 * Pixels are counted in a three-dimensional histogram; the fullest box of cells is split again and
 * again near its median, and each box left gives the colour of its fullest cell. Mapping then
 * searches either the whole palette or a short list prepared for the pixel's part of the colour
 * cube. Setting the target clears the histogram, so it comes before counting; counts add up until
 * a reset, so separate pictures need one in between.
 */
#include "filters/median_cut.h"

#include <algorithm>
#include <numeric>

#include <immintrin.h>

#include "filters/parallel_bands.h"
#include "image/pixel_value.h"
#include "image/simd_level.h"
#include "image/simd_target.h"

namespace tavu {

namespace {

// Pixels of one image row band handed to a thread at a time.
constexpr int32_t kRowsPerItem = 16;

// Red runs fastest, then green, then blue. MostFrequentCell depends on this order for its ties.
template <class TFn>
void ForBox(const TColorBox& box, const TFn& fn) {
    for (int32_t b = box.origin[2]; b < box.origin[2] + box.size[2]; ++b)
        for (int32_t g = box.origin[1]; g < box.origin[1] + box.size[1]; ++g)
            for (int32_t r = box.origin[0]; r < box.origin[0] + box.size[0]; ++r) fn(r, g, b);
}

// Runs fn(row) over the rows on the threads, reporting the share of pixels done as items finish.
template <class TFn>
void ForRows(int32_t height, int32_t width, TProgressCallback progress, const TFn& fn) {
    // Rounded up so that a last short band gets an item: 100 rows make 7 items, the last with rows
    // 96 to 99.
    const int32_t items = (height + kRowsPerItem - 1) / kRowsPerItem;
    ParallelItemsReporting(
        items,
        [&](int32_t i) {
            const int32_t y0 = i * kRowsPerItem;
            for (int32_t y = y0; y < std::min(height, y0 + kRowsPerItem); ++y) fn(y);
        },
        [&](int32_t done) {
            // The last band may be short, so the finished rows are capped at the height. The
            // products are 64-bit, and both sides are divided by 16 to bring large pictures back
            // within 32 bits.
            const int64_t rows = std::min<int64_t>(height, int64_t(done) * kRowsPerItem);
            ReportProgressRatio(progress, int32_t(rows * width / 16), int32_t(int64_t(height) * width / 16));
        });
}

// Inline here: the search runs for every pixel of a changing colour.
inline uint32_t DistanceSq(uint32_t a, uint32_t b) {
    // Alpha takes no part. The largest result is 3 x 255 x 255 = 195075, far within 32 bits.
    const int32_t dr = int32_t((a >> 16) & 255) - int32_t((b >> 16) & 255);
    const int32_t dg = int32_t((a >> 8) & 255) - int32_t((b >> 8) & 255);
    const int32_t db = int32_t(a & 255) - int32_t(b & 255);
    return uint32_t(dr * dr + dg * dg + db * db);
}

// The starting distance is above any real one, so the first candidate is always taken, and the
// strict comparison keeps the earlier of two equally near. No candidates give index 0.
uint8_t Nearest(uint32_t colour, const uint8_t* candidates, int32_t count, const TPalette256& palette) {
    uint32_t best = 1073741824u;
    uint8_t index = count > 0 ? candidates[0] : 0;
    for (int32_t k = 0; k < count; ++k) {
        const uint32_t d = DistanceSq(colour, palette.colours[candidates[k]]);
        if (d < best) {
            best = d;
            index = candidates[k];
        }
    }
    return index;
}

// The scalar search's answer, eight candidates at a time: the first of the nearest.
SORVEL_TARGET_AVX2 uint8_t NearestAvx2(uint32_t c, const int32_t* channels, const uint8_t* list) {
    const __m256i r = _mm256_set1_epi32(int32_t((c >> 16) & 255));
    const __m256i g = _mm256_set1_epi32(int32_t((c >> 8) & 255));
    const __m256i b = _mm256_set1_epi32(int32_t(c & 255));
    __m256i d[4];
    __m256i least = _mm256_set1_epi32(INT32_MAX);
    for (int v = 0; v < 4; ++v) {
        // The channels lie in blocks of 32 values, all reds, then greens, then blues. The pointer
        // steps in vectors of 8, so at + 4 is the same candidate's green and at + 8 its blue.
        const __m256i* at = reinterpret_cast<const __m256i*>(channels + v * 8);
        const __m256i dr = _mm256_sub_epi32(_mm256_loadu_si256(at), r);
        const __m256i dg = _mm256_sub_epi32(_mm256_loadu_si256(at + 4), g);
        const __m256i db = _mm256_sub_epi32(_mm256_loadu_si256(at + 8), b);
        d[v] = _mm256_add_epi32(_mm256_mullo_epi32(dr, dr),
                                _mm256_add_epi32(_mm256_mullo_epi32(dg, dg), _mm256_mullo_epi32(db, db)));
        least = _mm256_min_epi32(least, d[v]);
    }
    // Folds the eight lanes into one minimum: swap the 128-bit halves, then the 64-bit pairs, then
    // neighbouring lanes. Afterwards every lane holds the least distance, ready for the comparison
    // below.
    least = _mm256_min_epi32(least, _mm256_permute2x128_si256(least, least, 1));
    least = _mm256_min_epi32(least, _mm256_shuffle_epi32(least, 0x4E));
    least = _mm256_min_epi32(least, _mm256_shuffle_epi32(least, 0xB1));
    for (int v = 0; v < 4; ++v) {
        // Vectors are tried in order and the lowest set bit is taken, so a tie goes to the
        // earliest candidate, as in the scalar search.
        const int mask = _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(d[v], least)));
        if (mask) return list[v * 8 + __builtin_ctz(unsigned(mask))];
    }
    return list[0];
}

}  // namespace

// A colour already present, or one that comes when 256 are held, is dropped silently, so the count
// can end below the number of calls.
void TPalette256::Add(uint32_t colour) {
    if (count >= 256) return;
    for (uint32_t i = 0; i < count; ++i)
        if (colours[i] == colour) return;
    colours[count++] = colour;
}

// The cell counts should divide 256, as those from CellsPerAxis do: 128 cells are 2 wide and value
// 255 falls in cell 127, the last one. A count of 100 would also give width 2, and high values
// would index past the end. Assigning the counters also zeroes them.
void CColorSpace::Setup(int32_t nr, int32_t ng, int32_t nb) {
    cells[0] = std::clamp(nr, 1, 256);
    cells[1] = std::clamp(ng, 1, 256);
    cells[2] = std::clamp(nb, 1, 256);
    for (int i = 0; i < 3; ++i) widths[i] = 256 / cells[i];
    counters.assign(size_t(cells[0]) * cells[1] * cells[2], 0);
}

void CColorSpace::Clear() { std::fill(counters.begin(), counters.end(), 0); }

// Adds to the counts already held, so several pictures can share one palette. Alpha is ignored.
void CColorSpace::AddImage(const CImage32& image) {
    const int64_t n = int64_t(image.width) * image.height;
    const auto cellOf = [this](uint32_t c) {
        return Index(int32_t(((c >> 16) & 255) / uint32_t(widths[0])), int32_t(((c >> 8) & 255) / uint32_t(widths[1])),
                     int32_t((c & 255) / uint32_t(widths[2])));
    };
    const int32_t threads = FilterThreadCount();
    // Below 2^22 pixels one thread counts straight into the shared histogram.
    if (threads <= 1 || n < (int64_t(1) << 22)) {
        for (int64_t i = 0; i < n; ++i) ++counters[size_t(cellOf(image.pixels[i]))];
        return;
    }
    // Large pictures: a histogram per thread, summed afterwards.
    std::vector<std::vector<int32_t>> parts(size_t(threads), std::vector<int32_t>(counters.size(), 0));
    // Rounded up so the shares cover every pixel; the bound in the loop shortens the last share,
    // or empties it. Each thread writes only its own histogram, so the increments need no locking.
    const int64_t share = (n + threads - 1) / threads;
    ParallelItems(threads, [&](int32_t t) {
        std::vector<int32_t>& own = parts[size_t(t)];
        for (int64_t i = t * share; i < std::min(n, (t + 1) * share); ++i) ++own[size_t(cellOf(image.pixels[i]))];
    });
    for (const std::vector<int32_t>& part : parts)
        for (size_t i = 0; i < counters.size(); ++i) counters[i] += part[i];
}

// Tightens the box to the cells that hold pixels. The limits start beyond any cell index, so a
// high limit still at -1 means nothing was found.
void CColorSpace::ShrinkBox(TColorBox* box) const {
    int32_t lo[3] = {256, 256, 256}, hi[3] = {-1, -1, -1};
    ForBox(*box, [&](int32_t r, int32_t g, int32_t b) {
        if (!counters[size_t(Index(r, g, b))]) return;
        const int32_t at[3] = {r, g, b};
        for (int i = 0; i < 3; ++i) {
            lo[i] = std::min(lo[i], at[i]);
            hi[i] = std::max(hi[i], at[i]);
        }
    });
    if (hi[0] < 0) return;  // no pixels: the box stays as it is
    for (int i = 0; i < 3; ++i) {
        box->origin[i] = lo[i];
        box->size[i] = hi[i] - lo[i] + 1;
    }
}

// Also stores the sum in the box, which FindSplit relies on being harmless for its temporary slab.
uint32_t CColorSpace::CountBox(TColorBox* box) const {
    uint32_t sum = 0;
    ForBox(*box, [&](int32_t r, int32_t g, int32_t b) { sum += uint32_t(counters[size_t(Index(r, g, b))]); });
    box->pixels = sum;
    return sum;
}

// Picks the axis along which the pixels lie furthest from the box's middle, by the sum of count x
// distance. On a tie blue wins over green and green over red, since the later tests accept
// equality.
int32_t CColorSpace::ChooseAxis(const TColorBox& box) const {
    int32_t middle[3];
    for (int i = 0; i < 3; ++i) middle[i] = box.origin[i] + box.size[i] / 2;
    // 64-bit sums: a picture of a billion pixels cannot wrap them.
    uint64_t spread[3] = {0, 0, 0};
    ForBox(box, [&](int32_t r, int32_t g, int32_t b) {
        const uint64_t c = uint64_t(counters[size_t(Index(r, g, b))]);
        if (!c) return;
        spread[0] += c * uint64_t(std::abs(middle[0] - r));
        spread[1] += c * uint64_t(std::abs(middle[1] - g));
        spread[2] += c * uint64_t(std::abs(middle[2] - b));
    });
    int32_t axis = 0;
    if (spread[1] >= spread[0] && spread[1] >= spread[2]) axis = 1;
    if (spread[2] >= spread[0] && spread[2] >= spread[1]) axis = 2;
    return axis;
}

// Returns the first position at which the running count reaches half the box's pixels: slabs of
// 10, 30 and 60 have a half of 50, and the running 10, 40, 100 stops at the third.
int32_t CColorSpace::FindSplit(TColorBox* box, int32_t axis) const {
    const uint32_t half = CountBox(box) / 2;
    uint32_t running = 0;
    for (int32_t p = box->origin[axis]; p < box->origin[axis] + box->size[axis]; ++p) {
        TColorBox slab = *box;
        slab.origin[axis] = p;
        slab.size[axis] = 1;
        running += CountBox(&slab);
        if (running >= half) return p;
    }
    return box->origin[axis] + box->size[axis] - 1;
}

// Calls row(g, b, cells) for every row of the box along red: its cells from the box's red origin.
template <class TFn>
void ForBoxRows(const CColorSpace& space, const TColorBox& box, const TFn& row) {
    // The pointer is good for size[0] cells because neighbours along red are adjacent in the
    // counters; a change to the order in Index would break the callers.
    for (int32_t b = box.origin[2]; b < box.origin[2] + box.size[2]; ++b)
        for (int32_t g = box.origin[1]; g < box.origin[1] + box.size[1]; ++g)
            row(g, b, &space.counters[size_t(space.Index(box.origin[0], g, b))]);
}

// Gives the answers of CountBox, ChooseAxis and FindSplit in a single pass over the box. The tie
// rules and the halving must stay in step with those methods.
int32_t CColorSpace::ChooseSplit(TColorBox* box, int32_t* axis) const {
    // The pixels of each slab across each axis: every answer below is a sum over them.
    uint64_t slabs[3][256] = {};
    uint32_t total = 0;
    const int32_t* o = box->origin;
    const int32_t n = box->size[0];
    ForBoxRows(*this, *box, [&](int32_t g, int32_t b, const int32_t* cells) {
        uint64_t sum = 0;
        for (int32_t i = 0; i < n; ++i) {
            slabs[0][i] += uint64_t(uint32_t(cells[i]));
            sum += uint64_t(uint32_t(cells[i]));
        }
        total += uint32_t(sum);
        slabs[1][g - o[1]] += sum;
        slabs[2][b - o[2]] += sum;
    });
    box->pixels = total;
    uint64_t spread[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        // Positions count from the box's origin here, which leaves the distances to the middle
        // unchanged.
        const int32_t middle = box->size[i] / 2;
        for (int32_t p = 0; p < box->size[i]; ++p) spread[i] += slabs[i][p] * uint64_t(std::abs(middle - p));
    }
    int32_t a = 0;
    if (spread[1] >= spread[0] && spread[1] >= spread[2]) a = 1;
    if (spread[2] >= spread[0] && spread[2] >= spread[1]) a = 2;
    *axis = a;
    const uint32_t half = total / 2;
    uint32_t running = 0;
    for (int32_t p = 0; p < box->size[a]; ++p) {
        running += uint32_t(slabs[a][p]);
        if (running >= half) return o[a] + p;
    }
    return o[a] + box->size[a] - 1;
}

// Does the work of ShrinkBox and CountBox in one pass, reading whole rows along red.
void CColorSpace::ShrinkAndCount(TColorBox* box) const {
    int32_t lo[3] = {256, 256, 256}, hi[3] = {-1, -1, -1};
    uint32_t sum = 0;
    const int32_t n = box->size[0];
    ForBoxRows(*this, *box, [&](int32_t g, int32_t b, const int32_t* cells) {
        uint32_t rowSum = 0;
        int32_t any = 0;
        for (int32_t i = 0; i < n; ++i) {
            rowSum += uint32_t(cells[i]);
            any |= cells[i];
        }
        // Besides saving work, this keeps the two searches below inside the row: they stop only at
        // a cell that is not 0.
        if (!any) return;
        sum += rowSum;
        int32_t first = 0, last = n - 1;
        while (!cells[first]) ++first;
        while (!cells[last]) --last;
        lo[0] = std::min(lo[0], box->origin[0] + first);
        hi[0] = std::max(hi[0], box->origin[0] + last);
        lo[1] = std::min(lo[1], g);
        hi[1] = std::max(hi[1], g);
        lo[2] = std::min(lo[2], b);
        hi[2] = std::max(hi[2], b);
    });
    // Stored before the early return, so an empty box gets a count of 0 while its bounds stay
    // unchanged.
    box->pixels = sum;
    if (hi[0] < 0) return;
    for (int i = 0; i < 3; ++i) {
        box->origin[i] = lo[i];
        box->size[i] = hi[i] - lo[i] + 1;
    }
}

// On a tie the first cell visited wins, the one with the lowest blue, then green, then red. A box
// without pixels gives its origin.
void CColorSpace::MostFrequentCell(const TColorBox& box, int32_t* r, int32_t* g, int32_t* b) const {
    int32_t best = 0;
    *r = box.origin[0];
    *g = box.origin[1];
    *b = box.origin[2];
    ForBox(box, [&](int32_t cr, int32_t cg, int32_t cb) {
        const int32_t c = counters[size_t(Index(cr, cg, cb))];
        if (c > best) {
            best = c;
            *r = cr;
            *g = cg;
            *b = cb;
        }
    });
}

CMediunCut::CMediunCut() : space(CellsPerAxis(7), CellsPerAxis(7), CellsPerAxis(7)) {
    // Sized once and never grown, so the references that BuildPaletteFromCounts keeps into the
    // list stay valid while it adds boxes.
    boxes.resize(size_t(kMaxBoxes));
    Reset();
}

// Always a power of two from 2 to 256, so the cells divide the 256 channel values evenly: 5 bits
// give 32 cells, each 8 wide.
int32_t CMediunCut::CellsPerAxis(int32_t b) {
    if (b <= 1) return 2;
    if (b >= 8) return 256;
    return 1 << b;
}

// Clears the counts but keeps the target and the size of the histogram.
void CMediunCut::Reset() {
    boxCount = 0;
    space.Clear();
}

// Discards any counts, because Setup makes the histogram anew.
bool CMediunCut::SetTarget(int32_t colours, int32_t bitsPerChannel) {
    target = std::clamp(colours, 1, 256);
    bits = bitsPerChannel;
    const int32_t n = CellsPerAxis(bits);
    space.Setup(n, n, n);
    return true;
}

bool CMediunCut::BuildPalette(const CImage32& image, TPalette256* palette) {
    space.AddImage(image);
    return BuildPaletteFromCounts(palette);
}

bool CMediunCut::BuildPaletteFromCounts(TPalette256* palette) {
    TColorBox& first = boxes[0];
    first = TColorBox();
    first.active = 1;
    for (int i = 0; i < 3; ++i) first.size[i] = space.cells[i];
    // The first box must be tight before it is split. With pixels in both end slabs of every axis,
    // an axis of two or more cells has a spread above 0 and one of a single cell has 0, so
    // ChooseSplit always picks an axis that can be cut.
    space.ShrinkBox(&first);
    space.CountBox(&first);
    boxCount = 1;
    // Each split retires one box and appends two, one more active box per step. Retired boxes stay
    // in the list, so 256 colours take up to 511 entries.
    for (int32_t step = 1; step < target && boxCount + 2 <= kMaxBoxes; ++step) {
        int32_t chosen = -1;
        for (int32_t i = 0; i < boxCount; ++i) {
            const TColorBox& b = boxes[size_t(i)];
            // A box of a single cell cannot be split. If no other box is left, the loop ends with
            // fewer colours than asked for.
            if (!b.active || b.pixels == 0 || (b.size[0] < 2 && b.size[1] < 2 && b.size[2] < 2)) continue;
            if (chosen < 0 || b.pixels > boxes[size_t(chosen)].pixels) chosen = i;
        }
        if (chosen < 0) break;
        TColorBox& box = boxes[size_t(chosen)];
        int32_t axis = 0;
        const int32_t p = space.ChooseSplit(&box, &axis);
        TColorBox a = box, b = box;
        a.active = b.active = 1;
        box.active = 0;
        const int32_t origin = box.origin[axis], end = box.origin[axis] + box.size[axis];
        // The slab at p goes to the upper half: origin 10, size 6 and p = 13 give 10 to 12 and 13
        // to 15. When p is the origin that would leave the lower half empty, so the first slab is
        // split off alone: 10, and 11 to 15.
        if (p == origin) {
            a.size[axis] = 1;
            b.origin[axis] = origin + 1;
            b.size[axis] = box.size[axis] - 1;
        } else {
            a.size[axis] = p - origin;
            b.origin[axis] = p;
            b.size[axis] = end - p;
        }
        // Both halves are tightened at once, which keeps the rule the next ChooseSplit needs and
        // supplies the pixel counts by which the next box is chosen.
        for (TColorBox* half : {&a, &b}) {
            space.ShrinkAndCount(half);
            // A box left without pixels gives no colour.
            if (half->pixels == 0 || half->size[axis] <= 0) half->active = 0;
        }
        boxes[size_t(boxCount)] = a;
        boxes[size_t(boxCount + 1)] = b;
        boxCount += 2;
    }
    palette->Clear();
    // A histogram without pixels still has its first box active and yields one colour, that of the
    // box's origin cell.
    for (int32_t i = 0; i < boxCount; ++i) {
        const TColorBox& box = boxes[size_t(i)];
        if (!box.active) continue;
        int32_t r = 0, g = 0, b = 0;
        space.MostFrequentCell(box, &r, &g, &b);
        // The colour is the low edge of the cell on each channel: at width 2, cell 127 becomes
        // 254. Only at width 1 is it exactly a counted colour.
        palette->Add(0xFF000000u | uint32_t(space.widths[0] * r) << 16 | uint32_t(space.widths[1] * g) << 8 |
                     uint32_t(space.widths[2] * b));
    }
    return true;
}

bool CMediunCut::Reduce(const CImage32& image, CImage8* indices, TPalette256* palette, bool useGrid,
                        TProgressCallback progress) {
    // Sizes must match because the mapping writes one index for each pixel. On failure neither the
    // palette nor the counts are touched.
    if (!indices || image.width != indices->width || image.height != indices->height) return false;
    BuildPalette(image, palette);
    if (useGrid) MapColorsByGrid(image, indices, *palette, progress);
    else MapColorsExhaustive(image, indices, *palette, progress);
    return true;
}

// Splits the colour cube into 8 x 8 x 8 cells and lists for each the palette colours nearest its
// centre, at most 32. With a larger palette the true nearest colour may be missing from a list, so
// the grid search is approximate; with 32 colours or fewer every colour is listed.
TGridCandidates::TGridCandidates(const TPalette256& palette)
    : count(int32_t(std::min<uint32_t>(32, palette.count))), lists(512 * 32, 0) {
    std::vector<int32_t> order(palette.count);
    for (int32_t cell = 0; cell < 512; ++cell) {
        const int32_t r = cell & 7, g = (cell >> 3) & 7, b = cell >> 6;
        // The centre of the cell: index 3 covers values 96 to 127 and gives 112.
        const uint32_t centre = 0xFF000000u | uint32_t(32 * r + 16) << 16 | uint32_t(32 * g + 16) << 8 |
                                uint32_t(32 * b + 16);
        std::iota(order.begin(), order.end(), 0);
        // Stable, so equally distant colours keep their palette order.
        std::stable_sort(order.begin(), order.end(), [&](int32_t x, int32_t y) {
            return DistanceSq(palette.colours[x], centre) < DistanceSq(palette.colours[y], centre);
        });
        for (int32_t i = 0; i < count; ++i) lists[size_t(cell) * 32 + size_t(i)] = uint8_t(order[size_t(i)]);
    }
    // Unused places hold 4096 in each channel. Their squared distance is over 44 million, still
    // within a signed 32-bit lane but far above the 195075 of any real colour, so the vector
    // search can always read all 32 places.
    channels.assign(512 * 96, 4096);
    for (int32_t cell = 0; cell < 512; ++cell)
        for (int32_t i = 0; i < count; ++i) {
            const uint32_t p = palette.colours[lists[size_t(cell) * 32 + size_t(i)]];
            int32_t* at = &channels[size_t(cell) * 96 + size_t(i)];
            at[0] = int32_t((p >> 16) & 255);
            at[32] = int32_t((p >> 8) & 255);
            at[64] = int32_t(p & 255);
        }
}

uint8_t TGridCandidates::Nearest(uint32_t c, const TPalette256& palette) const {
    // The same numbering as in the constructor: red 64, green 255 and blue 32 give 2 + 7 x 8 + 1 x
    // 64 = 122.
    const int32_t cell = int32_t(((c >> 16) & 255) / 32 + ((c >> 8) & 255) / 32 * 8 + (c & 255) / 32 * 64);
    if (GetSimdLevel() == TSimdLevel::Avx2) return NearestAvx2(c, &channels[size_t(cell) * 96], &lists[size_t(cell) * 32]);
    // Qualified because the member of the same name hides the free function.
    return tavu::Nearest(c, &lists[size_t(cell) * 32], count, palette);
}

void MapColorsByGrid(const CImage32& image, CImage8* indices, const TPalette256& palette,
                     TProgressCallback progress) {
    const TGridCandidates candidates(palette);
    ForRows(image.height, image.width, progress, [&](int32_t y) {
        const uint32_t* in = image.pixels + int64_t(y) * image.width;
        uint8_t* out = indices->pixels + indices->RowOffset(y);
        // The last colour and its index are local to the row, so threads share nothing, and runs
        // of one colour are searched only once.
        uint32_t last = 0;
        uint8_t lastIndex = 0;
        bool hasLast = false;
        for (int32_t x = 0; x < image.width; ++x) {
            // Alpha is removed so that pixels differing only in alpha count as a repeat.
            const uint32_t c = in[x] & 0x00FFFFFFu;
            // The flag is needed because black equals the starting value of last and would
            // otherwise take index 0 without a search.
            if (!hasLast || c != last) {
                lastIndex = candidates.Nearest(c, palette);
                last = c;
                hasLast = true;
            }
            out[x] = lastIndex;
        }
    });
}

void MapColorsExhaustive(const CImage32& image, CImage8* indices, const TPalette256& palette,
                         TProgressCallback progress) {
    // Every palette index in order, so a tie goes to the lowest one. Each pixel costs a pass over
    // the whole palette, but the result is the exact nearest colour.
    std::vector<uint8_t> all(palette.count);
    std::iota(all.begin(), all.end(), uint8_t(0));
    ForRows(image.height, image.width, progress, [&](int32_t y) {
        const uint32_t* in = image.pixels + int64_t(y) * image.width;
        uint8_t* out = indices->pixels + indices->RowOffset(y);
        for (int32_t x = 0; x < image.width; ++x) out[x] = Nearest(in[x], all.data(), int32_t(all.size()), palette);
    });
}

}  // namespace tavu
