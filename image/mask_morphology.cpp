#include "image/mask_morphology.h"

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <vector>

#include "image/tile_side.h"

namespace tavu {

namespace {

struct TMax {
    static uint8_t Op(uint8_t a, uint8_t b) { return a > b ? a : b; }
};
struct TMin {
    static uint8_t Op(uint8_t a, uint8_t b) { return a < b ? a : b; }
};

// Row y of the grid over [x0, x1) into out (zeros for absent tiles).
void ReadRow(const CImageTile8& grid, int32_t y, int32_t x0, int32_t x1, uint8_t* out) {
    for (int32_t x = x0; x < x1;) {
        const int32_t end = std::min(x1, (x / kTileSide + 1) * kTileSide);
        const CImage8* tile = grid.GetTile(x / kTileSide, y / kTileSide);
        if (tile)
            std::memcpy(out + (x - x0), CImageTile8::TileRow(tile, y) + (x % kTileSide), size_t(end - x));
        else
            std::memset(out + (x - x0), 0, size_t(end - x));
        x = end;
    }
}

// The extreme over the window [i - r, i + r] of a line of n values, values outside the line
// counting as 0, for every i. Blocks of k = 2r + 1 values of the line padded by r zeros on each
// side hold their running extreme from the block start (g) and to the block end (h); a window
// meets at most two blocks, so its extreme is that of h at its first and g at its last position.
// `lanes` lines lie interleaved (value j of lane c at j * lanes + c), so a strip of columns is one
// call whose inner loops run across the lanes.
template <class TOp>
class CRunningExtreme {
public:
    void Run(const uint8_t* in, int32_t n, int32_t lanes, int32_t r, uint8_t* out) {
        const int64_t k = int64_t(r) * 2 + 1;
        const int64_t m = int64_t(n) + 2 * int64_t(r);
        const size_t bytes = size_t(m) * size_t(lanes);
        if (g_.size() < bytes) {
            g_.resize(bytes);
            h_.resize(bytes);
        }
        auto padded = [&](int64_t j) -> const uint8_t* {
            const int64_t i = j - r;
            return i >= 0 && i < n ? in + i * lanes : nullptr;
        };
        for (int64_t j = 0; j < m; ++j) {
            const uint8_t* p = padded(j);
            uint8_t* g = g_.data() + j * lanes;
            if (j % k == 0) {
                Copy(g, p, lanes);
            } else {
                const uint8_t* prev = g - lanes;
                if (p)
                    for (int32_t c = 0; c < lanes; ++c) g[c] = TOp::Op(prev[c], p[c]);
                else
                    for (int32_t c = 0; c < lanes; ++c) g[c] = TOp::Op(prev[c], 0);
            }
        }
        for (int64_t j = m - 1; j >= 0; --j) {
            const uint8_t* p = padded(j);
            uint8_t* h = h_.data() + j * lanes;
            if ((j + 1) % k == 0 || j == m - 1) {
                Copy(h, p, lanes);
            } else {
                const uint8_t* next = h + lanes;
                if (p)
                    for (int32_t c = 0; c < lanes; ++c) h[c] = TOp::Op(next[c], p[c]);
                else
                    for (int32_t c = 0; c < lanes; ++c) h[c] = TOp::Op(next[c], 0);
            }
        }
        for (int64_t i = 0; i < n; ++i) {
            const uint8_t* h = h_.data() + i * lanes;
            const uint8_t* g = g_.data() + (i + 2 * r) * lanes;
            uint8_t* o = out + i * lanes;
            for (int32_t c = 0; c < lanes; ++c) o[c] = TOp::Op(h[c], g[c]);
        }
    }

private:
    static void Copy(uint8_t* d, const uint8_t* p, int32_t lanes) {
        if (p)
            std::memcpy(d, p, size_t(lanes));
        else
            std::memset(d, 0, size_t(lanes));
    }
    std::vector<uint8_t> g_, h_;
};

// Takes every tile of src into dst (same size), dst's own tiles deleted.
void MoveTiles(CImageTile8* dst, CImageTile8* src) {
    dst->DeleteTiles();
    for (int32_t i = 0; i < dst->tileSlots; ++i) {
        dst->tiles[i] = src->tiles[i];
        src->tiles[i] = nullptr;
    }
}

// The columns [lo, hi) of a line whose non-zero input lies in [a, b) that may hold a non-zero
// result: the input widened by r for a dilation, the input itself for an erosion.
template <class TOp>
void ResultRange(int32_t a, int32_t b, int32_t r, int32_t size, int32_t* lo, int32_t* hi) {
    if constexpr (std::is_same_v<TOp, TMax>) {
        *lo = int32_t(std::max<int64_t>(0, int64_t(a) - r));
        *hi = int32_t(std::min<int64_t>(size, int64_t(b) + r));
    } else {
        *lo = a;
        *hi = std::min(b, size);
    }
}

template <class TOp>
bool Morph(CImageTile8* mask, int32_t r, TProgressCallback progress) {
    if (!mask) return false;
    const int32_t W = int32_t(mask->width), H = int32_t(mask->height);
    CImageTile8 across, result;
    if (!across.Resize(W, H) || !result.Resize(W, H)) return false;
    r = std::max(r, 0);
    CRunningExtreme<TOp> extreme;

    // Horizontal pass, row by row, over the span of the tile row's present tiles.
    std::vector<uint8_t> line, lineOut;
    std::vector<uint8_t> wide(size_t(across.RowBufferBytes()), 0);
    for (int32_t p = 0; p < mask->tilesDown; ++p) {
        int32_t first = -1, last = -1;
        for (int32_t q = 0; q < mask->tilesAcross; ++q) {
            if (!mask->GetTile(q, p)) continue;
            if (first < 0) first = q;
            last = q;
        }
        if (first >= 0) {
            const int32_t a = first * kTileSide, b = std::min(W, (last + 1) * kTileSide);
            int32_t lo, hi;
            ResultRange<TOp>(a, b, r, W, &lo, &hi);
            line.resize(size_t(hi - lo));
            lineOut.resize(size_t(hi - lo));
            const int32_t yEnd = std::min(H, (p + 1) * kTileSide);
            for (int32_t y = p * kTileSide; y < yEnd; ++y) {
                ReadRow(*mask, y, lo, hi, line.data());
                extreme.Run(line.data(), hi - lo, 1, r, lineOut.data());
                std::memcpy(wide.data() + lo, lineOut.data(), lineOut.size());
                across.WriteRowSpan(wide.data(), lo, y, hi - lo);
                std::memset(wide.data() + lo, 0, lineOut.size());
            }
        }
        if (!ReportProgressPercent(progress, 50.0 * p / mask->tilesDown)) return false;
    }

    // Vertical pass, one strip of tile columns at a time, every column of the strip at once.
    std::vector<uint8_t> strip, stripOut;
    for (int32_t q = 0; q < across.tilesAcross; ++q) {
        int32_t first = -1, last = -1;
        for (int32_t p = 0; p < across.tilesDown; ++p) {
            if (!across.GetTile(q, p)) continue;
            if (first < 0) first = p;
            last = p;
        }
        if (first >= 0) {
            const int32_t a = first * kTileSide, b = std::min(H, (last + 1) * kTileSide);
            int32_t lo, hi;
            ResultRange<TOp>(a, b, r, H, &lo, &hi);
            const size_t bytes = size_t(hi - lo) * kTileSide;
            strip.resize(bytes);
            stripOut.resize(bytes);
            for (int32_t y = lo; y < hi; ++y) {
                const CImage8* tile = across.GetTile(q, y / kTileSide);
                uint8_t* d = strip.data() + size_t(y - lo) * kTileSide;
                if (tile)
                    std::memcpy(d, CImageTile8::TileRow(tile, y), kTileSide);
                else
                    std::memset(d, 0, kTileSide);
            }
            extreme.Run(strip.data(), hi - lo, kTileSide, r, stripOut.data());
            // Only the columns of the image count; what an edge tile holds past it stays 0.
            const int32_t columns = std::min(kTileSide, W - q * kTileSide);
            for (int32_t p = lo / kTileSide; p * kTileSide < hi; ++p) {
                const int32_t y0 = std::max(lo, p * kTileSide), y1 = std::min(hi, (p + 1) * kTileSide);
                bool any = false;
                for (int32_t y = y0; y < y1 && !any; ++y) {
                    const uint8_t* s = stripOut.data() + size_t(y - lo) * kTileSide;
                    for (int32_t c = 0; c < columns; ++c) any |= s[c] != 0;
                }
                if (!any) continue;
                CImage8* tile = result.GetOrCreateTile(q, p);
                if (!tile) return false;
                for (int32_t y = y0; y < y1; ++y)
                    std::memcpy(CImageTile8::TileRow(tile, y), stripOut.data() + size_t(y - lo) * kTileSide,
                                size_t(columns));
            }
        }
        if (!ReportProgressPercent(progress, 50.0 + 50.0 * q / across.tilesAcross)) return false;
    }
    MoveTiles(mask, &result);
    return true;
}

}  // namespace

bool DilateMask(CImageTile8* mask, int32_t r, TProgressCallback progress) {
    return Morph<TMax>(mask, r, progress);
}

bool ErodeMask(CImageTile8* mask, int32_t r, TProgressCallback progress) {
    return Morph<TMin>(mask, r, progress);
}

bool MarkedColumnSpan(const uint8_t* marks, int32_t across, int32_t down, int32_t q, int32_t* first, int32_t* last) {
    int32_t lo = -1, hi = -1;
    for (int32_t p = 0; p < down; ++p)
        if (marks[size_t(p) * size_t(across) + size_t(q)]) {
            if (lo < 0) lo = p;
            hi = p;
        }
    if (lo < 0) return false;
    *first = lo;
    *last = hi;
    return true;
}

int64_t MorphColumnPassBytes(const uint8_t* firstPass, int32_t across, int32_t down, int64_t height, int32_t r,
                             bool dilate) {
    r = std::max(r, 0);
    const int64_t widen = dilate ? r : 0;
    int64_t tallest = 0;
    for (int32_t q = 0; q < across; ++q) {
        int32_t first = 0, last = 0;
        if (!MarkedColumnSpan(firstPass, across, down, q, &first, &last)) continue;
        const int64_t top = std::max<int64_t>(int64_t(first) * kTileSide - widen, 0);
        const int64_t bottom = std::min<int64_t>(std::min<int64_t>((int64_t(last) + 1) * kTileSide, height) + widen, height);
        tallest = std::max(tallest, bottom - top);
    }
    return (2 * tallest + 2 * (tallest + 2 * int64_t(r))) * kTileSide;
}

int32_t TileReachOfRadius(int32_t r) {
    return r < 128 ? 1 : r < 256 ? 2 : 3;
}

bool AreTilesAroundFilled(const CImageTile8& grid, int32_t column, int32_t row, int32_t c, uint8_t value) {
    for (int32_t p = row - c; p <= row + c; ++p)
        for (int32_t q = column - c; q <= column + c; ++q) {
            const CImage8* tile = grid.GetTile(q, p);
            if (!tile || !tile->IsFilledWith(value)) return false;
        }
    return true;
}

}  // namespace tavu
