/*
 * Builds 256 one-bit cells, one per grey level, for a dot or line screen, and decides from them
 * whether a pixel of a given grey is set. Setup picks a cell size and a builder, which fills a
 * fresh cell array and then derives tables grouping levels with equally many set pixels. The
 * lookups mix adjacent groups through an 8 x 8 threshold matrix, so small cells still show
 * in-between greys. The tables must be rebuilt whenever the cells change.
 */
#include "document/halftone_data.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "image/round_dab.h"
#include "image/safe_math.h"

namespace tavu {

namespace {

constexpr int32_t kOrdered[64] = {
    0,  32, 8,  40, 2,  34, 10, 42, 48, 16, 56, 24, 50, 18, 58, 26, 12, 44, 4,  36, 14, 46,
    6,  38, 60, 28, 52, 20, 62, 30, 54, 22, 3,  35, 11, 43, 1,  33, 9,  41, 51, 19, 59, 27,
    49, 17, 57, 25, 15, 47, 7,  39, 13, 45, 5,  37, 63, 31, 55, 23, 61, 29, 53, 21,
};

CImage1 ClearImage(int32_t w, int32_t h) {
    CImage1 image;
    image.Resize(w, h);
    image.Fill(0);
    return image;
}

int32_t CountSet(const CImage1& image) {
    int32_t n = 0;
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x) n += image.GetPixel(x, y);
    return n;
}

// Pixel order of a growing sequence: by distance to the centre, the earlier pixel first on ties.
void GrowCells(std::vector<CImage1>* work, int32_t w, int32_t h, bool farthestFirst) {
    const int32_t c = w * h;
    std::vector<double> d(static_cast<size_t>(c));
    for (int32_t j = 0; j < h; ++j)
        for (int32_t i = 0; i < w; ++i) {
            const double dx = i + 0.5 - w / 2.0, dy = j + 0.5 - h / 2.0;
            d[size_t(j * w + i)] = dx * dx + dy * dy;
        }
    std::vector<int32_t> order(static_cast<size_t>(c));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
        return farthestFirst ? d[size_t(a)] > d[size_t(b)] : d[size_t(a)] < d[size_t(b)];
    });
    // Entry k ends up with exactly k set pixels, from 0 to w * h - 1, so a full cell is never
    // among them.
    work->assign(size_t(c), ClearImage(w, h));
    for (int32_t k = 1; k < c; ++k) {
        (*work)[size_t(k)].Copy((*work)[size_t(k - 1)]);
        const int32_t p = order[size_t(k - 1)];
        (*work)[size_t(k)].SetPixel(p % w, p / w, 1);
    }
}

}  // namespace

CHalftoneData::CHalftoneData() { std::copy(std::begin(kOrdered), std::end(kOrdered), matrix); }

// Swaps in a new array instead of clearing the old one, so another holder of the previous pointer
// keeps its cells intact.
std::vector<CImage1>& CHalftoneData::NewCells() {
    auto fresh = std::make_shared<std::vector<CImage1>>(256, ClearImage(1, 1));
    std::vector<CImage1>& out = *fresh;
    cells = std::move(fresh);
    return out;
}

void CHalftoneData::FreeCells() { cells.reset(); }

void CHalftoneData::AllocCells() { NewCells(); }

void CHalftoneData::Setup(uint8_t screenType, double lines, int32_t dpi) {
    type = screenType;
    FreeCells();
    AllocCells();
    // Pixels per screen line: 300 dpi at 30 lines gives 10. Zero lines gives no finite value and
    // falls back to side 2.
    const double s = double(dpi) / lines;
    const bool usable = std::isfinite(s) && s > 0;
    const auto side = [&](double v, int32_t largest) {
        return usable ? int32_t(std::clamp(RoundHalfAway(v), 2.0, double(largest))) : 2;
    };
    // Dots grow in every second cell of a checkerboard, so their neighbours sit diagonally, side x
    // sqrt 2 apart: a pitch of 10 needs side 7.
    if (type == 1) BuildDotCells(side(s / std::sqrt(2.0), kMaxDotCell));
    else if (type == 2) BuildHLineCells(side(s, kMaxLineCell));
    else if (type == 3) BuildVLineCells(side(s, kMaxLineCell));
    // Any other type keeps the blank 1 x 1 cells, and the size must follow them.
    cellWidth = (*cells)[0].width;
    cellHeight = (*cells)[0].height;
}

