#include "image/normal_onto_any_simd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "image/pixel_test_util.h"
#include "image/row_kernel32.h"
#include "image/row_kernel32_simd.h"

namespace tavu {
namespace {

using namespace testing_util;

// The division of the vector paths, proved on every denominator below 65536: for each quotient
// k the numerators k*T and k*T + T - 1, where a rounding error would show first.
TEST(NormalOntoAnySimd, FloorQuotientIsExactForEveryDenominator) {
    std::vector<int32_t> num, den, out;
    for (const TVectorPath path : SupportedVectorPaths()) {
        const TSimdLevel level = path.level;
        if (level == TSimdLevel::Scalar) continue;
        auto divide = path.avx512                 ? FloorQuotientsAvx512
                      : level == TSimdLevel::Avx2 ? FloorQuotientsAvx2
                                                  : FloorQuotientsSse2;
        for (int32_t t = 1; t < 65536; ++t) {
            num.clear();
            for (int32_t k = 0; k < 255; ++k) {
                num.push_back(k * t);
                num.push_back(k * t + t - 1);
            }
            num.push_back(255 * t);
            den.assign(num.size(), t);
            out.assign(num.size(), -1);
            divide(num.data(), den.data(), out.data(), int(num.size()));
            for (size_t i = 0; i < num.size(); ++i)
                ASSERT_EQ(out[i], num[i] / t) << SimdLevelName(level) << (path.avx512 ? " with AVX-512" : "")
                                              << ": " << num[i] << " / " << t;
        }
    }
}

// Mode 25 of the same-scale kernel, or of the scaled one sampling source pixel sx + i * step / 65536
// for destination pixel dx + i.
struct TMode25 {
    bool scaled = false;
    int32_t step = 65536;

