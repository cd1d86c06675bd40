// Undo snapshots of a brush stroke over an A4 page layer at 600 dpi (4961 x 7016) that already
// holds line art (and, for comparison, over a painted colour page): the tiles meeting the stroke's rectangle
// packed into an undo step and unpacked again, per stroke; and the FastLZ-format block packer alone over the
// stroke's varying tiles at both levels, in MB/s of raw tile bytes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>

#include "document/fastlz.h"
#include "document/tile_packer.h"
#include "image/image_tile.h"
#include "image/rect.h"

namespace {

using tavu::CImageTile32;
using tavu::CImageTile8;
using tavu::CTilePacker;
using tavu::NRECT;

constexpr int kPageW = 4961;
constexpr int kPageH = 7016;

// An anti-aliased round-ended line of the given width: coverage falls off over the last pixel.
template <class TGrid, class TInk>
void DrawLine(TGrid* grid, double x0, double y0, double x1, double y1, double width, TInk ink) {
    const double r = width / 2;
    const int xa = int(std::floor(std::min(x0, x1) - r - 1)), xb = int(std::ceil(std::max(x0, x1) + r + 1));
    const int ya = int(std::floor(std::min(y0, y1) - r - 1)), yb = int(std::ceil(std::max(y0, y1) + r + 1));
    const double dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    for (int y = ya; y <= yb; ++y)
        for (int x = xa; x <= xb; ++x) {
            double t = len2 > 0 ? ((x - x0) * dx + (y - y0) * dy) / len2 : 0;
            t = std::fmax(0, std::fmin(1, t));
            const double d = std::hypot(x - (x0 + t * dx), y - (y0 + t * dy));
            const double cover = std::fmin(1, std::fmax(0, r + 0.5 - d));
            if (cover > 0) ink(grid, x, y, uint8_t(cover * 255));
        }
}

// Ink over what is there (the larger coverage wins), black for 32-bit pixels.
void Ink32(CImageTile32* g, int x, int y, uint8_t a) {
    if ((g->GetPixel(x, y) >> 24) < a) g->SetPixel(x, y, uint32_t(a) << 24);
}
void Ink8(CImageTile8* g, int x, int y, uint8_t a) {
    if (g->GetPixel(x, y) < a) g->SetPixel(x, y, a);
}

// Polylines of a wavy curve.
template <class TGrid, class TInk>
NRECT DrawCurve(TGrid* grid, double x0, double y0, double x1, double y1, double amplitude, double width,
                TInk ink) {
    constexpr int kSteps = 64;
    double px = x0, py = y0;
    for (int i = 1; i <= kSteps; ++i) {
        const double t = double(i) / kSteps;
        const double x = x0 + (x1 - x0) * t, y = y0 + (y1 - y0) * t + amplitude * std::sin(t * 9.0);
        DrawLine(grid, px, py, x, y, width, ink);
        px = x;
        py = y;
    }
    const int pad = int(width) + 2;
    const int left = int(std::min(x0, x1)) - pad, top = int(std::min(y0, y1) - std::fabs(amplitude)) - pad;
    return NRECT(left, top, int(std::fabs(x1 - x0)) + 2 * pad,
                 int(std::fabs(y1 - y0) + 2 * std::fabs(amplitude)) + 2 * pad);
}

// The page with earlier line art, then the stroke; its rectangle is what the undo step saves.
template <class TGrid, class TInk>
NRECT MakePage(TGrid* grid, TInk ink) {
    grid->Resize(kPageW, kPageH);
    uint32_t state = 77;
    auto next = [&state](int n) {
        state = state * 22695477u + 1u;
        return int((state >> 8) % uint32_t(n));
    };
    for (int i = 0; i < 120; ++i) {
        const double x = next(kPageW), y = next(kPageH);
        DrawCurve(grid, x, y, x + 200 + next(900), y + next(400) - 200, 40 + next(80), 2 + next(6), ink);
    }
    return DrawCurve(grid, 900, 3000, 2900, 3600, 250, 10, ink);
}

struct Page32 {
    CImageTile32 grid;
    NRECT stroke;
    Page32() { stroke = MakePage(&grid, Ink32); }
};
struct Page8 {
    CImageTile8 grid;
    NRECT stroke;
    Page8() { stroke = MakePage(&grid, Ink8); }
};
// A painted colour page: the stroke's area holds an opaque colour wash with grain, as a scanned
// or painted picture does, which packs far less well than line art.
struct Page32Painted {
    CImageTile32 grid;
    NRECT stroke;
    Page32Painted() {
        stroke = MakePage(&grid, Ink32);
        NRECT r = stroke;
        r.AlignToGrid(128);
        uint32_t state = 5;
        for (int y = r.y; y < r.Bottom(); ++y)
            for (int x = r.x; x < r.Right(); ++x) {
                state = state * 22695477u + 1u;
                const uint32_t grain = (state >> 16) & 7;
                const uint32_t red = (x / 7 + grain) & 255, green = (y / 5 + grain) & 255,
                               blue = ((x + y) / 11 + grain) & 255;
                grid.SetPixel(x, y, 0xff000000u | red << 16 | green << 8 | blue);
            }
    }
};
const Page32Painted& GetPage32Painted() {
    static Page32Painted page;
    return page;
}
const Page32& GetPage32() {
    static Page32 page;
    return page;
}
const Page8& GetPage8() {
    static Page8 page;
    return page;
}

// The stroke's tiles that hold more than one value: what the block packer compresses.
template <class TGrid>
std::vector<const uint8_t*> VaryingTiles(const TGrid& grid, NRECT r) {
    r.AlignToGrid(128);
    std::vector<const uint8_t*> out;
    for (int row = r.y / 128; row < r.Bottom() / 128; ++row)
        for (int col = r.x / 128; col < r.Right() / 128; ++col) {
            const auto* tile = grid.GetTile(col, row);
            if (!tile) continue;
            typename TGrid::Value value;
            if (!tile->IsUniform(&value)) out.push_back(reinterpret_cast<const uint8_t*>(tile->pixels));
        }
    return out;
}

// Recording the stroke (packing the tiles meeting its rectangle, what follows every stroke) and
// undoing it (unpacking them into the layer), per stroke; the argument is the packing mode
// (0 raw, 1 zlib, 2 FastLZ format).
template <class TPage>
void StrokeUndo(benchmark::State& state, const TPage& page, bool unpack) {
    using TGrid = std::remove_cv_t<decltype(page.grid)>;
    const int32_t mode = int32_t(state.range(0));
    const NRECT& r = page.stroke;
    TGrid target;
    target.Resize(kPageW, kPageH);
    CTilePacker<TGrid> once(mode);
    once.Pack(page.grid, r.x, r.y, r.width, r.height);
    for (auto _ : state) {
        if (unpack) {
            once.Unpack(&target);
            benchmark::DoNotOptimize(target.tiles);
        } else {
            CTilePacker<TGrid> packer(mode);
            packer.Pack(page.grid, r.x, r.y, r.width, r.height);
            benchmark::DoNotOptimize(packer.stream.GetBuffer());
        }
    }
    const size_t varying = VaryingTiles(page.grid, r).size();
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(varying * TGrid::kTileBytes));
    state.counters["tiles"] = double(varying);
    state.counters["packed_KiB"] = double(once.stream.GetLength()) / 1024;
}

