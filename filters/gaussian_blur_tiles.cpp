// The Gaussian blur of 32-bit and 8-bit tile grids (gaussian_blur_tiles8.h, gaussian_blur_tiles32.h).
//
// A row pass from the source into a private grid, then a column pass from it into the destination.
// Each result is the weighted mean over the taps inside the clipped rectangle (taps beyond it are
// left out and the weights renormalised); at 32 bits colour is averaged with alpha as weight and
// alpha plainly: sum u = v x a over the taps, alpha = SA / SV, colour = S(u x c) / SA.
//
// Without a selection every line is a plain convolution: premultiplied lanes (a, a r, a g, a b or
// the grey value) padded with zeros, summed tap by tap across the whole line so the sums vectorise,
// and divided in double precision, which is exact for these sums. With a selection each tap's
// weight is scaled by the mask under it and each result mixed with the pass's input by the mask at
// the pixel, one line at a time. Rows are split over threads by tile rows and columns by tile
// columns, so every thread writes tiles of its own. The plain blur into another grid skips the
// pass-sized grid between the passes (BlurByBlocks).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "filters/gaussian_blur_tiles32.h"
#include "filters/gaussian_blur_tiles8.h"
#include "filters/gaussian_blur_work.h"
#include "filters/gaussian_line_kernels.h"
#include "filters/gaussian_weights.h"
#include "filters/parallel_bands.h"
#include "image/progress.h"
#include "image/tile_side.h"

namespace tavu {

namespace {

// mix(b, r) = ((t >> 8) + t) >> 8 with t = r x c + b x (255 - c) + 1.
inline uint32_t MixByte(uint32_t b, uint32_t r, uint32_t c) {
    const uint32_t t = r * c + b * (255 - c) + 1;
    return ((t >> 8) + t) >> 8;
}

struct TDepth32 {
    using Grid = CImageTile32;
    using Pixel = uint32_t;
    static constexpr int kLanes = 4;
    static void ToLanes(uint32_t p, uint16_t* lanes) {
        const uint32_t a = p >> 24;
        lanes[0] = uint16_t(a);
        lanes[1] = uint16_t(a * ((p >> 16) & 255));
        lanes[2] = uint16_t(a * ((p >> 8) & 255));
        lanes[3] = uint16_t(a * (p & 255));
    }
    template <class Acc>
    static uint32_t FromSums(const Acc* s, Acc sv) {
        if (s[0] == 0) return 0;
        const Acc sa = s[0];
        return uint32_t(s[0] / sv) << 24 | uint32_t(s[1] / sa) << 16 | uint32_t(s[2] / sa) << 8 | uint32_t(s[3] / sa);
    }
    static void SumsToPixels(const int32_t* acc, const int32_t* w, int32_t step, int32_t count, uint32_t* out) {
        LaneSumsToPixels32(acc, w, step, count, out);
    }
    // False: nothing is written (mask 0).
    static bool Mix(uint32_t base, uint32_t result, uint32_t c, uint32_t* out) {
        if (c == 0) return false;
        uint32_t o = MixByte(base >> 24, result >> 24, c) << 24;
        if ((base >> 24) == 0) {
            o |= result & 0x00FFFFFFu;
        } else {
            for (int shift = 0; shift < 24; shift += 8) {
                const uint32_t b = (base >> shift) & 255, r = (result >> shift) & 255;
                o |= (b == r ? b : MixByte(b, r, c)) << shift;
            }
        }
        *out = o;
        return true;
    }
    static const uint32_t* Row(const CImage32* tile, int32_t y) { return tile->pixels + y * kTileSide; }
    static uint32_t* Row(CImage32* tile, int32_t y) { return tile->pixels + y * kTileSide; }
};

struct TDepth8 {
    using Grid = CImageTile8;
    using Pixel = uint8_t;
    static constexpr int kLanes = 1;
    static void ToLanes(uint8_t p, uint16_t* lanes) { lanes[0] = p; }
    template <class Acc>
    static uint8_t FromSums(const Acc* s, Acc sv) {
        return s[0] == 0 ? 0 : uint8_t(s[0] / sv);
    }
    static void SumsToPixels(const int32_t* acc, const int32_t* w, int32_t step, int32_t count, uint8_t* out) {
        LaneSumsToPixels8(acc, w, step, count, out);
    }
    static bool Mix(uint8_t base, uint8_t result, uint32_t c, uint8_t* out) {
        *out = uint8_t(MixByte(base, result, c));
        return true;
    }
    static const uint8_t* Row(const CImage8* tile, int32_t y) { return (tile->pixels + tile->RowOffset(y)); }
    static uint8_t* Row(CImage8* tile, int32_t y) { return (tile->pixels + tile->RowOffset(y)); }
};

// The clipped rectangle and the weights of one blur.
struct TBlurSetup {
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    std::vector<int32_t> weights;  // index = distance, 0 .. radius
    int32_t radius = 0;
    // The largest sum fits 31 bits: the fast lanes may sum in 32-bit integers.
    bool sums32 = true;
};

TBlurSetup MakeSetup(const TFilterTarget& target, int32_t width, int32_t height, double sigma) {
    TBlurSetup s;
    const NRECT& r = target.rect;
    s.x0 = std::max(r.x, 0);
    s.x1 = int32_t(std::min<int64_t>(r.Right(), width));
    s.y0 = std::max(r.y, 0);
    s.y1 = int32_t(std::min<int64_t>(r.Bottom(), height));
    // Taps farther than the longest line never fall inside it: the table stops there.
    const int32_t longest = std::max(1, std::max(s.x1 - s.x0, s.y1 - s.y0));
    const double reach = std::isfinite(sigma) && sigma > 0 ? 3.0 * sigma : 0.0;
    s.radius = int32_t(std::min<double>(reach, longest));
    s.weights = GaussianWeights64(sigma, s.radius);
    int64_t total = 0;
    for (int32_t d = -s.radius; d <= s.radius; ++d) total += s.weights[size_t(std::abs(d))];
    s.sums32 = total * 65025 < (int64_t(1) << 31);
    return s;
}

// Line buffers of one thread.
template <class D>
struct TLineWork {
    std::vector<typename D::Pixel> in;
    std::vector<uint16_t> lanes;
    std::vector<int32_t> acc32;
    std::vector<int64_t> acc64;
    std::vector<int32_t> sv;
    std::vector<uint8_t> mask;
    std::vector<typename D::Pixel> out;
};

// The buffers of one band of columns.
template <class D>
struct TColumnWork {
    std::vector<typename D::Pixel> block;
    std::vector<typename D::Pixel> out;
    std::vector<uint8_t> write;
    std::vector<uint16_t> lanes;

