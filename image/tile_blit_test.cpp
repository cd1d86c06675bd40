/*
 * Checks the rectangle blits between tile grids and plain images against a simple reference. The
 * shared harness fills random sides, flattens both to one uint32_t per pixel, clips the rectangle,
 * runs the matching row kernel row by row on the flat copies, then runs the real blit and compares
 * pixels, return value, update rectangle and new tiles. Overloads for plain images and templates
 * for grids let one harness serve either kind of side. The update rectangle is global state, so
 * tests that check an untouched or emptied rectangle plant a value in it first. The remaining
 * tests pin down cases with fixed numbers: clipping, zero results, split rows, large images and
 * refused arguments.
 */
#include "image/tile_blit.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "image/blend_table.h"
#include "image/blit_clip.h"
#include "image/parallel_for.h"
#include "image/row_kernel1.h"
#include "image/row_kernel32.h"
#include "image/row_kernel8.h"
#include "image/tile_test_util.h"

namespace tavu {
namespace {

using testing_util::FillSparseRandom;
using testing_util::FlattenGrid;

// --- Flat copies of either kind of side, and rows of each depth built from them. ---

std::vector<uint32_t> Flatten(const CImage32& img) {
    // Takes the pixels as one run of width * height values, so it relies on rows following each
    // other without padding.
    return std::vector<uint32_t>(img.pixels, img.pixels + size_t(img.width) * img.height);
}
std::vector<uint32_t> Flatten(const CImage8& img) {
    std::vector<uint32_t> out;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) out.push_back(img.GetPixel(x, y));
    return out;
}
std::vector<uint32_t> Flatten(const CImage1& img) {
    std::vector<uint32_t> out;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) out.push_back(img.GetPixel(x, y));
    return out;
}
// The plain image overloads win over this template because a non-template function is preferred on
// an equal match; anything else is taken to be a grid.
template <class TGrid>
std::vector<uint32_t> Flatten(const TGrid& grid) {
    return FlattenGrid(grid);
}

int32_t Width(const CImage32& i) {
    return i.width;
}
int32_t Width(const CImage8& i) {
    return i.width;
}
int32_t Width(const CImage1& i) {
    return i.width;
}
template <class TGrid>
int32_t Width(const TGrid& g) {
    return int32_t(g.width);
}
int32_t Height(const CImage32& i) {
    return i.height;
}
int32_t Height(const CImage8& i) {
    return i.height;
}
int32_t Height(const CImage1& i) {
    return i.height;
}
template <class TGrid>
int32_t Height(const TGrid& g) {
    return int32_t(g.height);
}

bool SourceRowMayBeSkipped(const CImage8&, int, int, int) {
    return false;
}
bool SourceRowMayBeSkipped(const CImage32&, int, int, int) {
    return false;
}
// A plain image has no absent tiles, so none of its rows may be left out, even when they hold only
// zeros.
bool SourceRowMayBeSkipped(const CImage1&, int, int, int) {
    return false;
}
template <class TGrid>
bool SourceRowMayBeSkipped(const TGrid& g, int x, int y, int len) {
    // The span has to be the clipped one: a tile outside the columns being read does not stop the
    // row from being skipped.
    return !g.HasTilesInRowSpan(x, y, len);
}

// One row in the packed form the kernels take: a uint32_t or a byte per pixel, or eight pixels to
// a byte for depth 1. The harness keeps its flat copies unpacked and converts a row just around
// each kernel call.
template <int Bits>
struct TRow {
    using Unit = std::conditional_t<Bits == 32, uint32_t, uint8_t>;
    std::vector<Unit> units;
    // The vector starts out zeroed, which the 1-bit case needs because it only ORs bits in. The
    // size is rounded up to whole bytes, so 10 pixels take (10 + 7) / 8 = 2 bytes.
    TRow(const uint32_t* v, int n) : units(Bits == 1 ? size_t(n + 7) / 8 : size_t(n)) {
        for (int i = 0; i < n; ++i) {
            // The lowest bit is the leftmost pixel: pixel 10 goes to byte 10 >> 3 = 1, bit 10 & 7
            // = 2.
            if constexpr (Bits == 1)
                units[size_t(i >> 3)] |= Unit((v[i] & 1) << (i & 7));
            else
                units[size_t(i)] = Unit(v[i]);
        }
    }
    // The inverse of the constructor, using the same bit order and widening each pixel back to
    // uint32_t.
    void Store(uint32_t* v, int n) const {
        for (int i = 0; i < n; ++i)
            v[i] = Bits == 1 ? (units[size_t(i >> 3)] >> (i & 7)) & 1 : units[size_t(i)];
    }
};

