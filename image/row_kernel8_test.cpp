/*
 * Checks the 8-bit row kernels against scalar reference rules and against results worked out by
 * hand. The Ref functions restate each mode for one value in plain int arithmetic and return the
 * old destination for modes without a rule. The first test feeds random rows and records to both
 * sides and compares whole rows; the other two pin down chosen numbers and the end weights of
 * FillSpanAA8, which has no reference function. A deliberate change to a kernel's rounding or
 * modes must be made in its Ref function too.
 */
#include "image/row_kernel8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "image/pixel_test_util.h"

namespace tavu {
namespace {

using testing_util::PixelRandom;

// --- A plain per-value statement of each rule. ---

int Blend(int d, int v, int a) {
    // The explicit ends agree with the formula, which also yields d at 0 and v at 255; in between
    // it truncates.
    return a == 0 ? d : a == 255 ? v : (v * a + (255 - a) * d) / 255;
}
int Add(int d, int v, int a) {
    // The scaled source is truncated before the addition, then the sum is capped: 100 + 200 at
    // full opacity gives 255.
    return std::min(255, d + a * v / 255);
}
int Sub(int d, int v, int a) {
    return std::max(0, d - a * v / 255);
}
int Luminance(uint32_t p) {
    // The three weights add up to 65535, so white gives exactly 255; pure red gives 255 * 19595 /
    // 65535 = 76.
    return int((((p >> 16) & 255) * 19595 + ((p >> 8) & 255) * 38469 + (p & 255) * 7471) / 65535);
}

int RefFill8(const TFillInfo8& r, int d) {
    const int a = r.opacity, v = r.value;
    switch (r.mode) {
        case 0:
            return v;
        case 1:
        case 2:
        case 3:
            return a == 255 ? v : (a * v + (255 - a) * d) / 255;
        case 7:
            return d < v ? (a * v + (255 - a) * d) / 255 : d;
    }
    return d;
}

int RefBlt8(const TBltInfo8& r, int v, int d) {
    const int a = r.opacity, p = r.paintValue;
    switch (r.mode) {
        case 0:
            return v;
        case 1:
            return d & v;
        case 2:
            return d | v;
        case 4:
            return Blend(d, v, a);
        case 5:
            return v == r.keyValue ? d : Blend(d, v, a);
        case 6:
            return Add(d, v, a);
        case 7:
            return Sub(d, v, a);
        case 9:
            // The remainder spells out the byte wrap that the kernel gets from its cast.
            return (d + a * v / 255) % 256;
        case 11:
            return Sub(d, 255 - v, a);
        case 15: {
            if (v == 0) return d;
            if (v == 255 && a == 255) return p;
            const int w = a == 255 ? v : a * v / 255;
            return (p * w + (255 - w) * d) / 255;
        }
    }
    return d;
}

int RefStretch8(const TBltInfo8& r, int v, int d) {
    switch (r.mode) {
        case 0:
            return v;
        case 4:
            return Blend(d, v, r.opacity);
        case 6:
            return Add(d, v, r.opacity);
    }
    return d;
}

int RefMasked8(const TBltInfo8& r, int v, int m, int d) {
    const int a = r.opacity, p = r.paintValue;
    switch (r.mode) {
        case 0:
        case 4:
        case 25:
            return Blend(d, v, m * a / 255);
        case 15: {
            if (a == 0 || v == 0 || m == 0) return d;
            // The two truncating divisions must come in the kernel's order, opacity and then mask,
            // or results could differ by one.
            int e = a == 255 ? v : v * a / 255;
            if (m < 255) e = e * m / 255;
            return (v == 255 && e == 255) ? p : ((255 - e) * d + e * p) / 255;
        }
    }
    return d;
}

int Ref32To8(int mode, uint32_t s, int d) {
    const int sA = int(s >> 24), L = Luminance(s);
    switch (mode) {
        case 0:
        case 19:
            return sA * (255 - L) / 255;
        case 12:
        case 25:
            return Blend(d, 255 - L, sA);
        case 20:
            return sA;
    }
    return d;
}

TEST(RowKernel8, EveryKernelFollowsTheRuleOfEveryMode) {
    PixelRandom rnd(31);
    for (int k = 0; k < 3000; ++k) {
        // The range reaches past the implemented modes on both sides, so the rule that an unknown
        // mode changes nothing is tested as well.
        const int mode = rnd.Int(-1, 26);
        const int sx = rnd.Int(0, 9), dx = rnd.Int(0, 5), n = rnd.Int(1, 40);
        const std::vector<uint8_t> src = rnd.Bytes(sx + n), mask = rnd.Bytes(sx + n);
        // Bytes before dx and three after the span take part in the comparison, so a write outside
        // the span fails the test.
        const std::vector<uint8_t> dst0 = rnd.Bytes(dx + n + 3);
        const std::vector<uint32_t> pixels = rnd.Pixels(sx + n);
        TBltInfo8 b;
        b.mode = int8_t(mode);
        b.opacity = rnd.Byte();
        b.keyValue = rnd.Byte();
        b.paintValue = rnd.Byte();
        TFillInfo8 f;
        f.mode = int8_t(mode);
        f.opacity = b.opacity;
        f.value = rnd.Byte();

        // ref maps a pixel index and the old byte to the expected byte, while run calls the kernel
        // on a copy of the same row. ASSERT_EQ returns only from this lambda, so after a failure
        // the remaining checks still run.
        auto check = [&](const char* what, auto ref, auto run) {
            std::vector<uint8_t> want = dst0, got = dst0;
            for (int i = 0; i < n; ++i) want[size_t(dx + i)] = uint8_t(ref(i, want[size_t(dx + i)]));
            run(got.data());
            ASSERT_EQ(got, want) << what << " mode " << mode << " opacity " << int(b.opacity);
        };
        check(
            "FillSpan8", [&](int, int d) { return RefFill8(f, d); },
            [&](uint8_t* d) { FillSpan8(f, d, dx, n); });
        check(
            "BltSpan8", [&](int i, int d) { return RefBlt8(b, src[size_t(sx + i)], d); },
            [&](uint8_t* d) { BltSpan8(b, src.data(), sx, d, dx, n); });
        check(
            "BltMaskedSpan8",
            [&](int i, int d) { return RefMasked8(b, src[size_t(sx + i)], mask[size_t(sx + i)], d); },
            [&](uint8_t* d) { BltMaskedSpan8(b, src.data(), sx, d, dx, n, mask.data()); });
        check(
            "BltSpan1To8",
            [&](int i, int d) {
                // Bits are numbered from the lowest of each byte: bit 10 is byte 1 shifted right
                // by 2.
                return mode == 0 ? ((src[size_t((sx + i) >> 3)] >> ((sx + i) & 7)) & 1) * 255 : d;
            },
            [&](uint8_t* d) { BltSpan1To8(b, src.data(), sx, d, dx, n); });
        check(
            "BltSpan32To8", [&](int i, int d) { return Ref32To8(mode, pixels[size_t(sx + i)], d); },
            [&](uint8_t* d) { BltSpan32To8(b, pixels.data(), sx, d, dx, n); });

        // end is the last 16.16 position inside the source, and the step is limited so that the
        // final sample does not pass it. With 10 source bytes, start 0 and n = 4, the step is at
        // most 655359 / 3 = 218453 and the last index read is 9. A single pixel needs no step,
        // which also avoids dividing by zero.
        const int64_t end = int64_t(src.size()) * 65536 - 1;
        const int32_t start = int32_t(rnd.Int(0, int(end)));
        const int32_t step = n > 1 ? int32_t(rnd.Int(0, int((end - start) / (n - 1)))) : 0;
        check(
            "StretchBltSpan8",
            [&](int i, int d) { return RefStretch8(b, src[size_t((start + int64_t(i) * step) >> 16)], d); },
            [&](uint8_t* d) { StretchBltSpan8(b, src.data(), d, dx, n, start, step); });
    }
}

TEST(RowKernel8, WorkedExamples) {
    // Each case runs a span of one pixel. The wrapping add gives 300 - 256 = 44, and half coverage
    // over 0 gives 77 * 128 / 255 = 38.
    struct Case {
        const char* what;
        int mode, opacity, v, d, want;
    } cases[] = {
        {"wrapping add", 9, 255, 200, 100, 44},
        {"saturating add", 6, 255, 200, 100, 255},
        {"low source lowers to 0", 11, 255, 0, 200, 0},
        {"high source leaves it", 11, 255, 255, 200, 200},
        {"paint value at full coverage", 15, 255, 255, 10, 77},
        {"paint value at half coverage", 15, 255, 128, 0, 77 * 128 / 255},
    };
    for (const Case& c : cases) {
        TBltInfo8 b;
        b.mode = int8_t(c.mode);
        b.opacity = uint8_t(c.opacity);
        b.paintValue = 77;
        const uint8_t v = uint8_t(c.v);
        uint8_t d = uint8_t(c.d);
        BltSpan8(b, &v, 0, &d, 0, 1);
        EXPECT_EQ(d, c.want) << c.what;
    }

    // Raise only: bytes at or above the value stay.
    TFillInfo8 f;
    // The opacity is left at the record's default, and the expected 100 for the first byte
    // requires that to be 255.
    f.mode = 7;
    f.value = 100;
    uint8_t row[3] = {50, 100, 200};
    FillSpan8(f, row, 0, 3);
    EXPECT_EQ(row[0], 100);
    EXPECT_EQ(row[1], 100);
    EXPECT_EQ(row[2], 200);

    // Dark opaque pixels give full coverage, transparent ones none.
    TBltInfo8 dark;
    const uint32_t px[3] = {0xFF000000, 0x00000000, 0x00FFFFFF};
    // Starting from 9 shows that transparent pixels really store 0 instead of leaving the byte
    // alone.
    uint8_t cov[3] = {9, 9, 9};
    BltSpan32To8(dark, px, 0, cov, 0, 3);
    EXPECT_EQ(cov[0], 255);
    EXPECT_EQ(cov[1], 0);
    EXPECT_EQ(cov[2], 0);
}

TEST(RowKernel8, FillSpanAA8WeightsTheEnds) {
    TFillInfo8 f;
    f.opacity = 255;
    f.value = 255;
    // Value 255 at opacity 255 over a zeroed row makes each resulting byte equal to the weight its
    // pixel received.
    auto fill = [&](int width, double x0, double x1) {
        std::vector<uint8_t> row(size_t(width), 0);
        FillSpanAA8(f, row.data(), width, x0, x1);
        return std::vector<int>(row.begin(), row.end());
    };
    // The left end weighs 255 - 63 = 192 and the right end int(0.75 * 255) = 191.
    EXPECT_EQ(fill(8, 2.25, 5.75), (std::vector<int>{0, 0, 192, 255, 255, 191, 0, 0}));
    EXPECT_EQ(fill(4, -0.5, 2.5), (std::vector<int>{255, 255, 127, 0}));
    // Within one pixel the width 0.5 truncates to 127, whereas the cut span below takes the
    // left-end formula and gets 255 - 127 = 128.
    EXPECT_EQ(fill(4, 1.25, 1.75), (std::vector<int>{0, 127, 0, 0}));
    EXPECT_EQ(fill(3, 2.5, 7.25), (std::vector<int>{0, 0, 128}));  // cut at the row's end
    EXPECT_EQ(fill(3, -5.0, -1.0), (std::vector<int>{0, 0, 0}));

    f.opacity = 128;
    f.value = 200;
    std::vector<uint8_t> row(4, 100);
    // The end equals the width, so all four pixels get the plain opacity; row[1] becomes 38300 /
    // 255 = 150.
    FillSpanAA8(f, row.data(), 4, 0.0, 4.0);
    EXPECT_EQ(row[1], (128 * 200 + 127 * 100) / 255);
}

}  // namespace
}  // namespace tavu
