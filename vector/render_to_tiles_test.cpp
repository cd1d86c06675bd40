#include "vector/render_to_tiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "image/row_kernel8.h"
#include "image/tile_test_util.h"
#include "vector/manga_vector.h"

using namespace tavu;
using tavu::testing_util::FillSparseRandom;

namespace {

using K = TMangaVectorProp;
using P = CVector2<double>;

// A page of every kind, placed across the band boundaries at rows 256 and 512 and across tile
// columns, in colours and opacities that blend with what lies beneath.
struct Page {
    CObjectCanvas canvas;
    std::vector<std::unique_ptr<CMangaVector>> objects;

    Page() {
        canvas.width = 600;
        canvas.height = 560;
        canvas.SetDpi(40);
        auto add = [this](uint32_t colour, uint8_t alpha, bool aa) -> CMangaVector& {
            objects.push_back(std::make_unique<CMangaVector>());
            CMangaVector& v = *objects.back();
            v.SetOwner(&canvas);
            v.prop.color = colour;
            v.prop.alpha = alpha;
            v.prop.aa = aa;
            return v;
        };
        add(0xff000000, 255, false).InitComicPage("page");
        EXPECT_TRUE(add(0xff2040c0, 255, false).SetRect(100, 200, 150, 120));
        EXPECT_TRUE(add(0xffc04020, 128, true).SetRect(300, 240, 90, 40));
        objects.back()->rot = 0.3;
        EXPECT_TRUE(add(0xff10a010, 200, true).SetEllipse(200, 230, 260, 300));
        EXPECT_TRUE(add(0xff800080, 255, true).SetPolygon({P(20, 20), P(580, 300), P(30, 540)}, true, 0.8));
        EXPECT_TRUE(
            add(0xff000000, 255, true).SetLine({P(10, 250), P(590, 262), P(300, 520)}, false, 1.0, 7));
        EXPECT_TRUE(
            add(0xff000000, 255, true).SetFrame({P(130, 130), P(470, 120), P(450, 400), P(140, 420)}, 6));
        EXPECT_TRUE(add(0xff000000, 255, false).SetFrameRect(40, 40, 520, 480, 5));
        EXPECT_TRUE(add(0xff303030, 180, true)
                        .SetStroke({{50, 500, 0.2}, {200, 240, 1.0}, {350, 270, 0.6}, {560, 30, 0.9}}, 15,
                                   0.1, true));
        CImage32 pic(70, 90);
        for (int32_t y = 0; y < 90; ++y)
            for (int32_t x = 0; x < 70; ++x) pic.SetPixel(x, y, 0x80000000u | uint32_t(x * 3 << 16 | y * 2));
        CMangaVector& image = add(0, 200, false);
        EXPECT_TRUE(image.SetImage32(pic, K::kImage));
        image.SetPosition(250, 180);
        image.prop.repeatx = 3;
        image.prop.repeaty = 2;
        image.prop.dpi = 55;
        EXPECT_TRUE(add(0xff000000, 255, false).SetRect(0, 0, 0, 0));  // draws nothing
    }

    std::vector<const CMangaVector*> List() const {
        std::vector<const CMangaVector*> list;
        for (const auto& v : objects) list.push_back(v.get());
        list.push_back(nullptr);  // a gap in a list is skipped
        return list;
    }
};

const TRenderParams kScaled = [] {
    TRenderParams p;
    p.scaleX = 0.75;
    p.scaleY = 0.5;
    p.offsetX = 30;
    p.offsetY = 140;
    return p;
}();

}  // namespace

TEST(RenderToTiles, ThirtyTwoBitTilesAgreeWithThePlainImage) {
    // Over sparse content (absent, empty and noisy tiles) the objects drawn into the grid give
    // exactly the pixels of the same drawing into a plain image holding the same content.
    const Page page;
    const std::vector<const CMangaVector*> list = page.List();
    for (const TRenderParams& params : {TRenderParams(), kScaled}) {
        CImageTile32 grid;
        grid.Resize(600, 560);
        FillSparseRandom(&grid, 21);
        CImage32 plain(600, 560);
        for (int32_t y = 0; y < 560; ++y)
            for (int32_t x = 0; x < 600; ++x) plain.SetPixel(x, y, grid.GetPixel(x, y));
        for (const CMangaVector* v : list)
            if (v) v->Render(&plain, params);
        ASSERT_TRUE(RenderObjectsToTiles32(list, &grid, params));
        int32_t differ = 0;
        for (int32_t y = 0; y < 560; ++y)
            for (int32_t x = 0; x < 600; ++x) differ += grid.GetPixel(x, y) != plain.GetPixel(x, y);
        EXPECT_EQ(differ, 0) << "scale " << params.scaleX;
    }
}