void RandomImage(CImage32* img, std::mt19937& gen) {
    // About one pixel in five is forced to zero, since random 32-bit values alone would hardly
    // ever give one.
    for (int i = 0; i < img->width * img->height; ++i) img->pixels[i] = gen() % 5 == 0 ? 0 : uint32_t(gen());
}
void RandomImage(CImage8* img, std::mt19937& gen) {
    for (int y = 0; y < img->height; ++y)
        for (int x = 0; x < img->width; ++x) img->SetPixel(x, y, uint8_t(gen() % 4 == 0 ? 0 : gen()));
}
void RandomImage(CImage1* img, std::mt19937& gen) {
    for (int y = 0; y < img->height; ++y)
        for (int x = 0; x < img->width; ++x) img->SetPixel(x, y, uint8_t(gen() % 3 == 0));
}
template <class TGrid>
void RandomImage(TGrid* grid, std::mt19937& gen) {
    // The grid gets a seed drawn from the generator, so its contents follow from the harness seed
    // too.
    FillSparseRandom(grid, uint32_t(gen()));
}

void MakeSized(CImage32* i, int w, int h) {
    i->Resize(w, h);
}
void MakeSized(CImage8* i, int w, int h) {
    i->Resize(w, h);
}
void MakeSized(CImage1* i, int w, int h) {
    i->Resize(w, h);
}
template <class TGrid>
void MakeSized(TGrid* g, int w, int h) {
    g->Resize(w, h);
}

// Lives at file scope because the records keep a pointer to it; the harness refills it before
// making any record.
uint32_t g_colourTable[256];

template <class TInfo>
TInfo RandomRecord(int mode, std::mt19937& gen) {
    TInfo info;
    info.mode = int8_t(mode);
    // Full opacity is forced about one time in three, as a plain random byte would give 255 only
    // once in 256.
    info.opacity = uint8_t(gen() % 3 == 0 ? 255 : gen());
    if constexpr (std::is_same_v<TInfo, TBltInfo32>) {
        info.color = gen() % 4 == 0 ? 0 : uint32_t(gen());
        info.keyColor = 0xFF0000FFu;
        info.over = uint8_t(gen() & 1);
        info.colorTable = g_colourTable;
    } else {
        // Keys of 0, 1 or 2 cover both values a 1-bit pixel can have.
        info.keyValue = uint8_t(gen() % 3);
        info.paintValue = uint8_t(gen());
    }
    return info;
}

