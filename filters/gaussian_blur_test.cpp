// The Gaussian blur of tile grids: the integer kernel's worked numbers, a constant image staying
// itself, and the fast kernels against a literal line-by-line reading of the rule (with and
// without a selection, in place and into another grid, at one thread and at several).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "filters/gaussian_blur_tiles32.h"
#include "filters/gaussian_blur_tiles8.h"
#include "filters/gaussian_weights.h"
#include "filters/parallel_bands.h"
#include "image/progress.h"
#include "image/simd_level.h"

namespace tavu {
namespace {

// The added 1 makes the shifts give r exactly at c = 255 and b exactly at c = 0. For r = 200, c =
// 255: t = 51001, t >> 8 = 199, and (199 + 51001) >> 8 = 200.
uint32_t MixByte(uint32_t b, uint32_t r, uint32_t c) {
    const uint32_t t = r * c + b * (255 - c) + 1;
    return ((t >> 8) + t) >> 8;
}

// The rule pixel by pixel, one pass over lines of a grid.
template <class TGrid>
void ReferencePass(const TFilterTarget& t, const TGrid& in, TGrid* out, const TGrid& base, double sigma,
                   bool rows) {
    // The table is indexed by distance from the centre, so its last index is the radius.
    const std::vector<int32_t> w = GaussianWeights64(sigma);
    const int32_t R = int32_t(w.size()) - 1;
    const NRECT& r = t.rect;
    const int32_t x0 = std::max(r.x, 0), x1 = int32_t(std::min<int64_t>(r.Right(), in.width));
    const int32_t y0 = std::max(r.y, 0), y1 = int32_t(std::min<int64_t>(r.Bottom(), in.height));
    // A line is a row in the row pass and a column in the column pass, and k runs along it. The
    // at() helper turns the pair back into x and y, so one body serves both passes.
    const int32_t lines0 = rows ? y0 : x0, lines1 = rows ? y1 : x1, k0 = rows ? x0 : y0, k1 = rows ? x1 : y1;
    const auto at = [&](int32_t line, int32_t k, int32_t* x, int32_t* y) {
        *x = rows ? k : line;
        *y = rows ? line : k;
    };
    for (int32_t line = lines0; line < lines1; ++line) {
        bool any = false;
        for (int32_t k = k0; k < k1; ++k) {
            int32_t x, y;
            at(line, k, &x, &y);
            any |= in.GetPixel(x, y) != 0;
        }
        // A line of zeros is left unwritten, so out keeps what it held there; ReferenceBlur relies
        // on this. The test is on the whole pixel: a 32-bit line with colour but no alpha is not
        // skipped, and its results become 0.
        if (!any) continue;
        for (int32_t k = k0; k < k1; ++k) {
            int64_t sv = 0, s[4] = {0, 0, 0, 0};
            for (int32_t d = -R; d <= R; ++d) {
                // A tap outside the clipped rectangle adds to neither the sums nor sv, so the
                // weights left are renormalised and edges do not darken.
                if (k + d < k0 || k + d >= k1) continue;
                int32_t x, y;
                at(line, k + d, &x, &y);
                int64_t v = w[size_t(std::abs(d))];
                if (t.mask) {
                    const int64_t m = t.mask->GetPixel(x + t.offsetX, y + t.offsetY);
                    // The scaled weight is truncated before it is used, and the fast kernel has to
                    // truncate at the same point: 38 under a mask of 100 is 3800 / 255 = 14.
                    if (m != 255) v = v * m / 255;
                }
                const uint32_t p = in.GetPixel(x, y);
                sv += v;
                if constexpr (TGrid::kIs32) {
                    // Colour is weighted by v x alpha and later divided by s[0], the sum of those
                    // same weights, while alpha itself is divided by sv.
                    const int64_t u = v * (p >> 24);
                    s[0] += u;
                    s[1] += u * ((p >> 16) & 255);
                    s[2] += u * ((p >> 8) & 255);
                    s[3] += u * (p & 255);
                } else {
                    s[0] += v * p;
                }
            }
            uint32_t result;
            if constexpr (TGrid::kIs32)
                result = s[0] == 0 ? 0
                                   : uint32_t(s[0] / sv) << 24 | uint32_t(s[1] / s[0]) << 16 |
                                         uint32_t(s[2] / s[0]) << 8 | uint32_t(s[3] / s[0]);
            else
                result = s[0] == 0 ? 0 : uint32_t(s[0] / sv);
            int32_t x, y;
            at(line, k, &x, &y);
            const uint32_t c = t.mask ? t.mask->GetPixel(x + t.offsetX, y + t.offsetY) : 255;
            if (c == 255) {
                out->SetPixel(x, y, typename TGrid::Value(result));
                continue;
            }
            const uint32_t b = base.GetPixel(x, y);
            if constexpr (TGrid::kIs32) {
                // Mask 0 writes nothing at 32 bits, so out must already hold the right pixel;
                // ReferenceBlur copies the pass's input there first. At 8 bits the mix simply
                // writes b back.
                if (c == 0) continue;
                uint32_t o = MixByte(b >> 24, result >> 24, c) << 24;
                for (int sh = 0; sh < 24; sh += 8) {
                    const uint32_t bc = (b >> sh) & 255, rc = (result >> sh) & 255;
                    // A base without alpha has no visible colour to mix, so the result's colour is
                    // taken whole and only alpha is mixed.
                    o |= ((b >> 24) == 0 ? rc : bc == rc ? bc : MixByte(bc, rc, c)) << sh;
                }
                out->SetPixel(x, y, o);
            } else {
                out->SetPixel(x, y, uint8_t(MixByte(b, result, c)));
            }
        }
    }
}

// The whole blur by the rule; a column skipped for want of input takes the source's pixels.
template <class TGrid>
void ReferenceBlur(const TFilterTarget& t, const TGrid& src, TGrid* dst, double sigma) {
    TGrid mid;
    // Under a selection, the pixels the pass does not write must read as the source in the column
    // pass. Without one, a skipped row must read as 0, which the blank grid gives.
    if (t.mask) mid.Copy(src);
    else mid.Resize(int32_t(src.width), int32_t(src.height));
    ReferencePass(t, src, &mid, src, sigma, true);
    TGrid before;
    before.Copy(*dst);
    // The copy replaces the whole destination, so under a selection the pixels outside the
    // rectangle hold the source too, not the destination's earlier content.
    if (t.mask) dst->Copy(mid);
    ReferencePass(t, mid, dst, mid, sigma, false);
    // The column pass skipped columns that are 0 in mid. In place they still hold the source's
    // pixels; in another grid they would keep unrelated content, so the source is copied over
    // them.
    if (!t.mask && &src != dst) {
        const int32_t x0 = std::max(t.rect.x, 0), x1 = int32_t(std::min<int64_t>(t.rect.Right(), src.width));
        const int32_t y0 = std::max(t.rect.y, 0), y1 = int32_t(std::min<int64_t>(t.rect.Bottom(), src.height));
        for (int32_t x = x0; x < x1; ++x) {
            bool any = false;
            for (int32_t y = y0; y < y1; ++y) any |= mid.GetPixel(x, y) != 0;
            if (!any)
                for (int32_t y = y0; y < y1; ++y) dst->SetPixel(x, y, src.GetPixel(x, y));
        }
    }
}

template <class TGrid>
void Scatter(TGrid* g, int32_t w, int32_t h, uint32_t seed) {
    g->Resize(w, h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            // The sequence depends on the seed alone, so two grids scattered with the same seed
            // and size get the same pixels.
            seed = seed * 22695477u + 1;
            // Sparse content with empty rows and columns, faint and transparent pixels.
            if ((x / 17 + y / 13) % 3 == 0) continue;
            if (x % 41 == 0) {
                // Columns without alpha; at 32 bits some carry colour, which a blur that leaves
                // such a column alone must keep.
                if constexpr (TGrid::kIs32)
                    if (y % 3 == 0) g->SetPixel(x, y, (seed >> 8) & 0x00FFFFFFu);
                continue;
            }
            if constexpr (TGrid::kIs32) {
                // The shift leaves 29 bits, so alpha is at most 31. Such small alphas make the
                // truncating divisions show any difference in rounding.
                uint32_t p = seed >> 3;
                // A top nibble of 0, 1 or 2, three values of sixteen, clears alpha and keeps the
                // colour.
                if ((seed >> 28) < 3) p &= 0x00FFFFFFu;
                g->SetPixel(x, y, p);
            } else {
                g->SetPixel(x, y, uint8_t(seed >> 24));
            }
        }
}

// An ASSERT returns from this function only, so each comparison reports its first differing pixel
// and the caller goes on to its next case. The casts make 8-bit pixels print as numbers rather
// than characters.
template <class TGrid>
void ExpectSame(const TGrid& a, const TGrid& b, const char* what) {
    ASSERT_EQ(a.width, b.width);
    for (int32_t y = 0; y < int32_t(a.height); ++y)
        for (int32_t x = 0; x < int32_t(a.width); ++x)
            ASSERT_EQ(uint32_t(a.GetPixel(x, y)), uint32_t(b.GetPixel(x, y))) << what << " at " << x << "," << y;
}

// Runs each case at each SIMD level the machine supports and expects the fast blur to equal the
// reference pixel for pixel. TGrid has to be named by the caller, since it cannot be deduced from
// the lambda.
template <class TGrid, class TBlur>
void CompareWithRule(TBlur blur) {
    CImageTile8 mask;
    mask.Resize(400, 300);
    // The mask climbs by 3 a column from 0 at x = 30 and reaches 255 at x = 115, so unselected,
    // partly selected and fully selected pixels all occur.
    for (int32_t y = 20; y < 250; ++y)
        for (int32_t x = 30; x < 330; ++x) mask.SetPixel(x, y, uint8_t(std::min(255, (x - 30) * 3)));
    // Sigma 0.2 gives radius 0 and 20.2 gives radius 60. Some rectangles start left of or above
    // the grid or run past its far side, to exercise the clipping, and offsetX shifts where the
    // mask is read.
    struct Case {
        double sigma;
        bool masked, inPlace;
        int32_t threads, offsetX;
        NRECT rect;
    } cases[] = {
        {1.0, false, true, 1, 0, NRECT(0, 0, 300, 260)},    {2.6, false, false, 4, 0, NRECT(-20, 10, 250, 300)},
        {5.0, true, true, 3, 0, NRECT(0, 0, 300, 260)},     {4.0, true, false, 4, -7, NRECT(40, 30, 200, 180)},
        {0.2, false, true, 2, 0, NRECT(10, 10, 100, 100)},  {20.2, false, false, 4, 0, NRECT(0, 0, 300, 260)},
        {20.2, true, true, 4, 9, NRECT(0, 0, 300, 260)},   {0.2, false, false, 3, 0, NRECT(0, 0, 300, 260)},
        {5.0, false, false, 1, 0, NRECT(5, -9, 290, 280)},
    };
    for (int32_t level = 0; level < SupportedSimdLevelCount(); ++level)
    for (const Case& c : cases) {
        SetSimdLevelForTesting(TSimdLevel(level));
        TGrid src, fast, slow;
        Scatter(&src, 300, 260, 99);
        TFilterTarget t;
        t.rect = c.rect;
        t.mask = c.masked ? &mask : nullptr;
        t.offsetX = c.offsetX;
        SetFilterThreadCount(c.threads);
        if (c.inPlace) {
            // Each blur gets its own copy, because an in-place run overwrites its source and the
            // second would otherwise start from blurred pixels.
            fast.Copy(src);
            slow.Copy(src);
            blur(t, fast, &fast, c.sigma);
            ReferenceBlur(t, slow, &slow, c.sigma);
        } else {
            // A destination holding other pixels: none of them may survive where the blur wrote.
            Scatter(&fast, 300, 260, 5);
            // The same seed as for fast, so pixels that neither blur writes still compare equal.
            Scatter(&slow, 300, 260, 5);
            blur(t, src, &fast, c.sigma);
            ReferenceBlur(t, src, &slow, c.sigma);
        }
        // These settings outlive the case, so they are put back before the comparison.
        SetFilterThreadCount(0);
        SetSimdLevelForTesting(DetectSimdLevel());
        ExpectSame(fast, slow, c.masked ? "masked" : "plain");
    }
}

TEST(GaussianBlur, WeightsAreTruncatedSixtyFourths) {
    // 64 x exp(-d x d / 2) is 64, 38.8, 8.7 and 0.7 for distances 0 to 3, each truncated. The last
    // weight is 0 but stays in the table, as the radius is 3.
    EXPECT_EQ(GaussianWeights64(1.0), (std::vector<int32_t>{64, 38, 8, 0}));
    EXPECT_EQ(GaussianWeights64(0.3), (std::vector<int32_t>{64}));  // radius trunc(0.9) = 0
    EXPECT_EQ(GaussianWeights64(20.2).size(), 61u);
    // A negative sigma leaves the centre weight alone, a blur that changes nothing.
    EXPECT_EQ(GaussianWeights64(-1.0).size(), 1u);
}

TEST(GaussianBlur, EightBitSpreadsAPixelByTheIntegerKernel) {
    CImageTile8 g;
    g.Resize(100, 100);
    g.SetPixel(50, 50, 255);
    TFilterTarget t;
    t.rect = NRECT(0, 0, 100, 100);
    ASSERT_TRUE(GaussianBlurTiles8(t, g, &g, 1.0));
    // Weights 64, 38, 8 (sum 156): 255 x 64 / 156 = 104 across, 104 x 64 / 156 = 42 down.
    EXPECT_EQ(g.GetPixel(50, 50), 42);
    // Evaluated left to right in integers, so it truncates after each pass as the blur does: 9690
    // / 156 = 62, then 62 x 64 / 156 = 25.
    EXPECT_EQ(g.GetPixel(51, 50), 255 * 38 / 156 * 64 / 156);
    // Distance 3 is inside the radius, but its weight is 0.
    EXPECT_EQ(g.GetPixel(53, 50), 0);
}

TEST(GaussianBlur, ColourIsAveragedByAlphaAndAlphaPlainly) {
    CImageTile32 g;
    // With a height of 1 the column pass has a single tap, so it divides by the weight it
    // multiplied by and returns the row pass's result.
    g.Resize(50, 1);
    g.SetPixel(20, 0, 0xFFC83264u);
    TFilterTarget t;
    t.rect = NRECT(0, 0, 50, 1);
    GaussianBlurTiles32(t, g, &g, 1.0);
    // One row: the transparent neighbours lower alpha to 255 x 64 / 156 and leave the colour.
    EXPECT_EQ(g.GetPixel(20, 0), 0x68C83264u);
    EXPECT_EQ(g.GetPixel(21, 0), uint32_t(255 * 38 / 156) << 24 | 0xC83264u);
}

TEST(GaussianBlur, AConstantImageStaysItselfUpToTheRectanglesEdge) {
    for (double sigma : {0.6, 5.0, 20.2}) {
        CImageTile32 g;
        g.Resize(300, 200);
        g.Fill(0xFF3080C0u);
        CImageTile8 h;
        h.Resize(300, 200);
        h.Fill(77);
        TFilterTarget t;
        t.rect = NRECT(0, 0, 300, 200);
        GaussianBlurTiles32(t, g, &g, sigma);
        GaussianBlurTiles8(t, h, &h, sigma);
        // The samples include row 0 and column 0, where half of the kernel lies outside the
        // rectangle, so missing renormalisation would show there.
        for (int32_t y = 0; y < 200; y += 7)
            for (int32_t x = 0; x < 300; x += 5) {
                ASSERT_EQ(g.GetPixel(x, y), 0xFF3080C0u) << sigma;
                ASSERT_EQ(h.GetPixel(x, y), 77) << sigma;
            }
    }
}

TEST(GaussianBlur, ThirtyTwoBitKernelFollowsTheRule) {
    CompareWithRule<CImageTile32>(
        [](const TFilterTarget& t, const CImageTile32& s, CImageTile32* d, double sigma) {
            return GaussianBlurTiles32(t, s, d, sigma);
        });
}

TEST(GaussianBlur, EightBitKernelFollowsTheRule) {
    CompareWithRule<CImageTile8>([](const TFilterTarget& t, const CImageTile8& s, CImageTile8* d, double sigma) {
        return GaussianBlurTiles8(t, s, d, sigma);
    });
}

TEST(GaussianBlur, LargeSigmasSumWithoutOverflow) {
    // Sums of 32 bits would overflow above sigma 210; a white square stays white at its middle.
    CImageTile32 g;
    g.Resize(600, 3);
    g.Fill(0xFFFFFFFFu);
    TFilterTarget t;
    t.rect = NRECT(0, 0, 600, 3);
    // A lane reaches 255 x 255 = 65025, so 31 bits hold a weight total of at most 33025. Here the
    // radius is cut to the line's 600 pixels and the total is still far above that, which forces
    // the 64-bit sums.
    GaussianBlurTiles32(t, g, &g, 400.0);
    EXPECT_EQ(g.GetPixel(300, 1), 0xFFFFFFFFu);
    EXPECT_EQ(g.GetPixel(0, 0), 0xFFFFFFFFu);
}

// A callback that answers false at its call number `stopAt`; the calls after that are counted.
int32_t gCalls = 0;
int32_t gStopAt = 0;
int32_t gCallsAfterStop = 0;
bool StopAtCall(TProgressInfo) {
    // With gStopAt = 3, calls 1 and 2 answer true, call 3 answers false, and a fourth would be
    // counted as coming after the stop.
    if (++gCalls > gStopAt) ++gCallsAfterStop;
    return gCalls < gStopAt;
}
uint32_t gPace = 0;
// Each reading moves the clock on by 100, so the time that passes depends on the number of
// readings and not on the machine's speed.
uint32_t PaceClock() { return gPace += 100; }

// A script's Cancel or limit reaches the blur through its callback: every thread stops within a
// row, so a blur that would run for minutes returns at once, and nothing is asked afterwards. Each
// path: into another grid by blocks, in place, and with the wide kernels of 64-bit sums.
TEST(GaussianBlur, AFalseAnswerStopsEveryThread) {
    SetProgressClockForTesting(PaceClock);
    SetFilterThreadCount(4);
    // Sigma 60 fits the 32-bit sums and so goes by blocks into another grid; 2000 needs the 64-bit
    // sums and takes the two-pass path either way.
    const double sigmas[] = {60, 2000};
    for (const double sigma : sigmas) {
        for (const bool inPlace : {false, true}) {
            // The grids are made anew for each run, since a stopped blur may already have written
            // some of its tiles.
            CImageTile32 source;
            source.Resize(2000, 2000);
            source.Fill(0xFF336699u);
            CImageTile32 other;
            other.Resize(2000, 2000);
            TFilterTarget t;
            t.rect = NRECT(0, 0, 2000, 2000);
            t.progress = StopAtCall;
            gCalls = gCallsAfterStop = 0;
            gStopAt = 3;
            EXPECT_FALSE(GaussianBlurTiles32(t, source, inPlace ? &source : &other, sigma)) << sigma;
            EXPECT_EQ(gCalls, 3) << sigma;
            EXPECT_EQ(gCallsAfterStop, 0) << sigma;

            CImageTile8 grey;
            grey.Resize(2000, 2000);
            grey.Fill(200);
            CImageTile8 greyOut;
            greyOut.Resize(2000, 2000);
            // gStopAt stays 3, so the grey blur is stopped by its own third call.
            gCalls = gCallsAfterStop = 0;
            EXPECT_FALSE(GaussianBlurTiles8(t, grey, inPlace ? &grey : &greyOut, sigma)) << sigma;
            EXPECT_EQ(gCallsAfterStop, 0) << sigma;
        }
    }
    // A callback that always goes on gives the whole blur.
    CImageTile32 small;
    small.Resize(300, 300);
    small.Fill(0xFF336699u);
    TFilterTarget t;
    t.rect = NRECT(0, 0, 300, 300);
    gCalls = 0;
    // Out of reach of the call count, so StopAtCall keeps answering true.
    gStopAt = 1 << 30;
    t.progress = StopAtCall;
    EXPECT_TRUE(GaussianBlurTiles32(t, small, &small, 20));
    // Shows that the callback was really asked; without it, the true result would not prove that a
    // positive answer lets the blur finish.
    EXPECT_GT(gCalls, 0);
    EXPECT_EQ(small.GetPixel(150, 150), 0xFF336699u);
    SetFilterThreadCount(0);
    SetProgressClockForTesting(nullptr);
}

}  // namespace
}  // namespace tavu
