/*
 * Checks CImage32's pixel access, fills, blends, pixel operations, means and resizing against
 * values worked out in the tests. The larger cases fill a picture with repeatable pseudo-random
 * pixels, keep a copy, run one operation and compare it pixel by pixel with the copy put through a
 * simple scalar rule. Rectangles and spans are often chosen to hang over an edge, so clipping is
 * tested together with the arithmetic. Two settings outlive the image under test, the vector level
 * and the worker thread count, so the tests that change them set a fixed value at the end. One
 * further test covers the block fill routine on a plain vector of words.
 */
#include "image/image32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "image/blend_pixel.h"
#include "image/block_fill.h"
#include "image/blt_info.h"
#include "image/parallel_for.h"
#include "image/row_kernel32.h"
#include "image/simd_level.h"
#include "image/pixel_test_util.h"
#include "image/random.h"
#include "platform/test_process_room.h"

using namespace tavu;

namespace {

// Reseeds before drawing, so a seed gives the same picture whatever ran earlier. Three draws are
// shifted by 17, 2 and 0 bits and XORed, which carries random bits up into the alpha byte as well
// as the colour.
void FillSeededRandom(CImage32* img, uint32_t seed) {
    SeedRandom(seed);
    for (int y = 0; y < img->height; ++y)
        for (int x = 0; x < img->width; ++x)
            img->SetPixel(
                x, y, uint32_t(DrawRandom()) << 17 ^ uint32_t(DrawRandom()) << 2 ^ uint32_t(DrawRandom()));
}

}  // namespace

TEST(Image32, AccessAndWrap) {
    CImage32 img(4, 3);
    FillSeededRandom(&img, 3);
    // Rows follow each other without a gap: 2 * 4 + 1 = 9.
    EXPECT_EQ(img.GetPixelPtr(1, 2), img.pixels + 9);
    EXPECT_EQ(img.GetPixelPtr(-1, 0), nullptr);
    EXPECT_EQ(img.GetPixel(0, 3), 0u);
    // Writes outside the picture must be dropped. Clamping them to the nearest pixel instead would
    // change (0, 0) here.
    uint32_t before = img.GetPixel(0, 0);
    img.SetPixel(-1, 0, 5);
    img.SetPixel(0, -1, 5);
    EXPECT_EQ(img.GetPixel(0, 0), before);
    // Wrapping must give a non-negative remainder: -1 becomes 3 and -4 becomes 0 in a width of 4.
    // In the last case y = 4 becomes 1, as the height is 3.
    EXPECT_EQ(img.GetPixelWrap(-1, 0), img.GetPixel(3, 0));
    EXPECT_EQ(img.GetPixelWrap(-4, 0), img.GetPixel(0, 0));
    EXPECT_EQ(img.GetPixelWrap(4, 4), img.GetPixel(0, 1));
}

