/*
 * Checks that a selection's levels, preview and outline agree with its mask after each kind of
 * change. The tests act as the document would: they size a selection with InitLikeNewCanvas, edit
 * the mask directly and then call the matching maintenance operation. Fixed cases use coordinates
 * whose results can be worked out by hand. The random ones compare with a slower but obvious
 * answer, either a per-pixel formula or a second selection rebuilt in full, and their generators
 * have fixed seeds, so a failure repeats.
 */
#include "document/manga_select.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace tavu {
namespace {

// What the document does for a new canvas.
void InitLikeNewCanvas(CMangaSelect* s, int32_t w, int32_t h) {
    // The mask is sized first because the levels and the preview both take their sizes from it.
    s->mask.Resize(w, h);
    s->mipmap.ResizeLevels();
    s->ResizePreview();
    s->ClearPreview();
}

std::vector<uint8_t> Pixels(const CImageTile8& grid) {
    std::vector<uint8_t> out;
    out.reserve(size_t(grid.width) * grid.height);
    // Reads through GetPixel, which gives 0 for an absent tile, so two grids compare equal by
    // content even if one has a zero-filled tile where the other has none.
    for (uint32_t y = 0; y < grid.height; ++y)
        for (uint32_t x = 0; x < grid.width; ++x) out.push_back(grid.GetPixel(int32_t(x), int32_t(y)));
    return out;
}

std::vector<uint8_t> Pixels(const CImage8& image) {
    std::vector<uint8_t> out;
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x) out.push_back(image.GetPixel(x, y));
    return out;
}

bool AllEqual(const CImage8& image, uint8_t v) {
    for (uint8_t p : Pixels(image))
        if (p != v) return false;
    return true;
}

void SelectRect(CImageTile8* mask, int32_t x, int32_t y, int32_t w, int32_t h, uint8_t v = 255) {
    TFillInfo8 fill;
    fill.value = v;
    mask->FillRectOp(fill, x, y, w, h);
}

// Random blots of random levels, some of them clearing what was there.
void RandomBlots(CImageTile8* mask, std::mt19937& gen, int count) {
    for (int i = 0; i < count; ++i) {
        // The corner lies inside the mask, but up to 150 pixels of width or height may run past
        // the right or bottom edge, so clipping of the fill is exercised as well.
        const int32_t x = int32_t(gen() % mask->width), y = int32_t(gen() % mask->height);
        const int32_t w = 1 + int32_t(gen() % 150), h = 1 + int32_t(gen() % 150);
        SelectRect(mask, x, y, w, h, (gen() % 4) == 0 ? 0 : uint8_t(1 + gen() % 255));
    }
}

TEST(MangaSelect, NewSelectionIsEmptyWithAnEmptyPreview) {
    CMangaSelect s;
    EXPECT_EQ(s.mipmap.levels[0], &s.mask);
    InitLikeNewCanvas(&s, 640, 480);
    EXPECT_EQ(s.mask.width, 640u);
    EXPECT_FALSE(s.mask.HasTiles());
    EXPECT_EQ(s.mipmap.levels[3]->width, 80u);
    EXPECT_EQ(s.preview.width, 50);
    // The longer side fills the box and the other is cut to a whole number: 50 * 480 / 640 = 37.5
    // gives 37. In the table below 50 * 1000 / 3000 gives 16 in the same way.
    EXPECT_EQ(s.preview.height, 37);
    EXPECT_TRUE(AllEqual(s.preview, 0));
    EXPECT_EQ(s.shapeKind, 0);
    EXPECT_EQ(s.IsChanged(), 0);
    EXPECT_EQ(s.GetMemoryUsage(), 0);

    struct {
        int32_t w, h, pw, ph;
    } const previews[] = {{3000, 1000, 50, 16}, {1000, 3000, 16, 50}, {50, 50, 50, 50}};
    for (const auto& p : previews) {
        CMangaSelect t;
        InitLikeNewCanvas(&t, p.w, p.h);
        EXPECT_EQ(t.preview.width, p.pw);
        EXPECT_EQ(t.preview.height, p.ph);
    }
}

