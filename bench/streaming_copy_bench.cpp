// Finished 128 x 128 pieces copied into an A4 page at 600 dpi (4961 x 7016), as the compositor
// writes a whole-page image: plain copies, which first read every line they replace, against
// streaming stores.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "image/streaming_copy.h"

namespace {

constexpr int32_t kPageW = 4961;
constexpr int32_t kPageH = 7016;
constexpr int32_t kPiece = 128;

template <class TCopy>
void CopyPieces(benchmark::State& state, TCopy copy) {
    std::vector<uint32_t> page(size_t(kPageW) * kPageH, 1);
    std::vector<uint32_t> piece(size_t(kPiece) * kPiece, 0xFF808080u);
    for (auto _ : state) {
        for (int32_t y = 0; y < kPageH; y += kPiece)
            for (int32_t x = 0; x < kPageW; x += kPiece) {
                const int32_t w = std::min(kPiece, kPageW - x), h = std::min(kPiece, kPageH - y);
                for (int32_t r = 0; r < h; ++r)
                    copy(page.data() + size_t(y + r) * kPageW + x, piece.data() + size_t(r) * kPiece, w);
                tavu::FinishStreamingCopies();
            }
        benchmark::DoNotOptimize(page.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kPageW * kPageH * 4);
}

void BM_PiecesIntoPagePlain(benchmark::State& state) {
    CopyPieces(state, [](uint32_t* d, const uint32_t* s, int32_t n) { std::memcpy(d, s, size_t(n) * 4); });
}
BENCHMARK(BM_PiecesIntoPagePlain)->Unit(benchmark::kMillisecond);

void BM_PiecesIntoPageStreaming(benchmark::State& state) {
    CopyPieces(state, tavu::CopyRowStreaming);
}
BENCHMARK(BM_PiecesIntoPageStreaming)->Unit(benchmark::kMillisecond);

}  // namespace