// Compares the fills with a formula that depends on image coordinates and the offset, not on the
// rectangle's corner. Were the pattern anchored to the corner, the second rectangle would start a
// new phase at column 5.
TEST(Image32, CheckerIsAnchoredToImageCoordinates) {
    const uint32_t A = 0xffffffff, B = 0xffcccccc;
    for (int period : {1, 2, 4, 8})
        for (int ox : {0, 3, -5})
            for (int oy : {0, -1, 6}) {
                CImage32 img(13, 9);
                img.Fill(0);
                // Two adjacent fills must continue one pattern.
                ASSERT_TRUE(img.FillCheckerRect(-3, -2, 8, 20, A, B, period, ox, oy));
                // The first rectangle ends at column 4 and this one starts at column 5, so the two
                // together cover the whole 13 x 9 picture after clipping.
                ASSERT_TRUE(img.FillCheckerRect(5, 0, 20, 20, A, B, period, ox, oy));
                // The mask replaces a remainder and works for negative differences too, but needs
                // a period that is a power of two. With period 8, offset 3 and x = 0, -3 & 7 is 5,
                // which lies in the second half. Period 1 gives half = 0, so neither test below
                // can hold and the whole picture is A.
                const int half = period / 2, mask = period - 1;
                for (int y = 0; y < 9; ++y)
                    for (int x = 0; x < 13; ++x) {
                        bool row = ((y - oy) & mask) < half;
                        bool col = ((x - ox) & mask) < half;
                        ASSERT_EQ(img.GetPixel(x, y), col != row ? B : A)
                            << "period " << period << " offset " << ox << "," << oy << " at " << x << ","
                            << y;
                    }
            }
    CImage32 img(4, 4);
    // A rectangle beyond the right edge and a period of 0 are both refused.
    EXPECT_FALSE(img.FillCheckerRect(4, 0, 2, 2, A, B, 2, 0, 0));
    EXPECT_FALSE(img.FillChecker(A, B, 0));
    // The offset of 1 puts column 0 in the second half of the period while row 0 stays in the
    // first, so the corner is B instead of A.
    EXPECT_TRUE(img.FillCheckerOffset(A, B, 2, 1, 0));
    EXPECT_EQ(img.GetPixel(0, 0), B);
}

// Kinds 0 to 3 are AND, OR, XOR and NOT over all four channels, alpha included. Kind 9 stands for
// an unknown kind, which must succeed and leave the pixels alone.
TEST(Image32, BitwisePixelOps) {
    const uint32_t c = 0x5A00FF81;
    CImage32 img(5, 4), ref(5, 4);
    for (int kind : {0, 1, 2, 3, 9}) {
        FillSeededRandom(&img, 20 + kind);
        ref = img;
        // Rows -1 to 1 are asked for and clipped to rows 0 and 1; columns 1 to 3 lie inside.
        ASSERT_TRUE(img.PixelOpRect(1, -1, 3, 3, kind, c));
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x) {
                uint32_t p = ref.GetPixel(x, y), want = p;
                if (x >= 1 && x < 4 && y < 2) {
                    if (kind == 0) want = p & c;
                    if (kind == 1) want = p | c;
                    if (kind == 2) want = p ^ c;
                    if (kind == 3) want = ~p;
                }
                ASSERT_EQ(img.GetPixel(x, y), want) << "kind " << kind << " at " << x << "," << y;
            }
    }
    EXPECT_FALSE(img.PixelOpRect(0, 4, 5, 1, 1, c));
    img.Fill(0x00123456);
    // OR with a pure alpha mask makes the pixels opaque and keeps their colour.
    EXPECT_TRUE(img.PixelOp(1, 0xff000000));
    EXPECT_TRUE(img.IsFilledWith(0xff123456));
}

// Transparency looks at alpha alone, while uniformity compares the whole 32-bit word.
TEST(Image32, Uniformity) {
    CImage32 img(3, 3);
    img.Fill(0x00ffffff);
    EXPECT_TRUE(img.IsTransparent());
    uint32_t c = 0;
    EXPECT_TRUE(img.IsUniform(&c));
    EXPECT_EQ(c, 0x00ffffffu);
    // An alpha of 1 is already enough to end transparency.
    img.SetPixel(2, 2, 0x01000000);
    EXPECT_FALSE(img.IsTransparent());
    EXPECT_FALSE(img.IsUniform(&c));
    EXPECT_FALSE(img.IsFilledWith(0x00ffffff));
    // The colour now differs from the other pixels, but with alpha 0 everywhere the picture still
    // counts as transparent.
    img.SetPixel(2, 2, 0x00000000);
    EXPECT_TRUE(img.IsTransparent());
}

