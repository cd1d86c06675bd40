/*
 * Averages an image's samples along a straight line, one output tile at a time. LineTaps turns a
 * fixed-point step into pixel offsets with counts, and PlanLineSums turns those into terms,
 * replacing long runs by differences of running sums. A CLineAverager takes the plan and a table
 * of the source's tile pointers; its Tile fills a job and hands it to the kernel built for the
 * current SIMD level. Tile calls may run at once, sharing the plan and table but each borrowing
 * its own scratch memory from a locked free list.
 */
#include "filters/line_sums.h"

#include <algorithm>
#include <map>
#include <memory>

#include "filters/line_sums_kernel.h"
#include "image/simd_level.h"

namespace tavu {

namespace linesum {
// line_sums_avx2.cpp: the AVX2 build of AverageTile.
void AverageTileAvx2(const TJob& job);
}  // namespace linesum

namespace {

// A run of taps is taken from running sums when its two reads and its corrections are fewer
// than its taps.
constexpr size_t kSumReads = 2;

// The table follows the grid's slot order, with null for an absent tile. It borrows the pixels and
// is filled once, so the source must keep its tiles in place for as long as the averager is used.
template <class TGrid>
std::vector<const uint8_t*> TilePointers(const TGrid& grid) {
    std::vector<const uint8_t*> out(size_t(std::max(grid.tileSlots, 0)), nullptr);
    for (int32_t i = 0; i < grid.tileSlots; ++i)
        if (grid.tiles[i]) out[size_t(i)] = reinterpret_cast<const uint8_t*>(grid.tiles[i]->pixels);
    return out;
}

}  // namespace

// The step is in 65536ths of a pixel and the shift rounds towards minus infinity. Steps that land
// on the same pixel merge into one tap, so the counts add up to 2n + 1. With dx = 32768, dy = 0
// and n = 2, the offsets -1, -1, 0, 0, 1 become three taps counted 2, 2 and 1. A negative n gives
// no taps.
std::vector<TLineTap> LineTaps(int32_t dx, int32_t dy, int32_t n) {
    std::vector<TLineTap> taps;
    for (int32_t m = -n; m <= n; ++m) {
        const int32_t ox = int32_t((int64_t(dx) * m) >> 16), oy = int32_t((int64_t(dy) * m) >> 16);
        if (!taps.empty() && taps.back().ox == ox && taps.back().oy == oy) ++taps.back().count;
        else taps.push_back({ox, oy, 1});
    }
    return taps;
}

TLinePlan PlanLineSums(const std::vector<TLineTap>& taps, bool alongRows) {
    TLinePlan plan;
    plan.alongRows = alongRows;
    if (taps.empty()) return plan;
    plan.oxMin = plan.oxMax = taps[0].ox;
    plan.oyMin = plan.oyMax = taps[0].oy;
    for (const TLineTap& t : taps) {
        plan.oxMin = std::min(plan.oxMin, t.ox);
        plan.oxMax = std::max(plan.oxMax, t.ox);
        plan.oyMin = std::min(plan.oyMin, t.oy);
        plan.oyMax = std::max(plan.oyMax, t.oy);
        plan.total += t.count;
    }
    // Columns are stored relative to oxMin, so they start at 0 in the region a tile reads; rows
    // keep their signed offset.
    const auto direct = [&plan](const TLineTap& t, int32_t count) {
        TLineTerm term;
        term.count = count;
        term.rowA = t.oy;
        term.colA = t.ox - plan.oxMin;
        plan.terms.push_back(term);
    };
    // The taps of one row offset (along rows) or column offset (down columns) stand side by side,
    // one pixel apart in the other direction.
    const auto minor = [alongRows](const TLineTap& t) { return alongRows ? t.oy : t.ox; };
    const auto major = [alongRows](const TLineTap& t) { return alongRows ? t.ox : t.oy; };
    for (size_t begin = 0; begin < taps.size();) {
        size_t end = begin + 1;
        while (end < taps.size() && minor(taps[end]) == minor(taps[begin])) ++end;
        std::vector<TLineTap> group(taps.begin() + long(begin), taps.begin() + long(end));
        // A line that runs backwards lists its taps in falling order. The difference below needs
        // the lowest offset first.
        if (major(group.front()) > major(group.back())) std::reverse(group.begin(), group.end());
        // The usual count of the group; the taps of another count are corrected one by one.
        std::map<int32_t, size_t> counts;
        for (const TLineTap& t : group) ++counts[t.count];
        // When two counts are equally frequent, the smaller one wins, because the map is ordered
        // by count and max_element keeps the first maximum.
        const auto usual = std::max_element(counts.begin(), counts.end(),
                                            [](const auto& a, const auto& b) { return a.second < b.second; });
        const size_t corrections = group.size() - usual->second;
        // This holds when at least three taps share the usual count. Counts 2, 2, 2, 1 give one
        // correction, and 2 + 1 < 4 selects sums; counts 2, 2, 1 give 2 + 1 = 3, not below 3, so
        // those taps are read directly.
        if (kSumReads + corrections < group.size()) {
            plan.usesSums = true;
            TLineTerm term;
            // The run is the running sum one past its last tap minus the one at its first. Offsets
            // -1 to 1 with oxMin = -1 give colA = 3 and colB = 0. Everything between the ends is
            // included, so a group must have no gaps.
            term.difference = true;
            term.count = usual->first;
            const TLineTap &first = group.front(), &last = group.back();
            if (alongRows) {
                term.rowA = term.rowB = first.oy;
                term.colA = last.ox + 1 - plan.oxMin;
                term.colB = first.ox - plan.oxMin;
            } else {
                term.rowA = last.oy + 1;
                term.rowB = first.oy;
                term.colA = term.colB = first.ox - plan.oxMin;
            }
            plan.terms.push_back(term);
            // A correction may be negative: a tap counted 1 in a run counted 2 gets a direct term
            // of -1.
            for (const TLineTap& t : group)
                if (t.count != usual->first) direct(t, t.count - usual->first);
        } else {
            for (const TLineTap& t : group) direct(t, t.count);
        }
        begin = end;
    }
    // Terms of one kind and count side by side: each run of them is added up and multiplied once.
    std::stable_sort(plan.terms.begin(), plan.terms.end(), [](const TLineTerm& a, const TLineTerm& b) {
        // Direct terms come before differences, and each kind is in rising order of count.
        return a.difference != b.difference ? a.difference < b.difference : a.count < b.count;
    });
    return plan;
}

// The working memory of one thread: rings of samples and running sums wide enough for a whole
// tile's region, and the sums and counts of a tile.
struct CLineAverager::TScratch {
    std::vector<uint32_t> samples, runningSums, sums, counts;
};

CLineAverager::CLineAverager(const TLinePlan& plan, const CImageTile32& source, int32_t threads)
    : plan_(plan),
      tiles_(TilePointers(source)),
      tilesAcross_(source.tilesAcross),
      width_(int32_t(source.width)),
      height_(int32_t(source.height)),
      bits_(32) {
    MakeScratch(threads);
}

CLineAverager::CLineAverager(const TLinePlan& plan, const CImageTile8& source, int32_t threads)
    : plan_(plan),
      tiles_(TilePointers(source)),
      tilesAcross_(source.tilesAcross),
      width_(int32_t(source.width)),
      height_(int32_t(source.height)),
      bits_(8) {
    MakeScratch(threads);
}

CLineAverager::~CLineAverager() {
    for (TScratch* s : scratch_) delete s;
}

namespace {

// The lengths of the vectors of one thread's working memory.
struct TScratchSizes {
    size_t samples = 0, runningSums = 0, sums = 0, counts = 0;
};

// Shared by MakeScratch and Bytes so that the estimate matches what is allocated. A 32-bit pixel
// takes four lanes and an 8-bit one takes one; the region is wider than a tile by the horizontal
// spread of the taps.
TScratchSizes ScratchSizes(const TLinePlan& plan, int bits) {
    const int32_t lanes = bits == 8 ? 1 : 4;
    const int32_t regionW = linesum::kTile + plan.oxMax - plan.oxMin;
    const size_t ring = size_t(linesum::RingRows(plan.oyMin, plan.oyMax));
    constexpr size_t kTilePixels = size_t(linesum::kTile) * linesum::kTile;
    TScratchSizes n;
    n.samples = ring * linesum::SampleStride(regionW, lanes);
    if (plan.usesSums) n.runningSums = ring * linesum::SumStride(regionW, lanes);
    n.sums = kTilePixels * size_t(lanes) + linesum::kSlack;
    n.counts = kTilePixels + linesum::kSlack;
    return n;
}

}  // namespace

// At least one scratch is made even for zero threads, otherwise Tile would wait forever. scratch_
// owns the objects and free_ only lists the idle ones; both are reserved first so that adding a
// pointer cannot reallocate.
void CLineAverager::MakeScratch(int32_t threads) {
    const TScratchSizes n = ScratchSizes(plan_, bits_);
    scratch_.reserve(size_t(std::max(threads, 1)));
    free_.reserve(size_t(std::max(threads, 1)));
    for (int32_t i = 0; i < std::max(threads, 1); ++i) {
        std::unique_ptr<TScratch> s(new TScratch);
        s->samples.resize(n.samples);
        s->runningSums.resize(n.runningSums);
        s->sums.resize(n.sums);
        s->counts.resize(n.counts);
        scratch_.push_back(s.get());
        free_.push_back(s.release());
    }
}

int64_t CLineAverager::Bytes(const TLinePlan& plan, int bits, int64_t tileSlots, int32_t threads) {
    const TScratchSizes n = ScratchSizes(plan, bits);
    const int64_t perThread =
        int64_t(sizeof(TScratch) + (n.samples + n.runningSums + n.sums + n.counts) * sizeof(uint32_t));
    // The two pointers per thread are its entries in scratch_ and free_.
    return std::max<int64_t>(tileSlots, 0) * int64_t(sizeof(const uint8_t*)) +
           int64_t(std::max(threads, 1)) * (perThread + 2 * int64_t(sizeof(TScratch*)));
}

void CLineAverager::Tile(int32_t column, int32_t row, int32_t w, int32_t h, uint32_t* out32, uint8_t* out8) const {
    if (w <= 0 || h <= 0 || w > linesum::kTile || h > linesum::kTile) return;
    TScratch* scratch;
    {
        // More threads than the working memory was made for wait their turn.
        std::unique_lock<std::mutex> hold(lock_);
        // The lock covers only taking and returning a scratch, so the averaging itself runs in
        // parallel.
        freed_.wait(hold, [this] { return !free_.empty(); });
        scratch = free_.back();
        free_.pop_back();
    }
    linesum::TJob job;
    job.tiles = tiles_.data();
    job.tilesAcross = tilesAcross_;
    job.width = width_;
    job.height = height_;
    job.bits = bits_;
    job.terms = plan_.terms.data();
    job.termCount = int32_t(plan_.terms.size());
    job.alongRows = plan_.alongRows;
    job.usesSums = plan_.usesSums;
    job.oxMin = plan_.oxMin;
    job.oxMax = plan_.oxMax;
    job.oyMin = plan_.oyMin;
    job.oyMax = plan_.oyMax;
    job.total = plan_.total;
    job.x0 = column * linesum::kTile;
    job.y0 = row * linesum::kTile;
    job.w = w;
    job.h = h;
    // Whether every sample the tile reads lies in the image and in a present tile.
    const int64_t left = int64_t(job.x0) + job.oxMin, right = int64_t(job.x0) + w - 1 + job.oxMax;
    const int64_t top = int64_t(job.y0) + job.oyMin, bottom = int64_t(job.y0) + h - 1 + job.oyMax;
    // The bounds are tested first because the loop below indexes the tile table without checks.
    // For column 0 with oxMin = -3, left is -3, so the flag is false and the table is not
    // consulted.
    job.allPresent = left >= 0 && top >= 0 && right < width_ && bottom < height_;
    for (int64_t r = top / linesum::kTile; job.allPresent && r <= bottom / linesum::kTile; ++r)
        for (int64_t c = left / linesum::kTile; job.allPresent && c <= right / linesum::kTile; ++c)
            job.allPresent = tiles_[size_t(r * tilesAcross_ + c)] != nullptr;
    job.samples = scratch->samples.data();
    job.runningSums = plan_.usesSums ? scratch->runningSums.data() : nullptr;
    job.sums = scratch->sums.data();
    job.counts = scratch->counts.data();
    job.out32 = out32;
    job.out8 = out8;
    switch (GetSimdLevel()) {
        case TSimdLevel::Avx2:
            linesum::AverageTileAvx2(job);
            break;
        case TSimdLevel::Sse2:
            linesum::AverageTile<4>(job);
            break;
        default:
            linesum::AverageTile<1>(job);
            break;
    }
    {
        std::lock_guard<std::mutex> hold(lock_);
        // The list never outgrows its reserved capacity, since only borrowed scratches come back.
        free_.push_back(scratch);
    }
    // One returned scratch can serve just one waiting thread.
    freed_.notify_one();
}

}  // namespace tavu