TEST(RenderToTiles, GreyAndBitTilesTakeTheDrawingsDarknessByItsAlpha) {
    // The plain drawing onto transparent pixels, carried into levels (darkness blended in by
    // alpha) and into bits (those levels thresholded at 128).
    const Page page;
    const std::vector<const CMangaVector*> list = page.List();
    CImageTile8 grid8;
    CImageTile1 grid1;
    grid8.Resize(600, 560);
    grid1.Resize(600, 560);
    FillSparseRandom(&grid8, 4);
    FillSparseRandom(&grid1, 5);
    std::vector<uint8_t> before8(600 * 560), before1(600 * 560);
    for (int32_t y = 0; y < 560; ++y)
        for (int32_t x = 0; x < 600; ++x) {
            before8[y * 600 + x] = grid8.GetPixel(x, y);
            before1[y * 600 + x] = grid1.GetPixel(x, y) ? 255 : 0;
        }
    CImage32 drawing(600, 560);
    drawing.Fill(0);
    for (const CMangaVector* v : list)
        if (v) v->Render(&drawing, kScaled);
    ASSERT_TRUE(RenderObjectsToTiles8(list, &grid8, kScaled));
    ASSERT_TRUE(RenderObjectsToTiles1(list, &grid1, kScaled));
    TBltInfo8 paint;
    paint.mode = 25;
    int32_t differ8 = 0, differ1 = 0, inked = 0;
    for (int32_t y = 0; y < 560; ++y) {
        BltSpan32To8(paint, drawing.GetPixelPtr(0, y), 0, &before8[y * 600], 0, 600);
        BltSpan32To8(paint, drawing.GetPixelPtr(0, y), 0, &before1[y * 600], 0, 600);
        for (int32_t x = 0; x < 600; ++x) {
            differ8 += grid8.GetPixel(x, y) != before8[y * 600 + x];
            differ1 += grid1.GetPixel(x, y) != (before1[y * 600 + x] >= 128 ? 1 : 0);
            inked += drawing.GetPixel(x, y) != 0;
        }
    }
    EXPECT_GT(inked, 50000);
    EXPECT_EQ(differ8, 0);
    EXPECT_EQ(differ1, 0);
}

TEST(RenderToTiles, OnlyTheTilesDrawnIntoAreCreated) {
    // A small ellipse in a large empty grid: the band and columns around it are worked on, and
    // only the tile it lies in gets created.
    CMangaVector v;
    ASSERT_TRUE(v.SetEllipse(300, 700, 50, 40));
    const CMangaVector* list[] = {&v};
    CImageTile32 grid32;
    CImageTile8 grid8;
    CImageTile1 grid1;
    grid32.Resize(4000, 3000);
    grid8.Resize(4000, 3000);
    grid1.Resize(4000, 3000);
    ASSERT_TRUE(RenderObjectsToTiles32(list, &grid32, TRenderParams()));
    ASSERT_TRUE(RenderObjectsToTiles8(list, &grid8, TRenderParams()));
    ASSERT_TRUE(RenderObjectsToTiles1(list, &grid1, TRenderParams()));
    EXPECT_EQ(grid32.CountTiles(), 1);
    EXPECT_EQ(grid8.CountTiles(), 1);
    EXPECT_EQ(grid1.CountTiles(), 1);
    EXPECT_EQ(grid32.GetPixel(325, 720), 0xff000000u);
    EXPECT_EQ(grid8.GetPixel(325, 720), 255);
    EXPECT_EQ(grid1.GetPixel(325, 720), 1);
}

// A 3D scene is drawn into grids of every depth: its line art shows inside its viewport and
// nothing outside it.
TEST(RenderToTiles, ScenesDrawAtEveryDepth) {
    CObjectCanvas canvas;
    canvas.width = 300;
    canvas.height = 200;
    CMangaVector v;
    v.SetOwner(&canvas);
    v.InitScene3D("scene");
    v.rect = NRECT(140, 60, 150, 130);
    v.objects3D->AddObject(nullptr)->SetBox(150, 150, 150);
    const std::vector<const CMangaVector*> list = {&v};
    CImageTile32 grid32;
    CImageTile8 grid8;
    CImageTile1 grid1;
    grid32.Resize(300, 200);
    grid8.Resize(300, 200);
    grid1.Resize(300, 200);
    ASSERT_TRUE(RenderObjectsToTiles32(list, &grid32, TRenderParams()));
    ASSERT_TRUE(RenderObjectsToTiles8(list, &grid8, TRenderParams()));
    ASSERT_TRUE(RenderObjectsToTiles1(list, &grid1, TRenderParams()));
    int32_t lines = 0;
    for (int32_t y = 0; y < 200; ++y)
        for (int32_t x = 0; x < 300; ++x) {
            const bool inside = v.rect.Contains(x, y);
            if (!inside) {
                ASSERT_EQ(grid32.GetPixel(x, y), 0u) << x << "," << y;
                ASSERT_EQ(grid8.GetPixel(x, y), 0u) << x << "," << y;
                ASSERT_EQ(grid1.GetPixel(x, y), 0u) << x << "," << y;
            } else if (grid32.GetPixel(x, y) == 0xffff0000u) {
                // The red lines are dark in grey and set in bits; the white paper is neither.
                ++lines;
                EXPECT_GT(grid8.GetPixel(x, y), 150u);
                EXPECT_EQ(grid1.GetPixel(x, y), 1u);
            } else if (grid32.GetPixel(x, y) == 0xffffffffu) {
                EXPECT_EQ(grid8.GetPixel(x, y), 0u);
                EXPECT_EQ(grid1.GetPixel(x, y), 0u);
            }
        }
    EXPECT_GT(lines, 200);
}