namespace {

// The column of a 1-pixel-wide image after FillVLineAA on a transparent black column.
std::vector<uint32_t> VLine(int height, double y0, double y1, uint8_t opacity, bool* ok) {
    CImage32 img(1, height);
    img.Fill(0);
    *ok = img.FillVLineAA(0, y0, y1, 0xff204060, opacity);
    std::vector<uint32_t> col;
    for (int y = 0; y < height; ++y) col.push_back(img.GetPixel(0, y));
    return col;
}

// PlotPixelOnTransparent32 of the opaque test colour onto a transparent pixel at opacity a.
uint32_t Painted(uint32_t a) {
    // For a below 255, (255 * (a + 1)) >> 8 comes out as a itself: 127 gives 32640 >> 8 = 127. So
    // the alpha equals the opacity, and at opacity 0 the colour is still stored under alpha 0.
    return a == 255 ? 0xff204060u : 0x00204060u | ((255 * (a + 1)) >> 8) << 24;
}

}  // namespace

// Covers fractional ends, reversed ends, clamping and misses. A whole row is weighted 255; a
// partial weight is cut to an integer, and a partial top row gets 255 minus the weight of its
// uncovered part. Half a row is therefore 128 at the top of a longer line, but 127 at the bottom
// or when both ends share one row.
TEST(Image32, FillVLineAA) {
    bool ok;
    EXPECT_EQ(VLine(7, 2.25, 2.75, 255, &ok), (std::vector<uint32_t>{0, 0, Painted(127), 0, 0, 0, 0}));
    EXPECT_TRUE(ok);
    // An exactly whole bottom gives its row opacity 0: only the colour channels change.
    EXPECT_EQ(VLine(7, 5.0, 2.5, 255, &ok),
              (std::vector<uint32_t>{0, 0, Painted(128), Painted(255), Painted(255), Painted(0), 0}));
    // Clamped ends are never partial, and an end just above row 0 is clamped like any other.
    EXPECT_EQ(VLine(3, -0.5, 1.5, 255, &ok), (std::vector<uint32_t>{Painted(255), Painted(127), 0}));
    // The line's opacity scales the end weight: 200 * 128 / 255 = 100 for the half-covered top
    // row. The bottom is clamped to the picture, so the last row gets the full 200.
    EXPECT_EQ(VLine(3, 0.5, 99.0, 200, &ok),
              (std::vector<uint32_t>{Painted(200 * 128 / 255), Painted(200), Painted(200)}));
    // Ends far beyond the range of an integer must be clamped while still floating point. Here
    // 0.75 of row 2 remains, and 0.75 * 255 is cut to 191.
    EXPECT_EQ(VLine(3, 2.25, 1e300, 255, &ok), (std::vector<uint32_t>{0, 0, Painted(191)}));
    EXPECT_EQ(VLine(3, -1e300, 0.5, 255, &ok), (std::vector<uint32_t>{Painted(127), 0, 0}));
    // A line wholly above the picture, or starting exactly at its height, covers no row and
    // reports false.
    VLine(3, -2, -0.5, 255, &ok);
    EXPECT_FALSE(ok);
    VLine(3, 3.0, 5, 255, &ok);
    EXPECT_FALSE(ok);
    CImage32 img(2, 2);
    EXPECT_FALSE(img.FillVLineAA(2, 0, 1, 0xffffffff, 255));
    EXPECT_FALSE(img.FillVLineAA(-1, 0, 1, 0xffffffff, 255));
}