// Runs `blit` on random sides and random rectangles in every mode, and the row kernel on flat
// copies of the same sides, skipping exactly the rows the blit may skip; the results must be equal,
// the update rectangle must cover the processed rows when tracked, and a tiled destination must
// gain no tile without a non-zero pixel.
template <int SrcBits, int DstBits, class TInfo, class TSrc, class TDst, class TBlit, class TKernel>
void CheckAgainstFlatCopies(TBlit blit, TKernel kernel, bool tracked, uint32_t seed) {
    // The fixed seed makes a failure at some mode and round come back on the next run of the same
    // build.
    std::mt19937 gen(seed);
    for (uint32_t i = 0; i < 256; ++i) g_colourTable[i] = uint32_t(gen());
    for (int mode = 0; mode <= 25; ++mode) {
        for (int round = 0; round < 2; ++round) {
            TSrc src;
            TDst dst;
            // Tiles are 128 pixels a side, so these sizes give a grid at least two tile columns
            // and two tile rows, usually with edge tiles that reach beyond the image.
            MakeSized(&src, 200 + int(gen() % 60), 140 + int(gen() % 60));
            MakeSized(&dst, 260 + int(gen() % 30), 130 + int(gen() % 40));
            RandomImage(&src, gen);
            RandomImage(&dst, gen);
            // Remembers which slots were filled beforehand; those tiles may hold anything, so the
            // check for needless tiles below looks at new ones only.
            std::vector<bool> hadTile;
            if constexpr (requires { dst.tiles; })
                for (int32_t t = 0; t < dst.tileSlots; ++t) hadTile.push_back(dst.tiles[t] != nullptr);

            const TInfo info = RandomRecord<TInfo>(mode, gen);
            // Offsets start at -50 and can pass the far edges, and the width and height may be 0,
            // so clipping on each side and rectangles that vanish entirely both occur.
            const int sx = int(gen() % 300) - 50, sy = int(gen() % 240) - 50;
            const int dx = int(gen() % 360) - 50, dy = int(gen() % 230) - 50;
            const int w = int(gen() % 320), h = int(gen() % 240);

            // Both copies must be taken before the blit runs, as the reference has to start from
            // the same destination pixels.
            const std::vector<uint32_t> flatSrc = Flatten(src);
            std::vector<uint32_t> flatDst = Flatten(dst);
            const int sw = Width(src), dw = Width(dst);
            TBltRect b;
            b.srcX = sx, b.srcY = sy, b.width = w, b.height = h, b.dstX = dx, b.dstY = dy;
            // From here b holds the clipped rectangle, while the blit is later given the unclipped
            // numbers and must reach the same answer itself.
            const bool any = ClipBltRect(sw, Height(src), dw, Height(dst), &b);
            int first = -1, last = -1;
            if (any) {
                for (int r = 0; r < b.height; ++r) {
                    // Skipped rows must also stay out of first and last, otherwise the expected
                    // update rectangle would be larger than the blit's.
                    if (BlendModeSkipsEmptySource(mode) &&
                        SourceRowMayBeSkipped(src, b.srcX, b.srcY + r, b.width))
                        continue;
                    // Whole rows are packed and the kernel gets the starting columns separately,
                    // so a 1-bit span can begin in the middle of a byte, as it does in a real
                    // image.
                    const TRow<SrcBits> s(&flatSrc[size_t(b.srcY + r) * sw], sw);
                    TRow<DstBits> d(&flatDst[size_t(b.dstY + r) * dw], dw);
                    kernel(info, s.units.data(), b.srcX, d.units.data(), b.dstX, b.width);
                    // The whole row is stored back, not just the span, so a kernel write beside
                    // the span would show up in the comparison.
                    d.Store(&flatDst[size_t(b.dstY + r) * dw], dw);
                    // Rows skipped at either end shrink the range, those in between do not: with
                    // rows 10 to 19, of which 10, 11, 15 and 19 are skipped, first is 12, last is
                    // 18 and the height is 7.
                    if (first < 0) first = b.dstY + r;
                    last = b.dstY + r;
                }
            }

            // A marker value: a tracked blit has to replace it, even by an empty rectangle, and an
            // untracked one has to leave it alone.
            GetBltUpdateRect() = NRECT(1, 2, 3, 4);
            ASSERT_EQ(blit(info, &dst, dx, dy, &src, sx, sy, w, h), any) << "mode " << mode;
            ASSERT_EQ(Flatten(dst), flatDst) << "mode " << mode << " round " << round;
            if (tracked) {
                // When clipping leaves nothing, or each row was skipped, first is still -1 and an
                // empty rectangle is expected.
                const NRECT expected =
                    first < 0 ? NRECT() : NRECT(b.dstX, first, b.width + 2, last - first + 1);
                EXPECT_EQ(GetBltUpdateRect(), expected) << "mode " << mode;
            } else {
                EXPECT_EQ(GetBltUpdateRect(), NRECT(1, 2, 3, 4));
            }
            if constexpr (requires { dst.tiles; }) {
                for (int32_t t = 0; t < dst.tileSlots; ++t) {
                    if (!dst.tiles[t] || hadTile[size_t(t)]) continue;
                    bool nonZero = false;
                    // Reads the full 128 x 128 tile, including any part beyond the image edge, and
                    // stops at the first non-zero pixel.
                    for (int p = 0; p < 128 * 128 && !nonZero; ++p)
                        nonZero = dst.tiles[t]->GetPixel(p % 128, p / 128);
                    EXPECT_TRUE(nonZero) << "mode " << mode << ": a tile was created for zeros";
                }
            }
        }
    }
}