void BM_StrokePack32(benchmark::State& s) {
    StrokeUndo(s, GetPage32(), false);
}
void BM_StrokeUnpack32(benchmark::State& s) {
    StrokeUndo(s, GetPage32(), true);
}
void BM_StrokePack8(benchmark::State& s) {
    StrokeUndo(s, GetPage8(), false);
}
void BM_StrokeUnpack8(benchmark::State& s) {
    StrokeUndo(s, GetPage8(), true);
}
BENCHMARK(BM_StrokePack32)->Arg(2)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StrokeUnpack32)->Arg(2)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
void BM_StrokePack32Painted(benchmark::State& s) {
    StrokeUndo(s, GetPage32Painted(), false);
}
void BM_StrokeUnpack32Painted(benchmark::State& s) {
    StrokeUndo(s, GetPage32Painted(), true);
}
BENCHMARK(BM_StrokePack32Painted)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StrokeUnpack32Painted)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StrokePack8)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StrokeUnpack8)->Arg(2)->Unit(benchmark::kMillisecond);

// Recording a dab where the stroke's rectangle begins, on a part of the page without a tile: what a
// pack costs besides the tiles it stores.
void BM_DotPack32(benchmark::State& state) {
    const Page32& page = GetPage32();
    const NRECT& r = page.stroke;
    for (auto _ : state) {
        CTilePacker<CImageTile32> packer(tavu::kPackFastLz);
        packer.Pack(page.grid, r.x, r.y, 8, 8);
        benchmark::DoNotOptimize(packer.stream.GetBuffer());
    }
}
BENCHMARK(BM_DotPack32)->Unit(benchmark::kMicrosecond);

// The block packer alone over the stroke's varying tiles: compression, then decompression.
template <class TPage>
void BlockPacker(benchmark::State& state, const TPage& page, bool decompress) {
    using TGrid = std::remove_cv_t<decltype(page.grid)>;
    const int32_t level = int32_t(state.range(0));
    const std::vector<const uint8_t*> tiles = VaryingTiles(page.grid, page.stroke);
    const int32_t raw = int32_t(TGrid::kTileBytes);
    std::vector<std::vector<uint8_t>> blocks(tiles.size(), std::vector<uint8_t>(size_t(raw) * 2));
    int64_t packedBytes = 0;
    for (size_t i = 0; i < tiles.size(); ++i) {
        const int32_t n = tavu::FastLzCompressLevel(level, tiles[i], raw, blocks[i].data());
        blocks[i].resize(size_t(n));
        packedBytes += n;
    }
    std::vector<uint8_t> out(size_t(raw) * 2);
    for (auto _ : state) {
        for (size_t i = 0; i < tiles.size(); ++i) {
            if (decompress)
                benchmark::DoNotOptimize(
                    tavu::FastLzDecompress(blocks[i].data(), int32_t(blocks[i].size()), out.data(), raw));
            else
                benchmark::DoNotOptimize(tavu::FastLzCompressLevel(level, tiles[i], raw, out.data()));
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(tiles.size()) * raw);
    state.counters["ratio_%"] = 100.0 * double(packedBytes) / double(int64_t(tiles.size()) * raw);
}

void BM_FastLzCompress32(benchmark::State& s) {
    BlockPacker(s, GetPage32(), false);
}
void BM_FastLzDecompress32(benchmark::State& s) {
    BlockPacker(s, GetPage32(), true);
}
void BM_FastLzCompress32Painted(benchmark::State& s) {
    BlockPacker(s, GetPage32Painted(), false);
}
void BM_FastLzDecompress32Painted(benchmark::State& s) {
    BlockPacker(s, GetPage32Painted(), true);
}
BENCHMARK(BM_FastLzCompress32Painted)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FastLzDecompress32Painted)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
void BM_FastLzCompress8(benchmark::State& s) {
    BlockPacker(s, GetPage8(), false);
}
void BM_FastLzDecompress8(benchmark::State& s) {
    BlockPacker(s, GetPage8(), true);
}
BENCHMARK(BM_FastLzCompress32)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FastLzDecompress32)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FastLzCompress8)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FastLzDecompress8)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