    // Room for a band of a whole tile's columns at once (the first and last bands may be narrower),
    // so that the buffers grow once per run rather than leave the smaller ones in the thread's heap.
    void Reserve(int32_t columnLength, int32_t radius, bool withLanes) {
        const size_t pixels = size_t(kTileSide) * size_t(columnLength);
        block.reserve(pixels);
        out.reserve(pixels);
        write.reserve(pixels);
        if (withLanes) lanes.reserve((size_t(columnLength) + 2 * size_t(radius)) * kTileSide * D::kLanes);
    }
};

// Taps summed between two looks at the stop in the sums of 64 bits, whose kernels are the widest.
constexpr int32_t kTapsPerLook = 256;
// Pixels of a line under a selection between two looks at the stop.
constexpr int32_t kMaskedPixelsPerLook = 64;

// Sums of one zero-padded line into acc: acc[k] = sum over d of w(|d|) x lanes[k + R + d]. A wide
// kernel makes one line a long piece of work: the stop is looked at as the taps go (the sums are
// then unfinished, and the caller drops them).
template <class Acc>
void ConvolveLanes(const uint16_t* lanes, int32_t count, int32_t lanesPerItem, const std::vector<int32_t>& w,
                   int32_t radius, Acc* acc, CParallelStop& stop) {
    const int32_t n = count * lanesPerItem;
    const uint16_t* centre = lanes + size_t(radius) * lanesPerItem;
    for (int32_t i = 0; i < n; ++i) acc[i] = Acc(w[0]) * centre[i];
    for (int32_t d = 1; d <= radius; ++d) {
        if (d % kTapsPerLook == 0 && !stop.Continue()) return;
        const Acc wd = w[size_t(d)];
        if (wd == 0) continue;
        const uint16_t* left = centre - size_t(d) * lanesPerItem;
        const uint16_t* right = centre + size_t(d) * lanesPerItem;
        for (int32_t i = 0; i < n; ++i) acc[i] += wd * (Acc(left[i]) + Acc(right[i]));
    }
}

// The weight sum of each position of a line of `length` taps (the taps inside it only): the taps
// left of k reach min(R, k) far and those right of it min(R, length - 1 - k), so each sum is two
// running sums of the weights, whatever the kernel's width.
void LineWeightSums(int32_t length, const std::vector<int32_t>& w, int32_t radius, std::vector<int32_t>* sv) {
    std::vector<int32_t> upTo(size_t(radius) + 1);
    int32_t sum = 0;
    for (int32_t d = 0; d <= radius; ++d) upTo[size_t(d)] = sum += w[size_t(d)];
    sv->assign(size_t(length), 0);
    for (int32_t k = 0; k < length; ++k) {
        const int32_t left = std::min(radius, k), right = std::min(radius, length - 1 - k);
        (*sv)[size_t(k)] = upTo[size_t(left)] + upTo[size_t(right)] - w[0];
    }
}

// The plain results of one line of `length` pixels (in[]), written to out[]; false when the stop
// stopped it (out[] is then unfinished).
template <class D>
bool BlurLinePlain(TLineWork<D>& work, int32_t length, const TBlurSetup& s, CParallelStop& stop) {
    const int32_t R = s.radius, L = D::kLanes;
    // Only the padding is cleared: every lane between is written below.
    work.lanes.resize(size_t(length + 2 * R) * L);
    std::fill_n(work.lanes.begin(), size_t(R) * L, uint16_t(0));
    std::fill_n(work.lanes.begin() + std::ptrdiff_t(size_t(length + R) * L), size_t(R) * L, uint16_t(0));
    for (int32_t k = 0; k < length; ++k) D::ToLanes(work.in[size_t(k)], &work.lanes[size_t(k + R) * L]);
    work.out.resize(size_t(length));
    if (s.sums32) {
        work.acc32.resize(size_t(length) * L);
        ConvolveLanes32(work.lanes.data(), length * L, L, s.weights.data(), R, work.acc32.data());
        D::SumsToPixels(work.acc32.data(), work.sv.data(), 1, length, work.out.data());
    } else {
        work.acc64.resize(size_t(length) * L);
        ConvolveLanes(work.lanes.data(), length, L, s.weights, R, work.acc64.data(), stop);
        if (stop.Stopped()) return false;
        for (int32_t k = 0; k < length; ++k)
            work.out[size_t(k)] = D::FromSums(&work.acc64[size_t(k) * L], int64_t(work.sv[size_t(k)]));
    }
    return true;
}

// One line under a selection: tap weights scaled by the mask under each tap (mask[] holds the mask
// along the line), each result mixed with its own input pixel by the mask at the pixel. write[k]
// tells whether out[k] is to be written. False when the stop stopped it (out[] is then unfinished).
template <class D>
bool BlurLineMasked(TLineWork<D>& work, int32_t length, const TBlurSetup& s, std::vector<uint8_t>* write,
                    CParallelStop& stop) {
    const int32_t R = s.radius;
    work.out.resize(size_t(length));
    write->assign(size_t(length), 0);
    for (int32_t k = 0; k < length; ++k) {
        if (k % kMaskedPixelsPerLook == 0 && !stop.Continue()) return false;
        int64_t sv = 0, sums[4] = {0, 0, 0, 0};
        for (int32_t d = std::max(-R, -k); d <= R && k + d < length; ++d) {
            int64_t v = s.weights[size_t(std::abs(d))];
            const int64_t m = work.mask[size_t(k + d)];
            if (m != 255) v = v * m / 255;
            sv += v;
            uint16_t lanes[4];
            D::ToLanes(work.in[size_t(k + d)], lanes);
            for (int c = 0; c < D::kLanes; ++c) sums[c] += v * lanes[c];
        }
        const typename D::Pixel result = D::FromSums(sums, sv);
        const uint32_t c = work.mask[size_t(k)];
        if (c == 255) {
            work.out[size_t(k)] = result;
            (*write)[size_t(k)] = 1;
        } else {
            typename D::Pixel mixed{};
            if (D::Mix(work.in[size_t(k)], result, c, &mixed)) {
                work.out[size_t(k)] = mixed;
                (*write)[size_t(k)] = 1;
            }
        }
    }
    return true;
}

bool AllZero(const uint32_t* p, int32_t n) {
    for (int32_t i = 0; i < n; ++i)
        if (p[i]) return false;
    return true;
}
bool AllZero(const uint8_t* p, int32_t n) {
    for (int32_t i = 0; i < n; ++i)
        if (p[i]) return false;
    return true;
}

// Reads pixels x0 .. x0 + n - 1 of row y (absent tiles read 0).
template <class D>
void ReadRow(const typename D::Grid& g, int32_t x0, int32_t y, int32_t n, typename D::Pixel* out) {
    const int32_t row = y / kTileSide, ty = y % kTileSide;
    int32_t x = x0;
    while (x < x0 + n) {
        const int32_t column = x / kTileSide, tx = x % kTileSide;
        const int32_t span = std::min(kTileSide - tx, x0 + n - x);
        const auto* tile = g.GetTile(column, row);
        if (tile) std::memcpy(out + (x - x0), D::Row(tile, ty) + tx, size_t(span) * sizeof(typename D::Pixel));
        else std::memset(out + (x - x0), 0, size_t(span) * sizeof(typename D::Pixel));
        x += span;
    }
}

// Writes pixels x0 .. x0 + n - 1 of row y where write is null or set; an all-zero piece creates no
// tile.
template <class D>
void WriteRow(typename D::Grid* g, int32_t x0, int32_t y, int32_t n, const typename D::Pixel* in,
              const uint8_t* write) {
    if (uint32_t(y) >= g->height) return;
    const int32_t row = y / kTileSide, ty = y % kTileSide;
    int32_t x = std::max(x0, 0);
    const int32_t end = int32_t(std::min<int64_t>(int64_t(x0) + n, g->width));
    while (x < end) {
        const int32_t column = x / kTileSide, tx = x % kTileSide;
        const int32_t span = std::min(kTileSide - tx, end - x);
        auto* tile = g->GetTile(column, row);
        if (!tile) {
            bool any = false;
            for (int32_t i = 0; i < span && !any; ++i) any = in[x - x0 + i] != 0 && (!write || write[x - x0 + i]);
            if (any) tile = g->GetOrCreateTile(column, row);
        }
        if (tile) {
            auto* dst = D::Row(tile, ty) + tx;
            for (int32_t i = 0; i < span; ++i)
                if (!write || write[x - x0 + i]) dst[i] = in[x - x0 + i];
        }
        x += span;
    }
}

// Runs fn(band) for bands first .. last on the threads, reporting progress from base to base + 50 %
// as bands finish; no band is begun once the stop is stopped.
template <class TFn>
void RunBands(int32_t first, int32_t last, CParallelStop& stop, double base, double perBand, const TFn& fn) {
    if (last < first) return;
    ParallelItemsReporting(
        last - first + 1, [&](int32_t i) { fn(first + i); },
        [&](int32_t done) { stop.Report(std::min(base + 50.0, base + perBand * done)); }, &stop);
}

// The buffers of one block of the direct path.
template <class D>
struct TBlockWork {
    std::vector<typename D::Pixel> in;
    std::vector<uint16_t> rowLanes;
    std::vector<typename D::Pixel> across;
    std::vector<uint16_t> columnLanes;
    std::vector<int32_t> acc;
    std::vector<typename D::Pixel> out;