TEST(TileBlit, EveryMemberEqualsItsKernelOnFlatCopies) {
    CheckAgainstFlatCopies<32, 32, TBltInfo32, CImageTile32, CImage32>(BltTileRect32ToImage32, BltSpan32,
                                                                       true, 1);
    CheckAgainstFlatCopies<8, 32, TBltInfo32, CImageTile8, CImage32>(BltTileRect8ToImage32, BltSpan8To32,
                                                                     true, 2);
    CheckAgainstFlatCopies<1, 32, TBltInfo32, CImageTile1, CImage32>(BltTileRect1ToImage32, BltSpan1To32,
                                                                     true, 3);
    CheckAgainstFlatCopies<8, 32, TBltInfo32, CImageTile8, CImageTile32>(BltTileRect8ToTile32, BltSpan8To32,
                                                                         true, 4);
    CheckAgainstFlatCopies<8, 8, TBltInfo8, CImageTile8, CImageTile8>(BltTileRect8ToTile8Tracked, BltSpan8,
                                                                      true, 5);
    CheckAgainstFlatCopies<8, 8, TBltInfo8, CImage8, CImageTile8>(BltImageRect8ToTile8, BltSpan8, true, 6);
    CheckAgainstFlatCopies<8, 32, TBltInfo32, CImage8, CImage32>(BltImageRect8ToImage32, BltSpan8To32, false,
                                                                 7);
    CheckAgainstFlatCopies<32, 32, TBltInfo32, CImage32, CImageTile32>(BltImageRect32ToTile32, BltSpan32,
                                                                       true, 11);
    CheckAgainstFlatCopies<1, 1, TBltInfo8, CImage1, CImageTile1>(BltImageRect1ToTile1, BltSpan1, true, 12);

    // The destination-first members, through the same harness.
    auto tile32 = [](const TBltInfo32& i, CImageTile32* d, int dx, int dy, CImageTile32* s, int sx, int sy,
                     int w, int h) { return BltTileRect32ToTile32(d, i, dx, dy, s, sx, sy, w, h); };
    auto tile8 = [](const TBltInfo8& i, CImageTile8* d, int dx, int dy, CImageTile8* s, int sx, int sy, int w,
                    int h) { return BltTileRect8ToTile8(d, i, dx, dy, s, sx, sy, w, h); };
    auto tile1 = [](const TBltInfo8& i, CImageTile1* d, int dx, int dy, CImageTile1* s, int sx, int sy, int w,
                    int h) { return BltTileRect1ToTile1(d, i, dx, dy, s, sx, sy, w, h); };
    // These three are run as untracked, so the marker rectangle must survive the call.
    CheckAgainstFlatCopies<32, 32, TBltInfo32, CImageTile32, CImageTile32>(tile32, BltSpan32, false, 8);
    CheckAgainstFlatCopies<8, 8, TBltInfo8, CImageTile8, CImageTile8>(tile8, BltSpan8, false, 9);
    CheckAgainstFlatCopies<1, 1, TBltInfo8, CImageTile1, CImageTile1>(tile1, BltSpan1, false, 10);
}

