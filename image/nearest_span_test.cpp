#include "image/nearest_span.h"

#include <gtest/gtest.h>

#include <vector>

#include "image/blt_info.h"
#include "image/pixel_test_util.h"
#include "image/row_kernel32.h"
#include "image/scaling_test_util.h"

using namespace tavu;

// Against the copy mode of the scaled row kernel, at every vector level: rows of 0 to 300
// samples, steps below, at and above one pixel, starts inside and past the first pixel. The
// source holds exactly the pixels the samples reach, so a load past them would be caught.
TEST(NearestSpan, CopiesAsTheScaledRowKernel) {
    testing_util::PixelRandom rnd(21);
    const int32_t steps[] = {0,      1,      1000,   32768,  65535,  65536,  65537,  109227,
                             131072, 131073, 196608, 218453, 262143, 262144, 262145, 300000};
    const int32_t starts[] = {0, 1, 65535, 3 * 65536 + 7};
    for (int32_t count = 0; count <= 300; count += (count < 20 ? 1 : 17))
        for (int32_t step : steps)
            for (int32_t start : starts) {
                const int32_t units = count ? int32_t((start + int64_t(count - 1) * step) >> 16) + 1 : 1;
                const std::vector<uint32_t> src = rnd.Pixels(units);
                std::vector<uint32_t> rule(size_t(count) + 2, 7u);
                StretchBltSpan32(TBltInfo32(), src.data(), rule.data(), 1, count, start, step);
                for (int32_t level = 0; level < SupportedSimdLevelCount(); ++level) {
                    const testing_util::ScopedSimdLevel simd{TSimdLevel(level)};
                    std::vector<uint32_t> fast(size_t(count) + 2, 7u);
                    NearestSpan32(src.data(), units, fast.data() + 1, count, start, step);
                    ASSERT_EQ(fast, rule) << count << " " << step << " " << start << " level " << level;
                }
            }
}

// The 8-bit sampler against its rule, dst[i] = src[(start + i * step) >> 16], at every vector
// level, with steps on both sides of the widest that eight samples of sixteen bytes allow.
TEST(NearestSpan, SamplesBytesAsTheRule) {
    testing_util::PixelRandom rnd(22);
    const int32_t steps[] = {0, 1, 65535, 65536, 65537, 109227, 131072, 140433, 140434, 300000};
    const int32_t starts[] = {0, 1, 65535, 3 * 65536 + 7};
    for (int32_t count = 0; count <= 300; count += (count < 20 ? 1 : 17))
        for (int32_t step : steps)
            for (int32_t start : starts) {
                const int32_t units = count ? int32_t((start + int64_t(count - 1) * step) >> 16) + 1 : 1;
                std::vector<uint8_t> src{};
                src.resize(size_t(units));
                for (uint8_t& b : src) b = uint8_t(rnd.Pixels(1)[0]);
                std::vector<uint8_t> rule(size_t(count) + 2, 7);
                for (int32_t i = 0; i < count; ++i) rule[size_t(i) + 1] = src[size_t((start + int64_t(i) * step) >> 16)];
                for (int32_t level = 0; level < SupportedSimdLevelCount(); ++level) {
                    const testing_util::ScopedSimdLevel simd{TSimdLevel(level)};
                    std::vector<uint8_t> fast(size_t(count) + 2, 7);
                    NearestSpan8(src.data(), units, fast.data() + 1, count, start, step);
                    ASSERT_EQ(fast, rule) << count << " " << step << " " << start << " level " << level;
                }
            }
}
