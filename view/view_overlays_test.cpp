// What the view lays over and beside the composed document: the grid (also under settings that
// would divide by zero or never end), the filter-preview rectangles, the move and free-transform
// previews, transformed tile drawing, the marching ants, the brush cursor, the rulers and the
// whole-document rendering.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "document/ants.h"
#include "document/tool_state.h"
#include "image/parallel_for.h"
#include "platform/test_app.h"
#include "support/key_down.h"
#include "vector/manga_align.h"
#include "view/brush_circle.h"
#include "view/render_document.h"
#include "view/transformed_tiles.h"
#include "view/view_overlays.h"
#include "view/view_test_util.h"

namespace tavu {
namespace {

using testing_util::TViewFixture;

int32_t CountNot(const CImage32& image, uint32_t colour) {
    int32_t n = 0;
    for (int64_t i = 0; i < int64_t(image.width) * image.height; ++i) n += image.pixels[i] != colour;
    return n;
}

// The row-copying fills write exactly what the plain kernels would.
TEST(ViewBackground, CheckerRowsFillAroundCopyAndBandedCopiesMatchThePlainFills) {
    const uint32_t A = 0xFFF8F8F8u, B = 0xFFE8E8E8u, grey = 0xFF808080u;
    struct TCase {
        NRECT rect;
        int32_t period, ox, oy;
    };
    for (const TCase& c : {TCase{NRECT(0, 0, 37, 41), 16, 0, 0}, TCase{NRECT(-5, -7, 30, 60), 16, -13, 21},
                           TCase{NRECT(3, 2, 20, 33), 6, 4, -9}, TCase{NRECT(0, 0, 37, 41), 1, 2, 3},
                           TCase{NRECT(40, 0, 5, 5), 8, 0, 0}, TCase{NRECT(0, 0, 37, 41), 0, 0, 0}}) {
        CImage32 ours(37, 41), plain(37, 41);
        ours.Fill(0xFF123456u);
        plain.Fill(0xFF123456u);
        FillCheckerRows(ours, c.rect, A, B, c.period, c.ox, c.oy);
        plain.FillCheckerRect(c.rect.x, c.rect.y, c.rect.width, c.rect.height, A, B, c.period, c.ox, c.oy);
        ASSERT_EQ(0, std::memcmp(ours.pixels, plain.pixels, size_t(37 * 41 * 4))) << c.period << " " << c.rect.x;
    }
    struct TCopy {
        int32_t dx, dy, sx, sy, w, h;
    };
    for (const TCopy& c : {TCopy{5, 4, 0, 0, 20, 10}, TCopy{-3, -2, 1, 1, 50, 50}, TCopy{10, 10, 0, 0, 0, 5},
                           TCopy{40, 0, 0, 0, 5, 5}, TCopy{0, 0, 0, 0, 37, 41}}) {
        CImage32 source(30, 25), ours(37, 41), plain(37, 41);
        source.Fill(0xFF00FF00u);
        ours.Fill(0xFF123456u);
        FillAroundCopy(ours, grey, source.width, source.height, c.dx, c.dy, c.sx, c.sy, c.w, c.h);
        ours.CopyRectFrom(c.dx, c.dy, source, c.sx, c.sy, c.w, c.h);
        plain.Fill(grey);
        plain.CopyRectFrom(c.dx, c.dy, source, c.sx, c.sy, c.w, c.h);
        ASSERT_EQ(0, std::memcmp(ours.pixels, plain.pixels, size_t(37 * 41 * 4))) << c.dx << "," << c.dy;
        // The same with a darkening pass after the copy, band by band on the worker threads.
        plain.BlendRect(0, 0, 37, 41, 0xFF000000u, 40);
        for (int32_t threads : {1, 3}) {
            SetWorkerThreadCount(threads);
            CImage32 banded(37, 41);
            banded.Fill(0xFF123456u);
            CopyAmidFill(banded, grey, source, c.dx, c.dy, c.sx, c.sy, c.w, c.h, [&](int32_t y0, int32_t y1) {
                banded.BlendRect(0, y0, 37, y1 - y0, 0xFF000000u, 40);
            });
            ASSERT_EQ(0, std::memcmp(banded.pixels, plain.pixels, size_t(37 * 41 * 4)))
                << c.dx << "," << c.dy << " threads " << threads;
        }
        SetWorkerThreadCount(1);
    }
}

TEST(ViewGrid, PixelGridAtZoomSixAndBrokenSettingsDrawNothingHarmful) {
    TViewFixture f(400, 300, 0);
    f.view.SetViewSize(200, 150);
    CImage32 target(200, 150);
    auto draw = [&](double zoom) {
        target.Fill(0xFF808080u);
        f.view.info->zoom = zoom;
        f.view.DrawGrid(&target, NRECT(0, 0, 200, 150), false);
        return CountNot(target, 0xFF808080u);
    };
    f.settings.gridShow = 0;
    EXPECT_EQ(draw(4), 0);
    EXPECT_GT(draw(6), 0);  // the pixel grid needs no grid setting
    f.settings.gridShow = 1;
    f.settings.gridUnit = 1;
    f.doc->SetDpi(600);
    EXPECT_GT(draw(0.5), 0);  // centimetre and millimetre lines
    f.settings.skipGrid = 1;
    f.doc->align = nullptr;
    EXPECT_GT(draw(0.5), 0);

    // Zero, negative, tiny and undefined steps, and a stronger-line period of zero: no division
    // by zero, no endless loop.
    for (int32_t unit : {0, 1})
        for (double step : {0.0, -5.0, 1e-300, double(NAN)}) {
            f.settings.gridUnit = unit;
            f.settings.gridPixelX = f.settings.gridPixelY = int32_t(std::isfinite(step) ? step : 0);
            f.settings.gridCmX = f.settings.gridCmY = step;
            EXPECT_EQ(draw(0.5), 0) << unit << " " << step;
        }
    f.settings.gridZoom = 0;
    EXPECT_GT(draw(8), 0);
    f.doc->SetDpi(0);
    f.settings.gridUnit = 1;
    f.settings.gridCmX = f.settings.gridCmY = 1;
    draw(0.5);
}

// Each piece of the picture draws the lines that fall in it: the pieces together give the grid
// drawn over the whole picture, for lines every so many pixels, centimetres with millimetres, and
// the pixel grid, at offsets that put lines on the pieces' edges.
TEST(ViewGrid, DrawnInPiecesItIsTheGridDrawnWhole) {
    TViewFixture f(400, 300, 0);
    f.view.SetViewSize(230, 170);
    f.doc->SetDpi(600);
    struct TCase {
        int32_t unit;
        double zoom, offset;
    } cases[] = {{0, 0.5, 0}, {0, 1.3, -17.5}, {1, 0.8, 3}, {1, 2.0, -41}, {0, 6, 0}, {0, 7.5, -13}};
    f.settings.gridShow = 1;
    f.settings.gridPixelX = 16;
    f.settings.gridPixelY = 11;
    f.settings.gridCmX = f.settings.gridCmY = 1.0;
    for (const TCase& c : cases) {
        f.settings.gridUnit = c.unit;
        f.view.info->zoom = c.zoom;
        f.view.info->SetOffsetRaw(c.offset, c.offset);
        CImage32 whole(230, 170), pieces(230, 170);
        whole.Fill(0xFF808080u);
        pieces.Fill(0xFF808080u);
        f.view.DrawGrid(&whole, NRECT(0, 0, 230, 170), false);
        for (int32_t y = 0; y < 170; y += 32)
            for (int32_t x = 0; x < 230; x += 37) f.view.DrawGrid(&pieces, NRECT(x, y, 37, 32), false);
        EXPECT_GT(CountNot(whole, 0xFF808080u), 0);
        ASSERT_EQ(0, std::memcmp(whole.pixels, pieces.pixels, size_t(whole.BlockBytes())))
            << "unit " << c.unit << " zoom " << c.zoom << " offset " << c.offset;
    }
}

TEST(ViewGrid, SkippedWhileASnapModeIsOn) {
    TViewFixture f(400, 300, 0);
    CMangaAlign align;
    align.snapMode = 1;
    f.doc->align = &align;
    f.settings.skipGrid = 1;
    f.settings.gridUnit = 0;
    f.view.SetViewSize(200, 150);
    CImage32 target(200, 150);
    target.Fill(0xFF808080u);
    f.view.DrawGrid(&target, NRECT(0, 0, 200, 150), false);
    EXPECT_EQ(CountNot(target, 0xFF808080u), 0);
    // The snap overlay of the circle mode on a small canvas uses 30-pixel radius steps.
    GetCurrentTool().group = TToolState::kBrush;
    align.snapMode = 5;
    align.centerX = 100;
    align.centerY = 80;
    f.view.DrawSnapOverlay(&target, NRECT(0, 0, 200, 150), false);
    EXPECT_NE(CountNot(target, 0xFF808080u), 0);
    f.doc->align = nullptr;
}

TEST(ViewFilterPreview, RectanglesInLevelPixelsClippedToTheLayer) {
    TViewFixture f(400, 300, 0);
    f.view.SetViewSize(1000, 800);  // larger than the document: the visible part is all of it
    f.view.info->SetOffsetRaw(50, 40);
    NRECT visible = f.view.GetVisibleCanvasRect();
    EXPECT_EQ(visible, NRECT(0, 0, 400, 300));
    NRECT r = f.view.GetPreviewLayerRect();
    EXPECT_EQ(r, NRECT(0, 0, 400, 300));  // visible + 128 is clipped to the layer's grid
    CMangaLayer* layer = f.doc->GetLayerAt(0);
    layer->prop.ofsx = 10;
    layer->prop.ofsy = 20;
    f.view.info->zoom = 0.3;  // level 1
    f.view.info->SetOffsetRaw(-60, -30);
    visible = f.view.GetVisibleCanvasRect();
    EXPECT_EQ(visible.x, 200);
    r = f.view.GetPreviewLayerRect();
    EXPECT_EQ(r.x, int32_t((200 - 10) * 0.5));
    EXPECT_EQ(r.Right(), 200);  // the level grid is 200 wide
    EXPECT_EQ(f.view.previewScale, 0.5);
    int32_t ox = 0, oy = 0;
    f.view.GetPreviewLayerOffset(&ox, &oy);
    EXPECT_EQ(ox, 5);
    EXPECT_EQ(oy, 10);
    f.view.BeginFilterPreview();
    EXPECT_TRUE(f.view.previewActive);
    EXPECT_EQ(int32_t(f.view.previewTiles32.width), 200);
    EXPECT_TRUE(f.view.previewTiles32.HasTiles());
    f.view.EndFilterPreview();
    EXPECT_FALSE(f.view.previewTiles32.HasTiles());
    // A 1-bit layer is previewed in bits above zoom 0.5, in grey levels at 0.5 and below.
    f.doc->SetActiveLayer(2);
    f.view.BeginFilterPreview();
    EXPECT_TRUE(f.view.previewTiles8.HasTiles());
    f.view.EndFilterPreview();
    f.view.info->zoom = 1;
    f.view.BeginFilterPreview();
    EXPECT_TRUE(f.view.previewTiles1.HasTiles());
    f.view.EndFilterPreview();
}

bool g_shift = false;

TEST(ViewMovePreview, DeltasLocksBoundsAndRestoring) {
    TViewFixture f(64, 48, 0);
    SetKeyDownSource([](int32_t vk) { return vk == kVirtualKeyShift && g_shift; });
    g_shift = true;
    const struct {
        double dx, dy, x, y;
    } locks[] = {{10, 3, 10, 0}, {3, 10, 0, 10}, {5, 5, 5, 5}};
    for (const auto& c : locks) {
        f.view.moveDeltaX = c.dx;
        f.view.moveDeltaY = c.dy;
        EXPECT_EQ(f.view.GetMoveDeltaX(), c.x);
        EXPECT_EQ(f.view.GetMoveDeltaY(), c.y);
    }
    g_shift = false;
    SetKeyDownSource(nullptr);

    int32_t index = 0;
    CMangaSelect* select = f.doc->AddSelection(&index);
    select->mask.Resize(64, 48);
    for (int32_t y = 5; y <= 10; ++y)
        for (int32_t x = 3; x <= 10; ++x) select->mask.SetPixel(x, y, 255);
    select->RebuildLevels();
    CMangaLayer* layer = f.doc->GetLayerAt(0);
    CImageTile32 before;
    before.Copy(layer->tiles32);
    f.view.BeginFreeTransform();
    EXPECT_EQ(f.view.transformBounds, NRECT(2, 4, 10, 8));
    EXPECT_FALSE(f.view.IsTransformPreviewChanged());
    EXPECT_EQ(layer->tiles32.GetPixel(5, 7) >> 24, 0u);  // cut out
    f.view.SetTransformAngle(-0.1);
    EXPECT_NEAR(f.view.GetTransformAngle(), 2 * 3.14159265358979323846 - 0.1, 1e-12);
    f.view.SetTransformAngle(7.0);
    EXPECT_NEAR(f.view.GetTransformAngle(), 7.0 - 2 * 3.14159265358979323846, 1e-12);
    EXPECT_TRUE(f.view.IsTransformPreviewChanged());
    f.view.SetViewSize(64, 48);
    f.view.Redraw(nullptr, true, false, false);  // the floating pixels are drawn turned
    f.view.RestoreTransformSource();
    f.view.EndFreeTransform();
    for (int32_t y = 0; y < 48; ++y)
        for (int32_t x = 0; x < 64; ++x) ASSERT_EQ(layer->tiles32.GetPixel(x, y), before.GetPixel(x, y));

    // A copy leaves the pixels; a delta rounding to zero pastes nothing.
    f.view.BeginMovePreview(false);
    EXPECT_EQ(f.view.GetMoveAffectedRect(), NRECT(1, 3, 12, 10));
    f.view.AddMoveDelta(0.4, -0.4);
    f.view.ApplyMovePreview();
    EXPECT_FALSE(f.view.moveActive);
    for (int32_t y = 0; y < 48; ++y)
        for (int32_t x = 0; x < 64; ++x) ASSERT_EQ(layer->tiles32.GetPixel(x, y), before.GetPixel(x, y));
    // A cut moved by (20, 0) leaves a hole and lands the pixels 20 to the right.
    f.view.BeginMovePreview(true);
    f.view.AddMoveDelta(20, 0);
    EXPECT_EQ(f.view.GetMoveAffectedRect(), NRECT(3 - 20 - 2, 5 - 2, 8 + 40 + 4, 6 + 4));
    f.view.ApplyMovePreview();
    EXPECT_EQ(layer->tiles32.GetPixel(4, 6) >> 24, 0u);
    EXPECT_NE(layer->tiles32.GetPixel(24, 6), before.GetPixel(24, 6));
}

TEST(ViewTransformedTiles, StraightQuadReproducesTheSourceAndOutsideReadsNothing) {
    CImageTile32 source;
    source.Resize(10, 6);
    for (int32_t y = 0; y < 6; ++y)
        for (int32_t x = 0; x < 10; ++x) source.SetPixel(x, y, 0xFF000000u | uint32_t(x * 16 + y));
    CImage32 target(40, 30);
    target.Fill(0);
    TQuadPaint paint;
    DrawTransformedTiles32(&target, 20, 15, 0, 1, 1, source, paint);
    for (int32_t y = 0; y < 6; ++y)
        for (int32_t x = 0; x < 10; ++x) EXPECT_EQ(target.GetPixel(15 + x, 12 + y), source.GetPixel(x, y));
    EXPECT_EQ(target.GetPixel(14, 12), 0u);
    EXPECT_EQ(CountNot(target, 0), 60);
    // A zero scale collapses the quad; a quad far above the picture draws nothing.
    target.Fill(0);
    DrawTransformedTiles32(&target, 20, 15, 0.3, 0, 1, source, paint);
    DrawTransformedTiles32(&target, 20, -500, 0.3, 1, 1, source, paint);
    EXPECT_EQ(CountNot(target, 0), 0);
    TQuadVertices two;
    AddQuadVertex(&two, 0, 0, 0, 0);
    AddQuadVertex(&two, 5, 5, 1, 1);
    EXPECT_FALSE(FillTexturedQuad32(&target, source, two, paint));
    // 8-bit sources are the alpha of the paint colour, 1-bit ones the colour where set.
    CImageTile8 ink;
    ink.Resize(4, 4);
    ink.SetPixel(1, 1, 200);
    paint.color = 0xFF112233u;
    DrawTransformedTiles8(&target, 2, 2, 0, 1, 1, ink, paint);
    EXPECT_EQ(target.GetPixel(1, 1), 0xC8112233u);
}

TEST(ViewAnts, EdgeRunsGrowWithTheZoom) {
    CMangaAnts ants;
    ants.runs.push_back(TAntsData{5, 5, 1});
    ants.maskWidth = ants.maskHeight = 100;
    const struct {
        double zoom;
        int32_t pixels;
    } cases[] = {{3, 3}, {2.5, 3}, {0.5, 1}};
    for (const auto& c : cases) {
        CImage32 image(64, 64);
        image.Fill(0);
        ants.zoom = c.zoom;
        ants.angle = 0;
        EXPECT_EQ(ants.DrawToImage(&image, 0, 0xFFFFFFFFu, 0xFF000000u, 0, 0), 1);
        EXPECT_EQ(CountNot(image, 0), c.pixels) << c.zoom;
    }
    // Edges under the clip's edge are left out; a turn far outside one revolution is normalised.
    ants.clipX = 20;
    CImage32 image(64, 64);
    image.Fill(0);
    ants.angle = 1e9;
    ants.DrawToImage(&image, 0, 0xFFFFFFFFu, 0xFF000000u, 0, 0);
    EXPECT_GE(ants.angle, 0);
    EXPECT_LT(ants.angle, 6.3);
}

TEST(ViewAnts, LargeOutlinesGoThroughAPicture) {
    TViewFixture f(64, 48, 0);
    f.settings.selectDisplayMode = 1;
    f.view.SetViewSize(64, 48);
    int32_t index = 0;
    CMangaSelect* select = f.doc->AddSelection(&index);
    f.view.Redraw(nullptr, true, false, false);
    for (size_t count : {size_t(19999), size_t(20000)}) {
        select->ants.runs.assign(count, TAntsData{500, 500, 0});  // all outside the window
        f.view.cursorScreen->Fill(0x12345678u);
        f.view.DrawSelectionOutline(nullptr, 0, 0, 0, false, false);
        const bool throughPicture = f.view.cursorScreen->GetPixel(0, 0) != 0x12345678u;
        EXPECT_EQ(throughPicture, count >= 20000) << count;
    }
    // Colour-only display shows the outline only while the selection is moved.
    f.settings.selectDisplayMode = 2;
    f.view.cursorScreen->Fill(0x12345678u);
    f.view.DrawSelectionOutline(nullptr, 0, 0, 0, false, false);
    EXPECT_EQ(f.view.cursorScreen->GetPixel(0, 0), 0x12345678u);
    f.view.DrawSelectionOutline(nullptr, 0, 0, 0, true, false);
    EXPECT_NE(f.view.cursorScreen->GetPixel(0, 0), 0x12345678u);
}

TEST(ViewCursor, SizesThatShowAndTheCircleForms) {
    CMangaView view;
    for (int32_t size : {1, 512}) {
        view.SetBrushCursorSize(size);
        EXPECT_FALSE(view.cursorVisible) << size;
        EXPECT_EQ(view.cursorImage.width, 1);
    }
    for (int32_t size : {2, 511}) {
        view.SetBrushCursorSize(size);
        EXPECT_TRUE(view.cursorVisible) << size;
        EXPECT_EQ(view.cursorImage.width, size + 2);
    }
    view.SetBrushCursorSize(10);
    view.cursorImage.SetPixel(0, 0, 0x12345678u);
    view.SetBrushCursorSize(10);  // the same size draws nothing again
    EXPECT_EQ(view.cursorImage.GetPixel(0, 0), 0x12345678u);
    // Size 8 (radius 4): a black dab with a white one a pixel smaller on it.
    view.SetBrushCursorSize(8);
    EXPECT_EQ(view.cursorImage.GetPixel(4, 4), 0xFFFFFFFFu);
    int32_t dark = 0;
    for (int32_t x = 0; x < view.cursorImage.width; ++x) dark += (view.cursorImage.GetPixel(x, 4) & 0xFFFFFF) < 0x404040;
    EXPECT_GE(dark, 2);
    // Radius 5: a white circle of radius 4 inside a black one of radius 5.
    CImage32 image(20, 20);
    image.Fill(0);
    DrawBrushSizeCircle(&image, 10, 10, 5);
    EXPECT_EQ(image.GetPixel(15, 10), 0xFF000000u);
    EXPECT_EQ(image.GetPixel(14, 10), 0xFFFFFFFFu);
    EXPECT_EQ(image.GetPixel(10, 10), 0u);
}

TEST(ViewRulers, CentimetreTicksOnlyWhenMillimetresCrowdAndMirroredTopRuler) {
    platform::EnsureTestApp();  // the labels are drawn with the platform's fonts
    struct {
        CMangaSystem settings;
        std::unique_ptr<CMangaEngine> doc = testing_util::MakeDocument(4961, 300, CMangaLayer::kKind1);
        CMangaView view;
    } f;
    f.doc->system = &f.settings;
    f.view.SetDocument(f.doc.get());
    f.doc->SetDpi(600);
    f.view.info->zoom = 0.1;
    f.view.SetViewSize(600, 400);
    f.view.info->SetOffsetRaw(30, 30);
    f.view.cursorX = -100;
    f.view.DrawRulers();
    std::vector<int32_t> ticks;
    for (int32_t x = 0; x < f.view.hRuler->width; ++x)
        if (f.view.hRuler->GetPixel(x, 16) == 0xFF000000u) ticks.push_back(x);
    ASSERT_GE(ticks.size(), 5u);
    for (size_t i = 1; i < ticks.size(); ++i)
        EXPECT_TRUE(ticks[i] - ticks[i - 1] >= 20 || ticks[i] - ticks[i - 1] == 1) << ticks[i];
    f.view.info->scaleX = -1;
    f.view.DrawRulers();
    EXPECT_EQ(f.view.hRuler->GetPixel(f.view.hRuler->width - 3, 2), 0xFF000000u);
    EXPECT_EQ(f.view.vRuler->GetPixel(2, f.view.vRuler->height - 3), 0xFFFFFFFFu);
}

// The rulers a view keeps between presentations are the ones it would draw afresh, after each
// change of what they show (zoom, offset, pointer, mirroring, size) and after none.
TEST(ViewRulers, KeptRulersAreTheFreshOnesAfterEveryChange) {
    platform::EnsureTestApp();
    CMangaSystem settings;
    settings.rulerShow = 1;
    std::unique_ptr<CMangaEngine> doc = testing_util::MakeDocument(2000, 1500, CMangaLayer::kKind1);
    doc->system = &settings;
    doc->SetDpi(300);
    auto rulers = [](CMangaView& v) {
        std::vector<uint32_t> p;
        for (const CImageView* r : {v.hRuler.get(), v.vRuler.get()})
            p.insert(p.end(), r->pixels, r->pixels + int64_t(r->width) * r->height);
        return p;
    };
    struct TState {
        double zoom, offset;
        int32_t cursor, width;
        bool mirrored;
    };
    auto apply = [&](CMangaView& v, const TState& s) {
        v.info->zoom = s.zoom;
        v.info->scaleX = s.mirrored ? -1 : 1;
        if (v.hRuler->width != s.width) v.SetViewSize(s.width, 300);
        v.info->SetOffsetRaw(s.offset, s.offset);
        v.cursorX = v.cursorY = s.cursor;
    };
    CMangaView view;
    view.SetDocument(doc.get());
    view.SetViewSize(500, 300);
    const TState states[] = {{0.2, 10, 40, 500, false},  {0.2, 10, 40, 500, false}, {0.5, 10, 40, 500, false},
                             {0.5, -30, 40, 500, false}, {0.5, -30, 90, 500, false}, {0.5, -30, 90, 500, true},
                             {0.5, -30, 90, 640, true},  {0.5, -30, 90, 500, true},  {0.2, 10, 40, 500, false}};
    for (const TState& s : states) {
        apply(view, s);
        view.PresentRulers(nullptr);
        const std::vector<uint32_t> kept = rulers(view);
        view.DrawRulers();  // drawn afresh: the next presentation cannot keep them
        view.PresentRulers(nullptr);
        ASSERT_EQ(kept, rulers(view)) << "zoom " << s.zoom << " offset " << s.offset << " cursor " << s.cursor
                                      << " width " << s.width << " mirrored " << s.mirrored;
    }
}

TEST(ViewRenderDocument, WholeDocumentOnWhiteAtTheReducedScale) {
    auto doc = testing_util::MakeDocument(200, 100, CMangaLayer::kKind32);
    CImage32 target(120, 60);
    RenderDocumentImage(doc.get(), &target);
    EXPECT_EQ(CountNot(target, 0xFFFFFFFFu), 0);  // a transparent document renders on white
    EXPECT_EQ(doc->reducedScale, 1.0);            // wider than half the document: full resolution
    CMangaLayer* layer = doc->GetLayerAt(0);
    for (int32_t y = 0; y < 100; ++y)
        for (int32_t x = 0; x < 100; ++x) layer->tiles32.SetPixel(x, y, 0xFF000000u);
    layer->UpdateMipmapRect(0, 0, 200, 100);
    CImage32 small(20, 10);
    RenderDocumentImage(doc.get(), &small);
    EXPECT_EQ(doc->reducedScale, 0.125);
    EXPECT_EQ(small.GetPixel(2, 5), 0xFF000000u);
    EXPECT_EQ(small.GetPixel(17, 5), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace tavu