// A line blend picks its formula for each pixel by the destination's alpha. The reference below
// makes the same choice one pixel at a time, so each vector level must agree with it exactly, also
// where a run of opaque pixels is broken.
TEST(Image32, BlendLinesClampAndPickTheBlendByAlpha) {
    testing_util::PixelRandom rnd(9);
    const uint32_t colour = 0xc0336699;
    // Runs of opaque pixels of several lengths between single translucent ones, at every vector level.
    for (int32_t simd = 0; simd < SupportedSimdLevelCount(); ++simd)
    for (bool vertical : {false, true}) {
        SetSimdLevelForTesting(TSimdLevel(simd));
        CImage32 img(40, 40), before(40, 40);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                // The square is divisible by 7 only where the position is, so positions 0, 7, 14
                // and so on keep a random alpha and the others are forced opaque. Blending from 3
                // to 39 then meets opaque runs of 4 and 6 pixels.
                const int along = vertical ? y : x;
                img.SetPixel(x, y, (along * along) % 7 ? rnd.Pixel() | 0xff000000 : rnd.Pixel());
            }
        before = img;
        // The ends are given in reverse and 49 lies outside, so the blended span is 3 to 39.
        ASSERT_TRUE(vertical ? img.BlendVLine(2, 49, 3, colour, 100) : img.BlendHLine(49, 3, 2, colour, 100));
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                uint32_t want = before.GetPixel(x, y);
                int along = vertical ? y : x, across = vertical ? x : y;
                if (across == 2 && along >= 3) {
                    // An opaque destination stays opaque and takes the plain blend; any other
                    // alpha needs the blend that also combines the alphas.
                    if ((want >> 24) == 255)
                        BlendPixelNormal(want, colour, 100);
                    else
                        BlendPixelOver(want, colour, 100);
                }
                ASSERT_EQ(img.GetPixel(x, y), want) << simd << " " << vertical << " " << x << "," << y;
            }
    }
    // The level is shared state, so the highest supported one is set again rather than left to the
    // loop's last pass.
    SetSimdLevelForTesting(TSimdLevel(SupportedSimdLevelCount() - 1));
    CImage32 img(4, 4);
    EXPECT_FALSE(img.BlendHLine(0, 3, 4, colour, 255));
    EXPECT_FALSE(img.BlendHLine(-5, -1, 0, colour, 255));
    EXPECT_FALSE(img.BlendHLine(4, 9, 0, colour, 255));
    EXPECT_FALSE(img.BlendVLine(-1, 0, 3, colour, 255));
    EXPECT_FALSE(img.BlendVLine(0, 5, 4, colour, 255));
    img.Fill(0xff000000);
    EXPECT_TRUE(img.BlendHLine(-9, 99, 1, 0xffffffff, 255));
    EXPECT_EQ(img.GetPixel(0, 1), 0xffffffffu);
    EXPECT_EQ(img.GetPixel(3, 1), 0xffffffffu);
    EXPECT_EQ(img.GetPixel(3, 0), 0xff000000u);
}

// Kind 4 lays the picture over the given colour and gives opaque pixels. Kind 5 turns darkness
// into alpha: the inverted luminance is scaled by the pixel's own alpha and the colour comes from
// the argument.
TEST(Image32, CompositeAndDarknessPixelOps) {
    CImage32 img(4, 1);
    img.SetPixel(0, 0, 0x00123456);  // transparent: the colour shows
    img.SetPixel(1, 0, 0xff123456);  // opaque: the pixel shows
    img.SetPixel(2, 0, 0x80000000);  // half black over white
    img.SetPixel(3, 0, 0x80ffffff);
    EXPECT_TRUE(img.PixelOp(4, 0xffffffff));
    EXPECT_EQ(img.GetPixel(0, 0), 0xffffffffu);
    EXPECT_EQ(img.GetPixel(1, 0), 0xff123456u);
    EXPECT_EQ(img.GetPixel(2, 0), 0xff7f7f7fu);  // w = 128: (255 * 127) / 255
    EXPECT_EQ(img.GetPixel(3, 0), 0xffffffffu);

    img.SetPixel(0, 0, 0xffffffff);
    img.SetPixel(1, 0, 0xff000000);
    img.SetPixel(2, 0, 0x00000000);
    img.SetPixel(3, 0, 0x7f808080);
    // The argument's alpha 0x11 has no effect; only its colour reaches the result.
    EXPECT_TRUE(img.PixelOpRect(0, 0, 4, 1, 5, 0x11abcdef));
    EXPECT_EQ(img.GetPixel(0, 0), 0x00abcdefu);
    EXPECT_EQ(img.GetPixel(1, 0), 0xffabcdefu);  // (255 * 256) >> 8
    EXPECT_EQ(img.GetPixel(2, 0), 0x00abcdefu);
    // Grey 128 has darkness 127, and alpha 0x7f gives the factor 128, so the new alpha is (127 *
    // 128) >> 8 = 63.
    EXPECT_EQ(img.GetPixel(3, 0), uint32_t(((255 - 128) * 128) >> 8) << 24 | 0xabcdef);
}

