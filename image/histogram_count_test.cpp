#include "image/histogram_count.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "image/parallel_for.h"
#include "image/simd_level.h"

namespace tavu {
namespace {

// Pixels of the kinds a counter meets: runs of one colour, smooth noisy colour, pixels without
// alpha (with colour left in them) among opaque ones, random values, and noisy grey, now and then
// with a pixel whose channels differ by one.
std::vector<uint32_t> MixedPixels(size_t n) {
    std::mt19937 random(7);
    std::vector<uint32_t> pixels(n);
    for (size_t i = 0; i < n; ++i) {
        const uint32_t r = random();
        switch ((i / 300) % 5) {
            case 0: pixels[i] = 0xFF102030u; break;
            case 1: pixels[i] = 0xFF000000u | uint32_t(100 + i % 50 + (r & 7)) << 16 | (r & 0xFFFF); break;
            case 2: pixels[i] = (r & 3) == 0 ? r & 0x00FFFFFFu : r | 0x01000000u; break;
            case 3: pixels[i] = r; break;
            default: pixels[i] = 0xFF000000u | (((r & 0xFF) * 0x010101u) ^ ((r >> 8) % 61 == 0 ? 0x100u : 0u)); break;
        }
    }
    return pixels;
}

// Counted in pieces of every length, some odd, on one thread (going on to the tables of pairs) or on
// several at once and summed, the counts are those of one pixel at a time, at every processor
// level.
TEST(HistogramCounter, PiecesOnManyThreadsCountAsOnePixelAtATime) {
    // Enough pixels for one counter to go on to its tables of pairs.
    const std::vector<uint32_t> pixels = MixedPixels(600000);
    std::vector<uint32_t> red(256, 0), green(256, 0), blue(256, 0), grey(256, 0);
    for (uint32_t c : pixels) {
        ++grey[c & 0xFF];
        if (!(c >> 24)) continue;
        ++red[(c >> 16) & 0xFF];
        ++green[(c >> 8) & 0xFF];
        ++blue[c & 0xFF];
    }
    std::vector<uint8_t> values(pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i) values[i] = uint8_t(pixels[i]);
    // Pieces 0, 1, 2, ... 1099 long, again and again, one after another.
    std::vector<size_t> starts{0};
    for (size_t length = 0; starts.back() + length % 1100 <= pixels.size(); ++length)
        starts.push_back(starts.back() + length % 1100);
    starts.back() = pixels.size();
    for (int32_t run = 0; run < 2 * SupportedSimdLevelCount(); ++run) {
        const int32_t level = run / 2, threads = run % 2 ? 4 : 1;
        SetSimdLevelForTesting(TSimdLevel(level));
        SetWorkerThreadCount(threads);
        CHistogramCounters rgb(true), eight(false);
        ParallelFor(int32_t(starts.size() - 1), [&](int32_t i) {
            const size_t begin = starts[size_t(i)], n = starts[size_t(i) + 1] - begin;
            rgb.With([&](CHistogramCounter& counter) { counter.CountRGB(pixels.data() + begin, int64_t(n)); });
            eight.With([&](CHistogramCounter& counter) { counter.Count8(values.data() + begin, int64_t(n)); });
        });
        std::vector<uint32_t> bins(4 * 256, 0);
        rgb.AddTo(bins.data());
        EXPECT_EQ(std::vector<uint32_t>(bins.begin(), bins.begin() + 256), std::vector<uint32_t>(256, 0));
        EXPECT_EQ(std::vector<uint32_t>(bins.begin() + 256, bins.begin() + 512), red) << threads << " threads, level " << level;
        EXPECT_EQ(std::vector<uint32_t>(bins.begin() + 512, bins.begin() + 768), green) << threads << " threads, level " << level;
        EXPECT_EQ(std::vector<uint32_t>(bins.begin() + 768, bins.end()), blue) << threads << " threads, level " << level;
        std::fill(bins.begin(), bins.end(), 0);
        eight.AddTo(bins.data());
        EXPECT_EQ(std::vector<uint32_t>(bins.begin(), bins.begin() + 256), grey) << threads << " threads, level " << level;
    }
    SetWorkerThreadCount(1);
    SetSimdLevelForTesting(DetectSimdLevel());
}

}  // namespace
}  // namespace tavu