TEST(MangaSelect, SelectAllThenClear) {
    CMangaSelect s;
    InitLikeNewCanvas(&s, 300, 200);
    s.mask.Fill(255);
    // FillLevels touches neither the mask nor the shape byte, so whoever selects everything sets
    // these two as well.
    s.shapeKind = CMangaSelect::kShapeAll;
    s.FillLevels();
    for (int i = 1; i <= 7; ++i) EXPECT_EQ(s.mipmap.levels[i]->GetPixel(0, 0), 255) << i;
    EXPECT_EQ(s.mipmap.levels[1]->GetPixel(149, 99), 255);
    EXPECT_TRUE(AllEqual(s.preview, 255));
    s.ants.Build(s.mask);
    EXPECT_FALSE(s.ants.runs.empty());

    s.Clear();
    EXPECT_FALSE(s.mask.HasTiles());
    // Clearing drops the tiles but keeps the canvas size, so the selection can be filled again at
    // once, as happens below.
    EXPECT_EQ(s.mask.width, 300u);
    for (int i = 1; i <= 7; ++i) EXPECT_FALSE(s.mipmap.levels[i]->HasTiles()) << i;
    EXPECT_TRUE(AllEqual(s.preview, 0));
    EXPECT_TRUE(s.ants.runs.empty());
    EXPECT_EQ(s.shapeKind, 0);
    EXPECT_EQ(s.GetMemoryUsage(), 0);

    s.mask.Fill(255);
    s.FillLevels();
    // The other way to empty a selection: the caller deletes the mask tiles itself and ClearLevels
    // brings just the levels and the preview in line.
    s.mask.DeleteTiles();
    s.ClearLevels();
    for (int i = 1; i <= 7; ++i) EXPECT_FALSE(s.mipmap.levels[i]->HasTiles()) << i;
    EXPECT_TRUE(AllEqual(s.preview, 0));
}

TEST(MangaSelect, MemoryUsageAndChangeMark) {
    CMangaSelect s;
    InitLikeNewCanvas(&s, 1000, 1000);
    s.mask.SetPixel(0, 0, 1);
    s.mask.SetPixel(500, 0, 1);
    s.mask.SetPixel(999, 999, 1);
    // The three pixels fall into tiles (0, 0), (3, 0) and (7, 7), and 3 * 16384 is 49152.
    EXPECT_EQ(s.GetMemoryUsage(), 49152);
    // Reduced levels of 500, 250, 125, 62, 31, 15 and 7 pixels: 16 + 4 + 1 + 1 + 1 + 1 + 1 tiles.
    s.FillLevels();
    EXPECT_EQ(s.GetMemoryUsage(), (3 + 25) * 16384);

    s.MarkChanged();
    EXPECT_EQ(s.IsChanged(), 1);
    const uint32_t t = s.GetChangeTime();
    // Taking back the mark leaves the time of the change readable.
    s.SetChanged(0);
    EXPECT_EQ(s.IsChanged(), 0);
    EXPECT_EQ(s.GetChangeTime(), t);
}

TEST(MangaSelect, ResampleScalesTheSelectedRegion) {
    CMangaSelect s;
    InitLikeNewCanvas(&s, 1000, 500);
    SelectRect(&s.mask, 200, 100, 400, 200);
    s.Resample(500, 250, nullptr);
    EXPECT_EQ(s.mask.width, 500u);
    EXPECT_EQ(s.mask.height, 250u);
    const NRECT b = s.mask.GetPixelBounds();
    // Halving the canvas halves the rectangle. Its edges lie on even coordinates, so no target
    // pixel averages selected with unselected ones, and the corners stay at a full 255.
    EXPECT_EQ(b, NRECT(100, 50, 200, 100));
    EXPECT_EQ(s.mask.GetPixel(100, 50), 255);
    EXPECT_EQ(s.mask.GetPixel(299, 149), 255);
    EXPECT_EQ(s.mipmap.levels[1]->width, 250u);
    // Pixel (100, 50) of level 1 covers the mask from (200, 100), well inside the selected 100 to
    // 299 by 50 to 149.
    EXPECT_EQ(s.mipmap.levels[1]->GetPixel(100, 50), 255);
    EXPECT_EQ(s.ants.maskWidth, 500);
    EXPECT_FALSE(s.ants.runs.empty());

    CMangaSelect empty;
    InitLikeNewCanvas(&empty, 1000, 500);
    empty.Resample(500, 250, nullptr);
    EXPECT_EQ(empty.mask.width, 500u);
    // A mask without tiles is resized without being sampled, and must not gain any tiles.
    EXPECT_FALSE(empty.mask.HasTiles());
    EXPECT_TRUE(empty.ants.runs.empty());
}