TEST(Image32, MeansAndLuminance) {
    CImage32 img(3, 3);
    img.Fill(0);
    img.SetPixel(0, 0, 0xffff0000);
    img.SetPixel(1, 1, 0xffff0000);
    // Alpha is averaged over all four pixels, 510 / 4 = 127, but the colour is weighted by alpha.
    // The transparent black pixels therefore do not darken the red.
    EXPECT_EQ(img.GetAverage2x2(0, 0), 0x7fff0000u);  // two opaque red, two transparent
    EXPECT_EQ(img.GetAverage2x2(1, 1), 0x3fff0000u);
    // A block reaching past an edge gives 0 instead of a mean over fewer pixels.
    EXPECT_EQ(img.GetAverage2x2(2, 0), 0u);
    EXPECT_EQ(img.GetAverage2x2(0, 2), 0u);
    EXPECT_EQ(img.GetAverage2x2(-1, 0), 0u);
    img.SetPixel(2, 2, 0xff808080);
    EXPECT_EQ(img.GetLuminance(2, 2), 128u);
    EXPECT_EQ(img.GetLuminance(3, 2), 0u);
}

TEST(Image32, RectangleFillsClipAndUseTheirModes) {
    testing_util::PixelRandom rnd(31);
    CImage32 img(6, 5), before(6, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) img.SetPixel(x, y, rnd.Pixel());
    before = img;
    const uint32_t colour = 0x80c08040;
    // Clipped to columns 4 and 5 of rows 0 and 1.
    ASSERT_TRUE(img.BlendRect(4, -2, 9, 4, colour, 77));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) {
            uint32_t want = before.GetPixel(x, y);
            if (x >= 4 && y < 2) BlendPixelNormal(want, colour, 77);
            ASSERT_EQ(img.GetPixel(x, y), want) << x << "," << y;
        }
    // Clipped to columns 0 and 1 of rows 3 and 4, where the colour is stored unblended with its
    // own alpha 0x80. Column 2 is the first one outside.
    ASSERT_TRUE(img.FillRect(-1, 3, 3, 9, colour));
    EXPECT_EQ(img.GetPixel(0, 3), colour);
    EXPECT_EQ(img.GetPixel(1, 4), colour);
    EXPECT_NE(img.GetPixel(2, 4), colour);
    EXPECT_FALSE(img.FillRect(6, 0, 2, 2, colour));
    EXPECT_FALSE(img.BlendRect(0, 0, 6, 0, colour, 255));

    TFillInfo32 onTransparent;
    onTransparent.mode = 3;
    onTransparent.opacity = 128;
    onTransparent.color = 0xff336699;
    img.Fill(0);
    // On transparent pixels this mode stores the colour and makes alpha (255 * 129) >> 8 = 128,
    // which is 0x80.
    ASSERT_TRUE(img.FillRectOp(onTransparent, 0, 0, 6, 5));
    EXPECT_TRUE(img.IsFilledWith(0x80336699));

    img.Fill(0xff000000);
    EXPECT_TRUE(img.BlendFill(0xffffffff, 255));
    EXPECT_TRUE(img.IsFilledWith(0xffffffff));
}