void CHalftoneData::GrowCellsFromCentre(std::vector<CImage1>* work, int32_t width, int32_t height) {
    GrowCells(work, width, height, false);
}

void CHalftoneData::GrowCellsFromCorners(std::vector<CImage1>* work, int32_t width, int32_t height) {
    GrowCells(work, width, height, true);
}

void CHalftoneData::BuildDotCells(int32_t size) {
    const int32_t a = std::max(2, size);
    const int32_t c = a * a;
    std::vector<CImage1> base(256, ClearImage(a, a));
    if (c < 256) {
        std::vector<CImage1> work;
        GrowCellsFromCentre(&work, a, a);
        // With c = 16, level 64 takes entry 8 and level 127 entry 15, the last one.
        for (int32_t l = 0; l < 128; ++l) base[size_t(l)].Copy(work[size_t(int32_t(l / 128.0 * c))]);
        GrowCellsFromCorners(&work, a, a);
        for (int32_t l = 0; l < 128; ++l) base[size_t(128 + l)].Copy(work[size_t(int32_t(l / 128.0 * c))]);
    } else {
        // The coverage of 1024 discs of growing radius; each level takes the disc nearest to its share.
        TDabParam8 dab;
        dab.value = 1;
        dab.grid = TParam3(20, 1, 1);
        std::vector<double> coverage(1024, 0.0);
        CImage1 disc = ClearImage(a, a);
        const auto draw = [&](int32_t k, CImage1* into) {
            into->Fill(0);
            // The last radius exceeds half the cell's diagonal by 10%, so the disc reaches the
            // corners although it is drawn off centre.
            const double r = a * std::sqrt(2.0) * 0.5 * 1.1 * k / 1023;
            into->DrawRoundDab(a / 2.0 + 0.25, a / 2.0 + 1.0 / 6, r, dab);
        };
        for (int32_t k = 0; k < 1024; ++k) {
            draw(k, &disc);
            coverage[size_t(k)] = double(CountSet(disc)) / c;
        }
        for (int32_t l = 0; l < 128; ++l) {
            const double target = l / 127.0;
            double best = 9999999.0;
            int32_t chosen = 0;
            for (int32_t k = 0; k < 1024; ++k) {
                const double gap = std::fabs(target - coverage[size_t(k)]);
                if (gap < best) {
                    best = gap;
                    chosen = k;
                }
            }
            draw(chosen, &base[size_t(l)]);
        }
    }
    std::vector<CImage1>& out = NewCells();
    for (int32_t l = 0; l < 256; ++l) {
        if (c < 256 || l < 128) {
            out[size_t(l)].Copy(base[size_t(l)]);
        } else {
            CImage1& cell = out[size_t(l)];
            // The upper half is the negative of the lower: level 128 inverts 127 and level 255
            // inverts 0.
            cell.Copy(base[size_t(255 - l)]);
            for (int32_t y = 0; y < a; ++y)
                for (int32_t x = 0; x < a; ++x) cell.SetPixel(x, y, cell.GetPixel(x, y) ^ 1);
        }
    }
    cellWidth = cellHeight = a;
    BuildLevelTables();
}

void CHalftoneData::BuildHLineCells(int32_t size) { BuildLineCells(size, false); }

void CHalftoneData::BuildVLineCells(int32_t size) { BuildLineCells(size, true); }