    // Room for the largest block of a run at once (columns of one tile, `rows` rows, `radius` each
    // side), so that the buffers grow once instead of block by block: each smaller buffer given
    // back on the way would stay in the thread's heap beside the larger one.
    void Reserve(int32_t radius, int32_t rows) {
        const size_t R = size_t(radius), B = kTileSide, L = D::kLanes, tall = size_t(rows) + 2 * R;
        in.reserve(B + 2 * R);
        rowLanes.reserve((B + 2 * R) * L);
        acc.reserve(B * L);
        across.reserve(tall * B);
        columnLanes.reserve(tall * B * L);
        out.reserve(B);
    }
};

// The plain blur into another grid without a pass-sized grid in between: the destination is cut
// into blocks of one tile column and one or more tile rows, and each block runs the row pass over
// its own rows and `radius` rows each side (the margins computed twice, by both neighbours), then
// the column pass from those rows straight into its own tiles. The results are the two-pass
// results: each row and column sum sees the same taps. A column whose row-pass results are all 0
// takes the source's pixels, as in the two-pass form; that is known only when every block is
// done, so those columns are written last. False when the stop stopped it.
template <class D>
bool BlurByBlocks(CParallelStop& stop, const typename D::Grid& source, typename D::Grid* destination,
                  const TBlurSetup& s, const std::vector<int32_t>& rowSums, const std::vector<int32_t>& columnSums) {
    using Pixel = typename D::Pixel;
    const int32_t R = s.radius, L = D::kLanes;
    // Blocks several tiles tall for wide kernels, so the margins stay a small share of the rows.
    const int32_t H = kTileSide * std::clamp((2 * R + 31) / 32, 1, 16);
    const int32_t band0 = s.y0 / H, bands = (s.y1 - 1) / H - band0 + 1;
    const int32_t column0 = s.x0 / kTileSide, columns = (s.x1 - 1) / kTileSide - column0 + 1;
    const int32_t rowLength = s.x1 - s.x0;
    std::vector<uint8_t> seen(size_t(bands) * size_t(rowLength), 0);
    const int32_t items = bands * columns;
    ParallelItemsReporting(
        items,
        [&](int32_t item) {
            const int32_t band = item / columns, column = column0 + item % columns;
            const int32_t X0 = std::max(s.x0, column * kTileSide),
                          X1 = std::min(s.x1, (column + 1) * kTileSide);
            const int32_t Y0 = std::max(s.y0, (band0 + band) * H), Y1 = std::min(s.y1, (band0 + band + 1) * H);
            const int32_t B = X1 - X0;
            const int32_t rx0 = std::max(s.x0, X0 - R), rx1 = std::min(s.x1, X1 + R);
            const int32_t ry0 = std::max(s.y0, Y0 - R), ry1 = std::min(s.y1, Y1 + R);
            thread_local TBlockWork<D> w;
            w.Reserve(R, H);
            // Rows: lanes of positions X0 - R .. X1 + R, zero outside the rectangle.
            w.in.resize(size_t(rx1 - rx0));
            w.rowLanes.assign(size_t(B + 2 * R) * L, 0);
            w.acc.resize(size_t(B) * L);
            w.across.resize(size_t(ry1 - ry0) * B);
            uint8_t* own = &seen[size_t(band) * rowLength + size_t(X0 - s.x0)];
            for (int32_t y = ry0; y < ry1; ++y) {
                // A wide kernel makes one block many seconds of work: the stop is looked at per row.
                if (!stop.Continue()) return;
                Pixel* across = &w.across[size_t(y - ry0) * B];
                ReadRow<D>(source, rx0, y, rx1 - rx0, w.in.data());
                if (AllZero(w.in.data(), rx1 - rx0)) {
                    std::fill_n(across, B, Pixel(0));
                    continue;
                }
                for (int32_t x = rx0; x < rx1; ++x)
                    D::ToLanes(w.in[size_t(x - rx0)], &w.rowLanes[size_t(x - X0 + R) * L]);
                ConvolveLanes32(w.rowLanes.data(), B * L, L, s.weights.data(), R, w.acc.data());
                D::SumsToPixels(w.acc.data(), &rowSums[size_t(X0 - s.x0)], 1, B, across);
                if (y >= Y0 && y < Y1)
                    for (int32_t i = 0; i < B; ++i) own[i] |= across[i] != 0;
            }
            // Columns: lanes of rows Y0 - R .. Y1 + R, zero outside the rectangle.
            const int32_t stride = B * L;
            w.columnLanes.resize(size_t(Y1 - Y0 + 2 * R) * stride);
            std::fill_n(w.columnLanes.begin(), size_t(ry0 - (Y0 - R)) * stride, uint16_t(0));
            std::fill(w.columnLanes.begin() + std::ptrdiff_t(size_t(ry1 - (Y0 - R)) * stride), w.columnLanes.end(),
                      uint16_t(0));
            for (int32_t y = ry0; y < ry1; ++y) {
                const Pixel* across = &w.across[size_t(y - ry0) * B];
                uint16_t* lanes = &w.columnLanes[size_t(y - (Y0 - R)) * stride];
                for (int32_t i = 0; i < B; ++i) D::ToLanes(across[i], lanes + size_t(i) * L);
            }
            w.out.resize(size_t(B));
            for (int32_t y = Y0; y < Y1; ++y) {
                if (!stop.Continue()) return;
                ConvolveLanes32(&w.columnLanes[size_t(y - Y0) * stride], stride, stride, s.weights.data(), R,
                                w.acc.data());
                D::SumsToPixels(w.acc.data(), &columnSums[size_t(y - s.y0)], 0, B, w.out.data());
                WriteRow<D>(destination, X0, y, B, w.out.data(), nullptr);
            }
        },
        [&](int32_t done) { stop.Report(100.0 * done / items); }, &stop);
    if (stop.Stopped()) return false;

    // Columns whose row-pass results were all 0 hold 0 now: they take the source's pixels.
    std::vector<uint8_t> live(size_t(rowLength), 0);
    for (int32_t b = 0; b < bands; ++b)
        for (int32_t i = 0; i < rowLength; ++i) live[size_t(i)] |= seen[size_t(b) * rowLength + size_t(i)];
    const int32_t tileRow0 = s.y0 / kTileSide, tileRows = (s.y1 - 1) / kTileSide - tileRow0 + 1;
    ParallelItems(columns * tileRows, [&](int32_t item) {
        const int32_t column = column0 + item % columns, row = tileRow0 + item / columns;
        if (!source.GetTile(column, row) && !destination->GetTile(column, row)) return;
        const int32_t X0 = std::max(s.x0, column * kTileSide), X1 = std::min(s.x1, (column + 1) * kTileSide);
        const int32_t Y0 = std::max(s.y0, row * kTileSide), Y1 = std::min(s.y1, (row + 1) * kTileSide);
        for (int32_t x = X0; x < X1; ++x) {
            if (live[size_t(x - s.x0)]) continue;
            for (int32_t y = Y0; y < Y1; ++y) destination->SetPixel(x, y, source.GetPixel(x, y));
        }
    });
    return true;
}

template <class D>
bool Blur(const TFilterTarget& target, const typename D::Grid& source, typename D::Grid* destination,
          double sigma) {
    using Grid = typename D::Grid;
    using Pixel = typename D::Pixel;
    if (!destination) return true;
    const int32_t width = int32_t(source.width), height = int32_t(source.height);
    const TBlurSetup s = MakeSetup(target, width, height, sigma);
    const CImageTile8* mask = target.mask;
    Grid across;
    if (mask) across.Copy(source);
    else across.Resize(width, height);
    if (s.x0 >= s.x1 || s.y0 >= s.y1) {
        if (mask) destination->Copy(across);
        return true;
    }
    const int32_t ox = target.offsetX, oy = target.offsetY;
    const int32_t rowLength = s.x1 - s.x0, columnLength = s.y1 - s.y0;
    const NRECT& r = target.rect;
    const double rowShare = 50.0 * kTileSide / std::max(r.height, 1),
                 columnShare = 50.0 * kTileSide / std::max(r.width, 1);
    std::vector<int32_t> rowSums, columnSums;
    if (!mask) {
        LineWeightSums(rowLength, s.weights, s.radius, &rowSums);
        LineWeightSums(columnLength, s.weights, s.radius, &columnSums);
    }

    CParallelStop stop(target.progress);
    if (!mask && s.sums32 && &source != destination)
        return BlurByBlocks<D>(stop, source, destination, s, rowSums, columnSums);

    // Rows, by bands of one tile row.
    RunBands(s.y0 / kTileSide, (s.y1 - 1) / kTileSide, stop, 0.0, rowShare, [&](int32_t band) {
        TLineWork<D> work;
        work.in.resize(size_t(rowLength));
        work.sv = rowSums;
        std::vector<uint8_t> write;
        for (int32_t y = std::max(s.y0, band * kTileSide); y < std::min(s.y1, (band + 1) * kTileSide); ++y) {
            if (!stop.Continue()) return;
            ReadRow<D>(source, s.x0, y, rowLength, work.in.data());
            if (AllZero(work.in.data(), rowLength)) continue;
            if (!mask) {
                if (!BlurLinePlain(work, rowLength, s, stop)) return;
                WriteRow<D>(&across, s.x0, y, rowLength, work.out.data(), nullptr);
            } else {
                work.mask.resize(size_t(rowLength));
                for (int32_t k = 0; k < rowLength; ++k)
                    work.mask[size_t(k)] = mask->GetPixel(s.x0 + k + ox, y + oy);
                if (!BlurLineMasked(work, rowLength, s, &write, stop)) return;
                WriteRow<D>(&across, s.x0, y, rowLength, work.out.data(), write.data());
            }
        }
    });
    if (stop.Stopped()) return false;
    if (mask) destination->Copy(across);

    // Columns, by bands of one tile column: the band's rows are read into a block first, so each
    // output row sums whole rows of the block.
    const bool inPlace = &source == destination;
    RunBands(s.x0 / kTileSide, (s.x1 - 1) / kTileSide, stop, 50.0, columnShare, [&](int32_t band) {
        const int32_t bx0 = std::max(s.x0, band * kTileSide), bx1 = std::min(s.x1, (band + 1) * kTileSide);
        const int32_t B = bx1 - bx0;
        // The band's buffers are several megabytes: each thread keeps its own from band to band
        // rather than mapping and clearing fresh pages for every band.
        thread_local TColumnWork<D> cw;
        cw.Reserve(columnLength, s.radius, !mask);
        std::vector<Pixel>& block = cw.block;
        block.resize(size_t(B) * columnLength);
        for (int32_t k = 0; k < columnLength; ++k)
            ReadRow<D>(across, bx0, s.y0 + k, B, &block[size_t(k) * B]);
        std::vector<uint8_t> live(size_t(B), 0);
        for (int32_t k = 0; k < columnLength; ++k)
            for (int32_t i = 0; i < B; ++i) live[size_t(i)] |= block[size_t(k) * B + i] != 0;
        std::vector<Pixel>& out = cw.out;
        out.resize(size_t(B) * columnLength);
        std::vector<uint8_t>& write = cw.write;
        write.assign(size_t(B) * columnLength, 0);
        if (!mask) {
            // All columns of the band at once: lanes of B pixels per row; only the padding rows
            // are cleared, every lane between is written.
            const int32_t R = s.radius, L = D::kLanes * B;
            std::vector<uint16_t>& lanes = cw.lanes;
            lanes.resize(size_t(columnLength + 2 * R) * L);
            std::fill_n(lanes.begin(), size_t(R) * L, uint16_t(0));
            std::fill_n(lanes.begin() + std::ptrdiff_t(size_t(columnLength + R) * L), size_t(R) * L, uint16_t(0));
            for (int32_t k = 0; k < columnLength; ++k)
                for (int32_t i = 0; i < B; ++i)
                    D::ToLanes(block[size_t(k) * B + i], &lanes[size_t(k + R) * L + size_t(i) * D::kLanes]);
            std::vector<int32_t> acc32(s.sums32 ? size_t(L) : 0);
            std::vector<int64_t> acc64(s.sums32 ? 0 : size_t(L));
            std::vector<Pixel> sums(s.sums32 ? size_t(B) : 0);
            for (int32_t k = 0; k < columnLength; ++k) {
                if (!stop.Continue()) return;
                const uint16_t* at = &lanes[size_t(k) * L];
                if (s.sums32) {
                    ConvolveLanes32(at, L, L, s.weights.data(), R, acc32.data());
                    D::SumsToPixels(acc32.data(), &columnSums[size_t(k)], 0, B, sums.data());
                } else {
                    ConvolveLanes(at, 1, L, s.weights, R, acc64.data(), stop);
                    if (stop.Stopped()) return;
                }
                for (int32_t i = 0; i < B; ++i) {
                    if (!live[size_t(i)]) continue;
                    out[size_t(k) * B + i] =
                        s.sums32 ? sums[size_t(i)]
                                 : D::FromSums(&acc64[size_t(i) * D::kLanes], int64_t(columnSums[size_t(k)]));
                    write[size_t(k) * B + i] = 1;
                }
            }
        } else {
            TLineWork<D> work;
            std::vector<uint8_t> columnWrite;
            for (int32_t i = 0; i < B; ++i) {
                if (!live[size_t(i)]) continue;
                if (!stop.Continue()) return;
                work.in.resize(size_t(columnLength));
                work.mask.resize(size_t(columnLength));
                for (int32_t k = 0; k < columnLength; ++k) {
                    work.in[size_t(k)] = block[size_t(k) * B + i];
                    work.mask[size_t(k)] = mask->GetPixel(bx0 + i + ox, s.y0 + k + oy);
                }
                if (!BlurLineMasked(work, columnLength, s, &columnWrite, stop)) return;
                for (int32_t k = 0; k < columnLength; ++k) {
                    out[size_t(k) * B + i] = work.out[size_t(k)];
                    write[size_t(k) * B + i] = columnWrite[size_t(k)];
                }
            }
        }
        // A column whose input is all 0 is not blurred. Used in place it keeps the source's
        // pixels; into another grid it takes them too, so no earlier content of the destination
        // is left standing there.
        if (!mask && !inPlace) {
            for (int32_t i = 0; i < B; ++i) {
                if (live[size_t(i)]) continue;
                for (int32_t k = 0; k < columnLength; ++k) {
                    out[size_t(k) * B + i] = source.GetPixel(bx0 + i, s.y0 + k);
                    write[size_t(k) * B + i] = 1;
                }
            }
        }
        for (int32_t k = 0; k < columnLength; ++k)
            WriteRow<D>(destination, bx0, s.y0 + k, B, &out[size_t(k) * B], &write[size_t(k) * B]);
    });
    return !stop.Stopped();
}

}  // namespace

bool GaussianBlurTiles32(const TFilterTarget& target, const CImageTile32& source, CImageTile32* destination,
                         double sigma) {
    return Blur<TDepth32>(target, source, destination, sigma);
}

bool GaussianBlurTiles8(const TFilterTarget& target, const CImageTile8& source, CImageTile8* destination,
                        double sigma) {
    return Blur<TDepth8>(target, source, destination, sigma);
}

int64_t GaussianBlurWorkBytes(const TFilterTarget& target, const TFilterGrid& grid, double sigma, bool inPlace) {
    return GaussianBlurWorkUse(target, grid, sigma, inPlace).bytes;
}

TMemoryUse GaussianBlurWorkUse(const TFilterTarget& target, const TFilterGrid& grid, double sigma, bool inPlace) {
    const bool mask = target.mask != nullptr;
    const int64_t P = grid.PixelBytes(), L = grid.bits == 32 ? 4 : 1;
    const TBlurSetup s = MakeSetup(target, int32_t(grid.width), int32_t(grid.height), sigma);
    // The grid between the passes: a copy of the source under a selection, the row pass's results.
    const int64_t copied = mask ? grid.tiles : 0;
    if (s.x0 >= s.x1 || s.y0 >= s.y1) return FilterGridUse(grid, copied);
    const int64_t R = s.radius, B = kTileSide;
    const int64_t rowLength = s.x1 - s.x0, columnLength = s.y1 - s.y0;
    const int64_t tileRows = (s.y1 - 1) / kTileSide - s.y0 / kTileSide + 1,
                  tileColumns = (s.x1 - 1) / kTileSide - s.x0 / kTileSide + 1;
    const int64_t tables = int64_t(s.weights.size()) * 4 + (rowLength + columnLength) * 4;
    if (!mask && s.sums32 && !inPlace) {
        // BlurByBlocks: no grid between the passes, each thread's rows of its block.
        const int64_t H = kTileSide * std::clamp<int64_t>((2 * R + 31) / 32, 1, 16);
        const int64_t bands = (s.y1 - 1) / H - s.y0 / H + 1;
        const int64_t perThread = (B + 2 * R) * (P + 2 * L) + B * L * 4 + (H + 2 * R) * B * (P + 2 * L) + B * P;
        return TMemoryUse{FilterGridBytes(grid, 0) + tables + bands * rowLength + rowLength +
                          FilterThreadsFor(bands * tileColumns) * perThread};
    }
    const TMemoryUse across = FilterGridUse(grid, copied + FilterRectSlots(grid, NRECT(s.x0, s.y0, int32_t(rowLength),
                                                                                         int32_t(columnLength))));
    const int64_t accBytes = s.sums32 ? 4 : 8;
    const int64_t perRow = rowLength * (2 * P + 4 + L * accBytes) + (rowLength + 2 * R) * L * 2 + (mask ? 2 * rowLength : 0);
    int64_t perColumn = B * columnLength * (2 * P + 1) + B * (L * 8 + P + 1);
    if (mask) perColumn += columnLength * (2 * P + 2);
    else perColumn += (columnLength + 2 * R) * B * L * 2;
    return across + TMemoryUse{tables + std::max(FilterThreadsFor(tileRows) * perRow,
                                                 FilterThreadsFor(tileColumns) * perColumn)};
}

}  // namespace tavu