// What rasterising is weighed by: the tiles a drawing can make. Each object alone, large on a
// page and placed across tile edges, makes no tile its marks leave out, and its marks stay close
// to what it makes: a frame round the page or a line across it marks its tiles, not its bounds.
TEST(RenderToTiles, TileMarksHoldEveryTileADrawingMakesAndLittleMore) {
    CObjectCanvas canvas;
    canvas.width = 3000;
    canvas.height = 2400;
    std::vector<std::unique_ptr<CMangaVector>> objects;
    auto add = [&]() -> CMangaVector& {
        objects.push_back(std::make_unique<CMangaVector>());
        objects.back()->SetOwner(&canvas);
        objects.back()->prop.aa = true;
        return *objects.back();
    };
    EXPECT_TRUE(add().SetFrameRect(40, 40, 2920, 2320, 6));
    EXPECT_TRUE(add().SetFrame({P(130, 130), P(2470, 120), P(2450, 2200), P(140, 2300)}, 9));
    EXPECT_TRUE(add().SetLine({P(10, 10), P(2990, 2390)}, false, 1.0, 7));
    EXPECT_TRUE(add().SetEllipse(200, 300, 2000, 1800));
    EXPECT_TRUE(add().SetRect(700, 500, 1500, 900));
    objects.back()->rot = 0.7;
    EXPECT_TRUE(add().SetRect(129, 255, 1000, 1000));
    EXPECT_TRUE(add().SetPolygon({P(20, 20), P(2980, 2300), P(2900, 40), P(30, 2380)}, false, 0));
    objects.back()->prop.oddEven = true;
    EXPECT_TRUE(add().SetStroke({{50, 2300, 0.2}, {1200, 240, 1.0}, {2350, 1270, 0.6}, {2960, 30, 0.9}}, 25,
                                0.1, true));
    // A picture, and a sparse one: a ring on transparent pixels, whose middle makes nothing.
    CImage32 pic(700, 900);
    pic.Fill(0x80102030u);
    CMangaVector& image = add();
    EXPECT_TRUE(image.SetImage32(pic, K::kImage));
    image.SetPosition(1250, 1180);
    CImage32 ring(1500, 1500);
    ring.Fill(0);
    for (int32_t y = 0; y < 1500; ++y)
        for (int32_t x = 0; x < 1500; ++x) {
            const double r = std::hypot(x - 750.0, y - 750.0);
            if (r > 700 && r < 706) ring.SetPixel(x, y, 0xff000000u);
        }
    CMangaVector& sparse = add();
    EXPECT_TRUE(sparse.SetImage32(ring, K::kImage));
    sparse.SetPosition(301, 517);
    for (const TRenderParams& params : {TRenderParams(), kScaled}) {
        for (const auto& object : objects) {
            const CMangaVector* list[] = {object.get()};
            CImageTile32 grid;
            grid.Resize(3000, 2400);
            ASSERT_TRUE(RenderObjectsToTiles32(list, &grid, params));
            const std::vector<uint8_t> marks = ObjectTileMarks(list, 3000, 2400, params);
            ASSERT_EQ(marks.size(), size_t(grid.tileSlots));
            int64_t made = 0, marked = 0, missed = 0;
            for (int32_t i = 0; i < grid.tileSlots; ++i) {
                made += grid.tiles[i] != nullptr;
                marked += marks[size_t(i)] != 0;
                missed += grid.tiles[i] && !marks[size_t(i)];
            }
            EXPECT_EQ(missed, 0) << "kind " << int(object->prop.kind) << " scale " << params.scaleX;
            EXPECT_GT(made, 0);
            // Scaled unevenly, a raster is drawn from its level at the across scale both ways and
            // its marks cover that; they are held close at even scales.
            const bool raster = object->prop.kind == K::kImage || object->prop.kind == K::kText;
            if (raster && params.scaleX != params.scaleY) continue;
            EXPECT_LE(double(marked), 1.25 * double(made) + 2) << "kind " << int(object->prop.kind) << ": "
                                                               << marked << " marked, " << made << " made";
        }
    }
}