TEST(TileBlit, ClippedAwayAndSkippedRowsLeaveTheUpdateRectangleEmpty) {
    CImageTile8 src;
    src.Resize(100, 100);
    CImage32 dst(50, 50);
    dst.Fill(0xFFFFFFFFu);
    TBltInfo32 info;
    info.mode = 12;
    info.color = 0xFF000000u;

    GetBltUpdateRect() = NRECT(1, 1, 1, 1);
    // Source column 100 is just past the last column, 99, so nothing is left after clipping; the
    // call returns false and still empties the rectangle.
    EXPECT_FALSE(BltTileRect8ToImage32(info, &dst, 0, 0, &src, 100, 0, 10, 10));
    EXPECT_TRUE(GetBltUpdateRect().IsEmpty());

    // Nothing to paint from an empty grid in a mode that skips empty rows.
    GetBltUpdateRect() = NRECT(1, 1, 1, 1);
    // Returns true although no row was processed: the result tells whether the clipped rectangle
    // has any area, not whether pixels changed.
    EXPECT_TRUE(BltTile8ToImage32(info, &dst, 0, 0, &src));
    EXPECT_TRUE(GetBltUpdateRect().IsEmpty());
    EXPECT_TRUE(dst.IsFilledWith(0xFFFFFFFFu));

    // Mode 0 processes and tracks every row.
    info.mode = 0;
    EXPECT_TRUE(BltTile8ToImage32(info, &dst, -5, 3, &src));
    // Moved to (-5, 3), the 100 x 100 source covers columns 0 to 49 and rows 3 to 49 of the 50 x
    // 50 image: width 50 + 2 = 52, height 47.
    EXPECT_EQ(GetBltUpdateRect(), NRECT(0, 3, 52, 47));
}

TEST(TileBlit, TrackedRectangleIsTwoPixelsWiderThanTheSpan) {
    CImageTile8 src, dst;
    src.Resize(300, 300);
    dst.Resize(300, 300);
    src.SetPixel(0, 7, 9);
    TBltInfo8 info;
    info.mode = 4;
    EXPECT_TRUE(BltTileRect8ToTile8Tracked(info, &dst, 5, 7, &src, 0, 7, 10, 3));
    // Rows 8 and 9 hold only zeros but share a tile with the pixel in row 7, so they count as
    // processed and the height stays 3. The width is 10 + 2.
    EXPECT_EQ(GetBltUpdateRect(), NRECT(5, 7, 12, 3));
    EXPECT_EQ(dst.GetPixel(5, 7), 9);
}

TEST(TileBlit, ZeroResultsCreateNoTilesAndPlainSourcesProcessEveryRow) {
    CImageTile32 src, dst;
    src.Resize(300, 300);
    dst.Resize(300, 300);
    src.Fill(0);  // present tiles holding zeros
    TBltInfo32 copy;
    // The source tiles exist, so no row can be passed over for lack of one; it is the zero values
    // themselves that must not create destination tiles.
    EXPECT_TRUE(BltTileRect32ToTile32(&dst, copy, 0, 0, &src, 0, 0, 300, 300));
    EXPECT_FALSE(dst.HasTiles());

    CImage8 plain(20, 4);
    plain.Fill(0);
    CImageTile8 grid;
    grid.Resize(100, 100);
    TBltInfo8 add;
    add.mode = 6;
    EXPECT_TRUE(BltImage8ToTile8(add, &grid, 10, 50, &plain));
    // The rectangle reports the rows processed, 20 + 2 wide and 4 high, even though no pixel
    // changed.
    EXPECT_EQ(GetBltUpdateRect(), NRECT(10, 50, 22, 4));
    EXPECT_FALSE(grid.HasTiles());
}