// Cropping and extending against the plain statement: the new mask at (x, y) is the old mask at
// (x + ox, y + oy), 0 where that lies outside the old canvas.
TEST(MangaSelect, ResizeCanvasShiftsRandomMasks) {
    std::mt19937 gen(11);
    const int32_t frames[][4] = {
        {100, 100, 300, 200}, {-70, -130, 600, 500}, {250, 10, 90, 400}, {0, 0, 333, 257}};
    // The frames are a crop inside the canvas, growth on all four sides, a strip that runs past
    // the right and bottom edges (250 + 90 is 340, beyond 333), and the unchanged canvas.
    for (const auto& f : frames) {
        CMangaSelect s;
        InitLikeNewCanvas(&s, 333, 257);
        RandomBlots(&s.mask, gen, 12);
        // Taken before the call, because ResizeCanvas replaces the mask in place.
        const std::vector<uint8_t> before = Pixels(s.mask);
        s.ResizeCanvas(f[0], f[1], f[2], f[3]);
        ASSERT_EQ(s.mask.width, uint32_t(f[2]));
        ASSERT_EQ(s.mask.height, uint32_t(f[3]));
        for (int32_t y = 0; y < f[3]; ++y)
            for (int32_t x = 0; x < f[2]; ++x) {
                const int32_t ox = x + f[0], oy = y + f[1];
                const uint8_t expected =
                    (ox >= 0 && oy >= 0 && ox < 333 && oy < 257) ? before[size_t(oy) * 333 + ox] : 0;
                ASSERT_EQ(s.mask.GetPixel(x, y), expected) << x << "," << y;
            }
        // An outline built afresh from the new mask shows that the stored one was not left over
        // from the old canvas.
        CMangaAnts ants;
        ants.Build(s.mask);
        EXPECT_EQ(s.ants.runs, ants.runs);
        EXPECT_EQ(s.mipmap.levels[1]->width, uint32_t(f[2] / 2));
    }
}

// Rebuilding the levels and the preview only over the changed rectangle gives what a rebuild of
// everything gives.
TEST(MangaSelect, RectangleUpdatesEqualAWholeRebuild) {
    std::mt19937 gen(5);
    for (int round = 0; round < 6; ++round) {
        CMangaSelect s, whole;
        InitLikeNewCanvas(&s, 700, 450);
        InitLikeNewCanvas(&whole, 700, 450);
        RandomBlots(&s.mask, gen, 8);
        s.RebuildLevels();

        // An edit inside a rectangle.
        const int32_t x = int32_t(gen() % 600), y = int32_t(gen() % 350);
        // With x below 600 and a width of at most 100 the edit stays inside the 700 pixels, and
        // likewise inside the 450 rows.
        const int32_t w = 1 + int32_t(gen() % 100), h = 1 + int32_t(gen() % 100);
        // Odd rounds erase and even rounds paint 200, so the levels must be able to fall as well
        // as rise.
        SelectRect(&s.mask, x, y, w, h, (round & 1) ? 0 : 200);
        s.UpdateRect(x, y, w, h);
        // The second selection gets the same mask but a full rebuild, which makes it the reference
        // for the partial one.
        whole.mask.Copy(s.mask);
        whole.RebuildLevels();
        for (int i = 1; i <= 7; ++i)
            ASSERT_EQ(Pixels(*s.mipmap.levels[i]), Pixels(*whole.mipmap.levels[i]))
                << "level " << i << " round " << round;
        ASSERT_EQ(Pixels(s.preview), Pixels(whole.preview));

        // A whole-mask edit whose content lies inside a rectangle.
        s.mask.DeleteTiles();
        SelectRect(&s.mask, x, y, w, h, 77);
        // The levels still show the blots of the deleted mask at this point; any of them that
        // survived outside the rectangle would differ from the reference.
        s.RebuildWithin(x, y, w, h);
        whole.mask.Copy(s.mask);
        whole.RebuildLevels();
        for (int i = 1; i <= 7; ++i)
            ASSERT_EQ(Pixels(*s.mipmap.levels[i]), Pixels(*whole.mipmap.levels[i]))
                << "level " << i << " round " << round;
        ASSERT_EQ(Pixels(s.preview), Pixels(whole.preview));
    }
}

}  // namespace
}  // namespace tavu