    void Run(const std::vector<uint32_t>& src, int sx, std::vector<uint32_t>* dst, int dx, int n,
             uint8_t opacity) const {
        TBltInfo32 info;
        info.mode = 25;
        info.opacity = opacity;
        if (scaled) {
            StretchBltSpan32(info, src.data(), dst->data(), dx, n, sx * 65536, step);
        } else {
            BltSpan32(info, src.data(), sx, dst->data(), dx, n);
        }
    }
    std::string Name() const { return scaled ? "scaled, step " + std::to_string(step) : "same scale"; }
};

// The kernel at the scalar level, the reference of the vector paths.
std::vector<uint32_t> Reference(const TMode25& kernel, const std::vector<uint32_t>& src, int sx,
                                std::vector<uint32_t> dst, int dx, int n, uint8_t opacity) {
    ScopedSimdLevel scalar(TSimdLevel::Scalar);
    kernel.Run(src, sx, &dst, dx, n, opacity);
    return dst;
}

// Every pair of source and destination alpha, with random colours and colours at 0 and 255, laid
// out three ways: pair by pair (groups mixing every kind of destination), shuffled, and with the
// destination alpha the same over whole groups of sixteen (the opaque and transparent shortcuts
// of every width).
TEST(NormalOntoAnySimd, EveryAlphaPairMatchesTheRule) {
    PixelRandom rnd(25);
    std::mt19937 shuffle(7);
    const int n = 65536;
    std::vector<uint32_t> src(n), dst(n);
    for (int layout = 0; layout < 3; ++layout) {
        for (int i = 0; i < n; ++i) {
            const uint32_t sA = uint32_t(i) >> 8, dA = uint32_t(i) & 255;
            const bool edge = i % 5 == 0;
            const uint32_t sc = edge ? (i % 2 ? 0x00FF00FFu : 0x0000FF00u) : rnd.Pixel() & 0xFFFFFF;
            const uint32_t dc = edge ? (i % 3 ? 0x00FF00FFu : 0x00FF0000u) : rnd.Pixel() & 0xFFFFFF;
            src[size_t(i)] = (sA << 24) | sc;
            dst[size_t(i)] = (dA << 24) | dc;
        }
        if (layout == 1) {
            std::shuffle(dst.begin(), dst.end(), shuffle);
        } else if (layout == 2) {
            for (int i = 0; i < n; ++i) {
                const uint32_t dA = (uint32_t(i) >> 4) & 255;
                dst[size_t(i)] = (dst[size_t(i)] & 0xFFFFFF) | (dA << 24);
                src[size_t(i)] = (src[size_t(i)] & 0xFFFFFF) | ((uint32_t(i) >> 11) * 8u << 24);
            }
        }
        for (int opacity : {0, 1, 2, 127, 128, 200, 254, 255}) {
            for (int blendLevel : {2, 3}) {
                ScopedBlendLevel scopedBlend(blendLevel);
                for (const TMode25 kernel : {TMode25{false}, TMode25{true}}) {
                    const std::vector<uint32_t> want = Reference(kernel, src, 0, dst, 0, n, uint8_t(opacity));
                    for (const TVectorPath path : SupportedVectorPaths()) {
                        ScopedSimdLevel scoped(path.level);
                        ScopedAvx512 wide(path.avx512);
                        std::vector<uint32_t> got = dst;
                        kernel.Run(src, 0, &got, 0, n, uint8_t(opacity));
                        for (int i = 0; i < n; ++i) {
                            ASSERT_EQ(got[size_t(i)], want[size_t(i)])
                                << kernel.Name() << ", " << SimdLevelName(path.level)
                                << (path.avx512 ? " with AVX-512" : "") << ", blend level " << blendLevel
                                << ", layout " << layout << ", opacity " << opacity << std::hex << ", source "
                                << src[size_t(i)] << ", destination " << dst[size_t(i)];
                        }
                    }
                }
            }
        }
    }
}

// Rows of every width up to 300 at unaligned starts, with runs of transparent, opaque and
// translucent pixels; the pixels around the span stay as they were.
TEST(NormalOntoAnySimd, EveryWidthAndStart) {
    PixelRandom rnd(26);
    auto runs = [&](int count) {
        std::vector<uint32_t> row(static_cast<size_t>(count));
        for (int i = 0; i < count;) {
            const int len = rnd.Int(1, 20), kind = rnd.Int(0, 3);
            for (int k = 0; k < len && i < count; ++k, ++i) {
                uint32_t p = rnd.Pixel();
                if (kind == 0) p &= 0x00FFFFFFu;
                if (kind == 1) p |= 0xFF000000u;
                row[size_t(i)] = p;
            }
        }
        return row;
    };
    for (int n = 0; n <= 300; ++n) {
        const int sx = n % 7, dx = (n / 7) % 5;
        const std::vector<uint32_t> src = runs(sx + n + 3);
        const std::vector<uint32_t> dst = runs(dx + n + 3);
        const uint8_t opacity = std::vector<uint8_t>{255, 0, 1, 254, 128}[size_t(n % 5)];
        // The scaled kernel reads the same row at a step of one pixel, and a shorter stretch of it
        // at a reduction or an enlargement.
        const int32_t step = std::vector<int32_t>{65536, 65536 / 3, 3 * 65536 / 7, 65537}[size_t(n % 4)];
        for (const TMode25 kernel : {TMode25{false}, TMode25{true, step}}) {
            for (int blendLevel : {2, 3}) {
                ScopedBlendLevel scopedBlend(blendLevel);
                const std::vector<uint32_t> want = Reference(kernel, src, sx, dst, dx, n, opacity);
                for (const TVectorPath path : SupportedVectorPaths()) {
                    ScopedSimdLevel scoped(path.level);
                    ScopedAvx512 wide(path.avx512);
                    std::vector<uint32_t> got = dst;
                    kernel.Run(src, sx, &got, dx, n, opacity);
                    ASSERT_EQ(got, want) << kernel.Name() << ", " << SimdLevelName(path.level)
                                         << (path.avx512 ? " with AVX-512" : "") << ", width " << n
                                         << ", opacity " << int(opacity);
                }
            }
        }
    }
}

}  // namespace
}  // namespace tavu