// Into an empty grid at another tile phase, each destination tile is written by two pieces of a
// row (a source tile boundary splits it); the tile the first piece creates must keep its pixels
// when the second one arrives.
TEST(TileBlit, NewDestinationTilesKeepEveryPieceOfTheirRows) {
    struct Case {
        int sx, dx;
    };
    // In the first case the source boundary at column 128 lands on destination column 165, inside
    // the tile covering 128 to 255, which is thus filled by two pieces. The second splits the
    // first tile at column 78, and the third splits two tiles, at 238 and 366.
    for (const Case c : {Case{0, 37}, Case{50, 0}, Case{90, 200}}) {
        CImageTile32 src, dst;
        src.Resize(400, 260);
        dst.Resize(400, 260);
        // The top byte is always set, so no source pixel is 0 and a lost one, reading 0, cannot
        // pass as correct.
        for (int y = 0; y < 260; ++y)
            for (int x = 0; x < 400; ++x) src.SetPixel(x, y, 0xFF000000u | uint32_t(x * 977 + y * 131 + 1));
        TBltInfo32 copy;
        ASSERT_TRUE(BltTileRect32ToTile32(&dst, copy, c.dx, 3, &src, c.sx, 0, 190, 250));
        CImageTile8 src8, dst8;
        src8.Resize(400, 260);
        dst8.Resize(400, 260);
        // Values run from 1 to 255 for the same reason; 0 never occurs.
        for (int y = 0; y < 260; ++y)
            for (int x = 0; x < 400; ++x) src8.SetPixel(x, y, uint8_t(1 + (x + y) % 255));
        TBltInfo8 copy8;
        ASSERT_TRUE(BltTileRect8ToTile8(&dst8, copy8, c.dx, 3, &src8, c.sx, 0, 190, 250));
        for (int y = 0; y < 250; ++y) {
            for (int x = 0; x < 190; ++x) {
                ASSERT_EQ(dst.GetPixel(c.dx + x, 3 + y), src.GetPixel(c.sx + x, y)) << x << "," << y;
                ASSERT_EQ(dst8.GetPixel(c.dx + x, 3 + y), src8.GetPixel(c.sx + x, y)) << x << "," << y;
            }
        }
    }
}

// A copy into an image larger than the caches streams its rows, tile by tile, bands of them on the
// worker threads: the same pixels at every thread count, edges clipped, absent tiles copied as
// zeros, every row of the clipped rectangle tracked.
TEST(TileBlit, CopyIntoALargeImageWritesThePixelsOfTheGrid) {
    CImageTile32 grid;
    grid.Resize(2100, 2060);
    FillSparseRandom(&grid, 31);
    CImage32 large(2100, 2048);
    // At 4 bytes a pixel the image takes 2100 * 2048 * 4 = 17,203,200 bytes, a little over the
    // 16,777,216 required here. Making it smaller would fail this line instead of quietly testing
    // an ordinary copy.
    ASSERT_GE(large.BlockBytes(), int64_t(16) << 20);
    for (const int32_t threads : {1, 3}) {
        SetWorkerThreadCount(threads);
        // Refilled on each pass, so pixels left from the first thread count cannot hide ones the
        // second fails to write.
        large.Fill(0x55555555u);
        ASSERT_TRUE(BltTileRect32ToImage32(TBltInfo32(), &large, -3, 5, &grid, 0, 0, 2100, 2060));
        // Shifting by -3 leaves 2100 - 3 = 2097 columns, and starting at row 5 leaves 2048 - 5 =
        // 2043 rows.
        EXPECT_EQ(GetBltUpdateRect(), NRECT(0, 5, 2097 + 2, 2043)) << threads;
        for (int32_t y = 0; y < large.height; ++y)
            for (int32_t x = 0; x < large.width; ++x) {
                // The top five rows and the last three columns lie outside the copy and must keep
                // the fill value.
                const uint32_t want = x < 2097 && y >= 5 ? grid.GetPixel(x + 3, y - 5) : 0x55555555u;
                ASSERT_EQ(large.GetPixel(x, y), want) << x << "," << y << " on " << threads << " threads";
            }
    }
    // The thread count outlasts the loop, so it is set to one for whatever runs next.
    SetWorkerThreadCount(1);
}

TEST(TileBlit, OneGridAsSourceAndDestinationIsRefused) {
    CImageTile8 g;
    g.Resize(300, 300);
    g.SetPixel(0, 0, 200);
    TBltInfo8 info;
    EXPECT_FALSE(BltTileRect8ToTile8(&g, info, 1, 0, &g, 0, 0, 10, 10));
    EXPECT_FALSE(BltTile8ToTile8Tracked(info, &g, 1, 0, &g));
    // Had the refused call copied anything, the 200 at (0, 0) would have arrived here.
    EXPECT_EQ(g.GetPixel(1, 0), 0);
    CImage32 freed(10, 10);
    // A destination whose pixels were released is refused with false, though the source grid is
    // valid.
    freed.Free();
    TBltInfo32 info32;
    EXPECT_FALSE(BltTile8ToImage32(info32, &freed, 0, 0, &g));
}

}  // namespace
}  // namespace tavu