// Level L sets the first pixels in raster order (rows, or columns for vertical lines) while
// trunc(100 L / 256) >= trunc(100 x set so far / cell pixels); level 255 is full.
void CHalftoneData::BuildLineCells(int32_t size, bool columns) {
    const int32_t n = std::max(2, size);
    std::vector<CImage1>& out = NewCells();
    for (int32_t l = 0; l < 256; ++l) {
        CImage1& cell = out[size_t(l)];
        cell = ClearImage(n, n);
        if (l == 255) {
            cell.Fill(1);
            continue;
        }
        // The test below passes while nothing is set, so it would give level 0 a pixel.
        if (l == 0) continue;
        // With n = 10, level 128 gives 50, so pixels are set while the count is 0 to 50, 51 in
        // all. Once the test fails the count stops growing, so the set pixels form one unbroken
        // run.
        int32_t set = 0;
        for (int32_t a = 0; a < n; ++a)
            for (int32_t b = 0; b < n; ++b)
                if (100 * l / 256 >= int32_t(int64_t(100) * set / (int64_t(n) * n))) {
                    if (columns) cell.SetPixel(a, b, 1);
                    else cell.SetPixel(b, a, 1);
                    ++set;
                }
    }
    cellWidth = cellHeight = n;
    BuildLevelTables();
}

// Equal counts stand for equal cells: lower is the first level of such a run, upper the first
// level of the next, capped at 255. For 4 x 4 dots levels 8 to 15 have one pixel, so level 12 gets
// lower 8, upper 16 and mix 64 * 4 / 8 = 32.
void CHalftoneData::BuildLevelTables() {
    int32_t count[256];
    for (int32_t l = 0; l < 256; ++l) count[l] = CountSet((*cells)[size_t(l)]);
    int32_t start = 0;
    for (int32_t l = 0; l < 256; ++l) {
        if (count[l] != count[start]) start = l;
        lower[l] = start;
    }
    for (int32_t s = 0; s < 255;) {
        int32_t e = s + 1;
        while (e < 256 && count[e] == count[s]) ++e;
        for (int32_t l = s; l < e; ++l) upper[l] = std::min(e, 255);
        s = e;
    }
    for (int32_t l = 0; l < 256; ++l) {
        mix[l] = -1;
        if (upper[l] - lower[l] > 1) mix[l] = 64 * (l - lower[l]) / (upper[l] - lower[l]);
    }
}

bool CHalftoneData::GetBit(int32_t x, int32_t y, int32_t level) const {
    if (!IsSetUp()) return level >= 128;
    return type == 1 ? GetBitDots(x, y, level) : GetBitLines(x, y, level);
}

bool CHalftoneData::GetBitDots(int32_t x, int32_t y, int32_t level) const {
    if (level <= 0) return false;
    if (level >= 255) return true;
    const int32_t cx = x / cellWidth, cy = y / cellHeight;
    const bool odd = ((cx + cy) & 1) != 0;
    // Below 128 dots grow in the even cells only; from 128 on those are solid and the odd cells
    // fill up.
    if (odd && level < 128) return false;
    if (!odd && level >= 128) return true;
    const int32_t m = mix[level];
    if (m <= 0) return CellBit(level, x, y);
    // Turns the diagonal layout of the drawn cells into matrix coordinates. Cell (2, 0) gives u =
    // 3 and v = -3, which the mask wraps to 5, so the threshold is 27.
    const int32_t h = (cx + cy) / 2;
    const int32_t u = cx + h;
    const int32_t v = cy - u;
    const int32_t t = matrix[(v & 7) * 8 + (u & 7)];
    // The next step here is a solid cell, but level 128 stores the start of the odd cells' dots
    // and level 255 of a small cell lacks its last pixel, so neither is read.
    if (upper[level] == 128 || upper[level] == 255) return m >= t ? true : CellBit(lower[level], x, y);
    return CellBit(m >= t ? upper[level] : lower[level], x, y);
}

bool CHalftoneData::GetBitLines(int32_t x, int32_t y, int32_t level) const {
    if (level <= 0) return false;
    if (level >= 255) return true;
    const int32_t cx = x / cellWidth, cy = y / cellHeight;
    const int32_t m = mix[level];
    if (m <= 0) return CellBit(level, x, y);
    // Lines use every cell, so plain cell coordinates index the matrix.
    const int32_t t = matrix[(cy & 7) * 8 + (cx & 7)];
    return CellBit(m >= t ? upper[level] : lower[level], x, y);
}

}  // namespace tavu