// A rectangle large enough to be filled on the worker threads gives the pixels of rows filled in
// turn: every mode, clipped at the picture's edges.
TEST(Image32, LargeRectangleFillsOnThreadsMatchRowByRowFills) {
    testing_util::PixelRandom rnd(47);
    CImage32 start(700, 610);
    for (int64_t i = 0; i < int64_t(start.width) * start.height; ++i) start.pixels[i] = rnd.Pixel();
    for (int8_t mode : {0, 1, 3}) {
        TFillInfo32 info;
        info.mode = mode;
        info.opacity = 140;
        info.color = 0x9a3c7f21u;
        CImage32 rows = start;
        // The expected picture uses the clipped form of the rectangle below: rows -10 to 599 leave
        // 600 rows, and columns 20 to 919 leave 680 pixels from column 20.
        for (int32_t y = 0; y < 600; ++y) FillSpan32(info, rows.pixels + int64_t(y) * rows.width, 20, 680);
        for (int32_t threads : {1, 3}) {
            SetWorkerThreadCount(threads);
            CImage32 filled = start;
            ASSERT_TRUE(filled.FillRectOp(info, 20, -10, 900, 610));
            // Compares the whole block, so a write into the 20 left columns or the last 10 rows
            // fails as well.
            ASSERT_EQ(0, std::memcmp(filled.pixels, rows.pixels, size_t(rows.BlockBytes())))
                << "mode " << int(mode) << " threads " << threads;
        }
    }
    // The thread count outlasts this test, so it goes back to 1.
    SetWorkerThreadCount(1);
}

// Filling past the caches sets exactly the words asked for, from any start and of any length.
TEST(BlockFill, StreamedFillsSetExactlyTheirWords) {
    // The furthest fill ends at 5 + 291 = 296, which leaves at least four guard words behind it to
    // show an overrun. The odd starts and lengths exercise the unaligned head and tail.
    std::vector<uint32_t> words(300, 0x11111111u);
    for (int64_t start : {0, 1, 2, 3, 5})
        for (int64_t n : {0, 1, 3, 4, 7, 64, 200, 291}) {
            std::fill(words.begin(), words.end(), 0x11111111u);
            StreamFillBlock32(words.data() + start, n, 0xCAFEF00Du);
            for (int64_t i = 0; i < int64_t(words.size()); ++i)
                ASSERT_EQ(words[size_t(i)], i >= start && i < start + n ? 0xCAFEF00Du : 0x11111111u)
                    << start << " " << n << " " << i;
        }
}

TEST(Image32, FillHLineAAWeighsTheEnds) {
    CImage32 img(8, 2);
    img.Fill(0xff000000);
    EXPECT_TRUE(img.FillHLineAA(2.25, 5.75, 0, 0xffffffff, 255));
    uint32_t p2 = 0xff000000, p5 = 0xff000000;
    // The left end covers 0.75 of pixel 2 and the right end 0.75 of pixel 5, yet the weights
    // differ: 255 - 63 = 192 on the left, where the uncovered quarter is cut to 63, and 191.25 cut
    // to 191 on the right.
    BlendPixelNormal(p2, 0xffffffff, 192);
    BlendPixelNormal(p5, 0xffffffff, 191);
    const uint32_t want[8] = {0xff000000, 0xff000000, p2, 0xffffffff, 0xffffffff, p5, 0xff000000, 0xff000000};
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(img.GetPixel(x, 0), want[x]) << x;
        EXPECT_EQ(img.GetPixel(x, 1), 0xff000000u) << x;
    }
    EXPECT_FALSE(img.FillHLineAA(0, 3, 2, 0xffffffff, 255));
}

// A picture buffer past the memory room is refused as memory that ran out, though the heap would
// give it: the image is left without pixels, and with the room there the same size is had.
TEST(Image32, APictureBufferPastTheRoomIsRefused) {
    CImage32 image(16, 16);
    {
        // 2000 x 2000 pixels of 4 bytes need 16,000,000 bytes, more than the 8,388,608 given here.
        // The room ends with this block, before the second Resize.
        platform::test::CTestProcessRoom room(8 << 20);
        EXPECT_FALSE(image.Resize(2000, 2000));
        EXPECT_EQ(image.pixels, nullptr);
        EXPECT_EQ(image.width, 0);
        EXPECT_EQ(image.height, 0);
    }
    EXPECT_TRUE(image.Resize(2000, 2000));
}
