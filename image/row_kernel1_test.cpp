/*
 * Checks the bit tables, the single-bit and span operations and the 1-bit row kernels against a
 * plain per-bit model. The model reads one destination bit, combines it with the source by a
 * raster code and writes it back, while the code under test gets the whole span in one call.
 * Entire rows are compared, so a stray write beside the span fails too. The randomised tests use
 * constant seeds and therefore repeat the same cases in each run.
 */
#include "image/row_kernel1.h"

#include <gtest/gtest.h>

#include <vector>

#include "image/bit_span.h"
#include "image/bit_tables.h"
#include "image/pixel_test_util.h"

namespace tavu {
namespace {

using testing_util::PixelRandom;

bool Bit(const std::vector<uint8_t>& row, int x) {
    return (row[size_t(x >> 3)] >> (x & 7)) & 1;
}
// Clears the bit before setting it, so the result does not depend on the old value and the other
// seven bits of the byte survive.
void Put(std::vector<uint8_t>& row, int x, bool v) {
    row[size_t(x >> 3)] = uint8_t((row[size_t(x >> 3)] & ~(1 << (x & 7))) | (v ? 1 << (x & 7) : 0));
}
// Codes are numbered as CopyBitSpan and FillBitSpan take them: 3 clears d where s is set and 4
// toggles. Any other code returns d, which lets 5 and -1 below mean that the row must stay as it
// was.
bool Rop(int rop, bool d, bool s) {
    switch (rop) {
        case 0:
            return s;
        case 1:
            return d && s;
        case 2:
            return d || s;
        case 3:
            return d && !s;
        case 4:
            return d != s;
    }
    return d;
}

TEST(BitTables, Contents) {
    const TBitTables& t = GetBitTables();
    const int lowMask[8] = {0, 1, 3, 7, 15, 31, 63, 127};
    const int highMask[8] = {255, 254, 252, 248, 240, 224, 192, 128};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(t.bit[i], 1 << i);
        EXPECT_EQ(t.lowMask[i], lowMask[i]);
        EXPECT_EQ(t.highMask[i], highMask[i]);
        // This mask includes bit i itself, one bit more than lowMask: for i = 3, 7 * 2 + 1 = 15,
        // bits 0 to 3.
        EXPECT_EQ(t.lowMaskThrough[i], lowMask[i] * 2 + 1);
    }
    EXPECT_EQ(t.bitCount8[0], 0);
    EXPECT_EQ(t.bitCount8[0xA5], 4);
    EXPECT_EQ(t.bitCount8[0xFF], 8);
    EXPECT_EQ(t.bitCount4[0xB], 3);
    EXPECT_EQ(t.bitCount2[0], 0);
    EXPECT_EQ(t.bitCount2[1], 1);
    EXPECT_EQ(t.bitCount2[2], 1);
    EXPECT_EQ(t.bitCount2[3], 2);
}

TEST(BitSpan, ReverseBitOrderMirrorsEveryBit) {
    uint8_t b = 0x01;
    ReverseBitOrder(b);
    EXPECT_EQ(b, 0x80);
    b = 0x0F;
    ReverseBitOrder(b);
    EXPECT_EQ(b, 0xF0);
    for (int v = 0; v < 256; ++v) {
        uint8_t r = uint8_t(v);
        ReverseBitOrder(r);
        for (int i = 0; i < 8; ++i) ASSERT_EQ((r >> i) & 1, (v >> (7 - i)) & 1) << v;
    }
}

TEST(BitSpan, GetAndSetSingleBits) {
    uint8_t row[2] = {0, 0xFF};
    SetBitAt(row, 3, true);
    // Bit 9 is bit 1 of the second byte, so 0xFF becomes 0xFD; setting bit 10 afterwards changes
    // nothing because it is already set.
    SetBitAt(row, 9, false);
    SetBitAt(row, 10, true);
    EXPECT_EQ(row[0], 0x08);
    EXPECT_EQ(row[1], 0xFD);
    EXPECT_TRUE(GetBitAt(row, 3));
    EXPECT_FALSE(GetBitAt(row, 9));
    EXPECT_TRUE(GetBitAt(row, 15));
}

TEST(BitSpan, BitOpByteLimitsAndSpills) {
    const uint8_t src = 0xFF;
    // Three bits at destination bit 6 spill one bit into the next byte.
    uint8_t dst[2] = {0, 0};
    BitOpByte(&src, 0, 3, dst, 6, kBitOpCopy);
    EXPECT_EQ(dst[0], 0xC0);
    EXPECT_EQ(dst[1], 0x01);
    // A count above 8 is taken as 8; a source bit plus count above 8 is cut at the byte's end.
    uint8_t d2[2] = {0, 0};
    // Of the 8 bits left after limiting the count, only source bits 5 to 7 exist, so three bits
    // arrive: 0x07.
    BitOpByte(&src, 5, 12, d2, 0, kBitOpCopy);
    EXPECT_EQ(d2[0], 0x07);
    EXPECT_EQ(d2[1], 0x00);
    uint8_t d3[2] = {0, 0};
    // Eight bits from destination bit 4 split evenly, four into the top of the first byte and four
    // into the bottom of the second.
    BitOpByte(&src, 0, 12, d3, 4, kBitOpCopy);
    EXPECT_EQ(d3[0], 0xF0);
    EXPECT_EQ(d3[1], 0x0F);
    // A count below 1 and an unknown code change nothing.
    uint8_t d4[2] = {0x5A, 0x5A};
    BitOpByte(&src, 0, 0, d4, 0, kBitOpCopy);
    BitOpByte(&src, 0, 8, d4, 0, 9);
    FillBitOpByte(d4, 0, 8, true, 5);
    EXPECT_EQ(d4[0], 0x5A);
    EXPECT_EQ(d4[1], 0x5A);
}

// Every raster code against the per-bit rule on random spans; bits outside the span keep their
// values. Includes the span of 11 bits from source bit 5 to destination bit 3.
TEST(BitSpan, CopyAndFillSpansFollowThePerBitRule) {
    PixelRandom rnd(21);
    for (int k = 0; k < 600; ++k) {
        // The first six rounds run codes 0 to 5 over one unaligned span, so each code is covered
        // whatever the generator yields; 5 is the unknown code that must change nothing.
        const bool fixedCase = k < 6;
        const int rop = fixedCase ? k : rnd.Int(0, 5);
        const int sx = fixedCase ? 5 : rnd.Int(0, 20);
        const int dx = fixedCase ? 3 : rnd.Int(0, 20);
        const int n = fixedCase ? 11 : rnd.Int(0, 60);
        // Twelve bytes hold 96 bits, enough for the furthest span, which ends before bit 20 + 60 =
        // 80.
        const std::vector<uint8_t> src = rnd.Bytes(12);
        const std::vector<uint8_t> dst0 = rnd.Bytes(12);

        std::vector<uint8_t> want = dst0, got = dst0;
        for (int i = 0; i < n; ++i) Put(want, dx + i, Rop(rop, Bit(dst0, dx + i), Bit(src, sx + i)));
        CopyBitSpan(src.data(), sx, n, got.data(), dx, rop);
        ASSERT_EQ(got, want) << "copy rop " << rop << " sx " << sx << " dx " << dx << " n " << n;

        const bool value = rnd.Int(0, 1) != 0;
        // Both rows start again from dst0, so the fill is not judged on top of the copy's result.
        want = got = dst0;
        for (int i = 0; i < n; ++i) Put(want, dx + i, Rop(rop, Bit(dst0, dx + i), value));
        FillBitSpan(got.data(), dx, n, value, rop);
        ASSERT_EQ(got, want) << "fill rop " << rop << " dx " << dx << " n " << n;
    }
}

TEST(RowKernel1, FillAndBlitModesFollowTheirRules) {
    PixelRandom rnd(22);
    for (int k = 0; k < 400; ++k) {
        // The range reaches past the implemented modes on both sides, so unimplemented ones are
        // also shown to leave the row alone.
        const int mode = rnd.Int(-1, 26);
        const int sx = rnd.Int(0, 20), dx = rnd.Int(0, 20), n = rnd.Int(1, 60);
        const std::vector<uint8_t> bits = rnd.Bytes(12), dst0 = rnd.Bytes(12);
        // One byte per pixel here, and the kernels read up to index sx + n - 1, hence sx + n
        // bytes.
        const std::vector<uint8_t> values = rnd.Bytes(sx + n), mask = rnd.Bytes(sx + n);

        TFillInfo8 f;
        f.mode = int8_t(mode);
        f.value = rnd.Byte();
        // The value is a full random byte, which proves that its upper seven bits are ignored.
        const bool vb = f.value & 1;
        std::vector<uint8_t> want = dst0, got = dst0;
        for (int i = 0; i < n; ++i) {
            const bool d = Bit(dst0, dx + i);
            const int rop = mode == 0 || mode == 3 ? 0 : mode == 4 ? 1 : mode == 5 ? 2 : mode == 6 ? 4 : -1;
            Put(want, dx + i, Rop(rop, d, vb));
        }
        FillSpan1(f, got.data(), dx, n);
        ASSERT_EQ(got, want) << "FillSpan1 mode " << mode;

        TBltInfo8 b;
        b.mode = int8_t(mode);
        want = got = dst0;
        for (int i = 0; i < n; ++i) {
            // Blit modes and raster codes cross over: mode 3 toggles, which is code 4, and mode 7
            // clears, which is code 3.
            const int rop = mode == 0   ? 0
                            : mode == 1 ? 1
                            : mode == 2 ? 2
                            : mode == 3 ? 4
                            : mode == 7 ? 3
                                        : -1;
            Put(want, dx + i, Rop(rop, Bit(dst0, dx + i), Bit(bits, sx + i)));
        }
        BltSpan1(b, bits.data(), sx, got.data(), dx, n);
        ASSERT_EQ(got, want) << "BltSpan1 mode " << mode;

        want = got = dst0;
        for (int i = 0; i < n; ++i) {
            const bool high = values[size_t(sx + i)] >= 128, d = Bit(dst0, dx + i);
            // Starting from the old bit makes it the expected result wherever no mode rule
            // applies.
            bool r = d;
            if (mode == 0) r = high;
            if (mode == 2 && high) r = true;
            if (mode == 7 && high) r = false;
            if (mode == 11 && !high) r = false;
            Put(want, dx + i, r);
        }
        BltSpan8To1(b, values.data(), sx, got.data(), dx, n);
        ASSERT_EQ(got, want) << "BltSpan8To1 mode " << mode;

        want = got = dst0;
        for (int i = 0; i < n; ++i) {
            const bool both = values[size_t(sx + i)] >= 128 && mask[size_t(sx + i)] >= 128;
            if (both && (mode == 2 || mode == 7)) Put(want, dx + i, mode == 2);
        }
        BltMaskedSpan8To1(b, values.data(), sx, got.data(), dx, n, mask.data());
        ASSERT_EQ(got, want) << "BltMaskedSpan8To1 mode " << mode;
    }
}

TEST(RowKernel1, WorkedExamples) {
    TFillInfo8 f;
    f.value = 1;
    uint8_t row[2] = {0, 0};
    // The ends come in descending order to exercise the swap, and f.mode is left unset because
    // this fill ignores it. Bits 2 and 3 give 0x0C.
    FillSpanBetween1(f, row, 4.2, 2.5);  // trunc(2.7) = 2 bits from bit 2
    EXPECT_EQ(row[0], 0x0C);
    EXPECT_EQ(row[1], 0);

    TBltInfo8 b;
    const uint8_t src = 0x0F;
    uint8_t d = 0x3C;
    b.mode = 7;  // clear where the source is set
    // 0x3C & ~0x0F = 0x30: bits 2 and 3 are set in both and get cleared.
    BltSpan1(b, &src, 0, &d, 0, 8);
    EXPECT_EQ(d, 0x30);
    d = 0x3C;
    b.mode = 3;  // toggle
    // 0x3C ^ 0x0F = 0x33: bits 2 and 3 go off, bits 0 and 1 come on.
    BltSpan1(b, &src, 0, &d, 0, 8);
    EXPECT_EQ(d, 0x33);

    const uint8_t v[2] = {127, 128};
    uint8_t bits = 0xFF;
    b.mode = 0;
    // 127 falls just below the threshold and clears bit 0, 128 meets it and sets bit 1; the six
    // bits beyond the span stay set.
    BltSpan8To1(b, v, 0, &bits, 0, 2);
    EXPECT_EQ(bits, 0xFE);
    bits = 0xFF;
    b.mode = 11;
    // The same byte results by another route: mode 11 clears bit 0 for 127 and never writes bit 1.
    BltSpan8To1(b, v, 0, &bits, 0, 2);
    EXPECT_EQ(bits, 0xFE);
}

}  // namespace
}  // namespace tavu
