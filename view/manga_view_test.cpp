// The view composing a document into its pictures: both display modes against each other's
// invariants (a rectangle redraw equals a full redraw, blocks through the cache equal a direct
// composite, flipping twice restores the view), the scroll margin, the buffers and the memory
// read-out, and a document shown in a real window whose pixels are read back.
#include "view/manga_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <vector>

#include "image/parallel_for.h"
#include "image/pixel_test_util.h"
#include "platform/forms_form.h"
#include "platform/gdi_device_context.h"
#include "platform/test_app.h"
#include "platform/test_driver.h"
#include "vector/manga_vector.h"
#include "view/view_scale.h"
#include "view/view_test_util.h"

namespace tavu {
namespace {

using testing_util::TViewFixture;

constexpr double kPi = 3.14159265358979323846;

// The first differing pixel of two pictures of one size, or -1.
int64_t FirstDifference(const CImage32& a, const CImage32& b) {
    if (a.width != b.width || a.height != b.height) return -2;
    for (int64_t i = 0; i < int64_t(a.width) * a.height; ++i)
        if (a.pixels[i] != b.pixels[i]) return i;
    return -1;
}

TEST(MangaView, EnlargementOfTheLevelPicture) {
    const struct {
        double zoom, e, r;
        int level;
    } cases[] = {{1, 1, 1, 0}, {2, 2, 1, 0}, {64, 64, 1, 0}, {1.5, 2, 0.75, 0}, {3, 4, 0.75, 0},
                 {0.5, 0.5, 1, 1}, {0.3, 0.5, 0.6, 1}, {100, 128, 100.0 / 128, 0}};
    for (const auto& c : cases) {
        const TViewScale s = ComputeViewScale(c.zoom);
        EXPECT_EQ(s.enlargement, c.e) << c.zoom;
        EXPECT_DOUBLE_EQ(s.remaining, c.r) << c.zoom;
        EXPECT_EQ(s.level, c.level) << c.zoom;
    }
    EXPECT_TRUE(CMangaView::IsObliqueAngle(0.05 * kPi / 180));
    EXPECT_FALSE(CMangaView::IsObliqueAngle(90.05 * kPi / 180));
    EXPECT_FALSE(CMangaView::IsObliqueAngle(0));
}

TEST(MangaView, BuffersFollowTheDisplayModeAndTurn) {
    TViewFixture f(300, 200, 1);
    f.view.SetViewSize(101, 51);
    EXPECT_EQ(f.view.width, 102);  // bitmap-priority sizes are even
    EXPECT_EQ(f.view.marginScreen->width, 102 + 512);
    EXPECT_EQ(f.view.tileCacheCount, (614 / 256 + 2) * (563 / 256 + 2) * 6);
    f.settings.newView = 0;
    f.view.info->SetRotation(0.3);
    f.view.SetViewSize(300, 400);
    EXPECT_EQ(f.view.screen->width, 508);  // the diagonal and 8
    EXPECT_EQ(f.view.rotatedScreen->width, 300);
    EXPECT_EQ(f.view.marginScreen->width, 1020);
    f.view.info->SetRotation(0);
    f.view.SetViewSize(300, 400);
    EXPECT_EQ(f.view.rotatedScreen->width, 1);

    // The memory read-out counts the preview tiles but not the margin picture or the group image.
    const int32_t before = f.view.GetMemoryUsage();
    f.view.marginScreen->Resize(900, 900);
    f.view.clipGroup->Resize(500, 500);
    EXPECT_EQ(f.view.GetMemoryUsage(), before);
    f.view.previewTiles32.Resize(300, 200);
    f.view.previewTiles32.GetOrCreateTile(1, 1);
    EXPECT_EQ(f.view.GetMemoryUsage(), before + 65536);
}

// After a full redraw, a painted rectangle redrawn alone gives the picture a second full redraw
// gives, in both display modes, at zooms served from whole levels, turned or not.
TEST(MangaView, RectangleRedrawEqualsAFullRedraw) {
    for (uint8_t mode : {0, 1})
        for (double zoom : {1.0, 0.5, 2.0})
            for (double angle : {0.0, kPi / 2}) {
                if (mode == 0 && angle != 0 && zoom != 1.0) continue;
                TViewFixture f(300, 220, mode);
                f.settings.checkerBG = 1;
                f.view.info->zoom = zoom;
                f.view.info->SetRotation(angle);
                f.view.SetViewSize(200, 160);
                f.view.CenterOn(120, 90);
                f.view.RefreshViewCaches(true, false, -1);
                f.view.Redraw(nullptr, true, false, false);
                CMangaLayer* layer = f.doc->GetLayerAt(0);
                for (int32_t y = 80; y < 96; ++y)
                    for (int32_t x = 100; x < 132; ++x) layer->tiles32.SetPixel(x, y, 0xFF00FF00u + x);
                layer->UpdateMipmapRect(100, 80, 32, 16);
                f.view.RedrawCanvasRect(nullptr, 100, 80, 32, 16);
                CImage32 partial;
                partial.Copy(*f.view.PresentedPicture());
                f.view.Redraw(nullptr, true, false, false);
                EXPECT_EQ(FirstDifference(partial, *f.view.PresentedPicture()), -1)
                    << "mode " << int(mode) << " zoom " << zoom << " angle " << angle;
            }
}

TEST(MangaView, BlocksThroughTheCacheEqualADirectComposite) {
    TViewFixture f(700, 600, 1);
    f.view.SetViewSize(400, 300);
    for (int32_t level : {0, 1}) {
        const double scale = level == 0 ? 1.0 : 0.5;
        CImage32 direct(512, 512);
        f.view.CompositeLayers(&direct, 256, 0, true, NRECT(256, 0, 512, 512), level, scale, true, true);
        CImage32 blocks(512, 512);
        const int32_t step = int32_t(256 / scale);
        for (int32_t i = 0; i < 2; ++i)
            for (int32_t j = 0; j < 2; ++j) {
                bool hit = true;
                const int32_t x = 256 + j * step, y = i * step;
                CImage32* block = f.view.GetCachedTile(x, y, NRECT(x, y, 256, 256), level, scale, &hit);
                ASSERT_NE(block, nullptr);
                EXPECT_FALSE(hit);
                blocks.CopyFrom(j * 256, i * 256, *block);
            }
        EXPECT_EQ(FirstDifference(direct, blocks), -1) << level;
        bool hit = false;
        f.view.GetCachedTile(256, 0, NRECT(256, 0, 256, 256), level, scale, &hit);
        EXPECT_TRUE(hit);
        f.view.ClearTileCache();
        EXPECT_EQ(f.view.tileCacheClock, 0);
    }
    // With every entry in use the least recently used block goes.
    f.view.SetTileCacheSize(2);
    bool hit = false;
    f.view.GetCachedTile(0, 0, NRECT(0, 0, 256, 256), 0, 1, &hit);
    f.view.GetCachedTile(256, 0, NRECT(256, 0, 256, 256), 0, 1, &hit);
    f.view.GetCachedTile(0, 0, NRECT(0, 0, 256, 256), 0, 1, &hit);
    f.view.GetCachedTile(0, 256, NRECT(0, 256, 256, 256), 0, 1, &hit);
    f.view.GetCachedTile(0, 0, NRECT(0, 0, 256, 256), 0, 1, &hit);
    EXPECT_TRUE(hit);
    f.view.GetCachedTile(256, 0, NRECT(256, 0, 256, 256), 0, 1, &hit);
    EXPECT_FALSE(hit);
}

TEST(MangaView, FlippingTwiceRestoresTheView) {
    for (uint8_t mode : {0, 1}) {
        TViewFixture f(400, 300, mode);
        f.view.info->zoom = 1.5;
        f.view.SetViewSize(250, 180);
        f.view.info->SetOffsetRaw(-37.25, 12.5);
        double cx, cy;
        f.view.GetCenterCanvasPoint(&cx, &cy);
        f.view.FlipHorizontal(nullptr);
        EXPECT_TRUE(f.view.info->IsMirrored());
        f.view.FlipHorizontal(nullptr);
        EXPECT_FALSE(f.view.info->IsMirrored());
        EXPECT_NEAR(f.view.info->offsetX, -37.25, 1e-9);
        EXPECT_NEAR(f.view.info->offsetY, 12.5, 1e-9);
        double cx2, cy2;
        f.view.GetCenterCanvasPoint(&cx2, &cy2);
        EXPECT_NEAR(cx2, cx, 1e-9);
        EXPECT_NEAR(cy2, cy, 1e-9);
    }
}

TEST(MangaView, ScrollStepsWithinTheMarginReuseItsPicture) {
    TViewFixture f(400, 300, 0);
    f.view.SetViewSize(200, 150);
    f.view.Redraw(nullptr, true, true, true);
    EXPECT_EQ(f.view.lastDrawOffsetX, 0);
    f.view.info->SetOffsetRaw(-255, 0);
    f.view.Redraw(nullptr, true, true, false);
    EXPECT_EQ(f.view.lastDrawOffsetX, 0);  // served from the margin picture
    CImage32 scrolled;
    scrolled.Copy(*f.view.screen);
    f.view.RefreshViewCaches(true, false, -1);
    f.view.Redraw(nullptr, true, false, false);
    EXPECT_EQ(FirstDifference(scrolled, *f.view.screen), -1);
    f.view.info->SetOffsetRaw(-256, 0);
    f.view.Redraw(nullptr, true, true, false);
    EXPECT_EQ(f.view.lastDrawOffsetX, -256);  // recomposed
}

TEST(MangaView, EmphasisDimsTheOtherLayersOnlyInQuickRedraws) {
    TViewFixture f(120, 90, 0);
    f.settings.activeEmphasis = 1;
    f.view.SetViewSize(120, 90);
    f.view.RefreshViewCaches(true, false, -1);
    f.view.Redraw(nullptr, true, false, false);
    CImage32 normal;
    normal.Copy(*f.view.screen);
    f.view.Redraw(nullptr, false, false, false);
    EXPECT_NE(FirstDifference(normal, *f.view.screen), -1);
    EXPECT_TRUE(f.doc->GetLayerAt(1)->prop.clipping);  // flags restored
    f.view.Redraw(nullptr, true, false, false);
    EXPECT_EQ(FirstDifference(normal, *f.view.screen), -1);
}

// While emphasis shows the active layer, a hidden active raster layer is drawn and a hidden active
// vector layer is not, in both display modes (the pass they share decides it once).
TEST(MangaView, EmphasisShowsAHiddenActiveRasterLayerOnly) {
    for (uint8_t mode : {0, 1}) {
        TViewFixture f(200, 150, mode);
        f.settings.activeEmphasis = 1;
        CMangaLayer* frames = testing_util::AddLayer(f.doc.get(), CMangaLayer::kKindVector);
        CMangaVector* box = f.doc->InsertVectorObject(frames, 0);
        box->prop.kind = 1;
        box->prop.color = 0xFF00A000u;
        box->rect = NRECT(20, 20, 120, 90);
        f.view.SetViewSize(200, 150);
        f.view.CenterOn(100, 75);
        // The picture with emphasis, vector layers included: a scroll redraw, or a whole block.
        auto picture = [&] {
            CImage32 out;
            if (mode == 0) {
                f.view.Redraw(nullptr, true, true, true);
                out.Copy(*f.view.composite);
            } else {
                f.view.RefreshViewCaches(true, false, -1);
                out.Resize(200, 150);
                f.view.CompositeLayers(&out, 0, 0, true, NRECT(0, 0, 200, 150), 0, 1.0, false, true);
            }
            return out;
        };
        for (CMangaLayer* layer : {f.doc->GetLayerAt(0), frames}) {
            int32_t active = 0;
            while (f.doc->GetLayerAt(active) != layer) ++active;
            f.doc->SetActiveLayer(active);
            picture();  // the vector cache holds the box
            layer->prop.visible = false;
            const CImage32 hidden = picture();
            // The same with nothing to show on that layer: no pixels, or an empty cache (a
            // hidden layer's cache keeps what it last showed).
            CImageTile32 kept;
            kept.Copy(layer->tiles32);
            layer->tiles32.DeleteTiles();
            layer->UpdateMipmapRect(0, 0, 200, 150);
            if (layer->IsVector()) {
                layer->viewCache.Fill(0);
                layer->viewCacheSolids.clear();
            }
            const CImage32 empty = picture();
            layer->tiles32.Copy(kept);
            layer->UpdateMipmapRect(0, 0, 200, 150);
            layer->prop.visible = true;
            if (layer->IsRaster())
                EXPECT_NE(FirstDifference(hidden, empty), -1) << int(mode);
            else
                EXPECT_EQ(FirstDifference(hidden, empty), -1) << int(mode);
        }
    }
}

// A vector layer's cache is not cleared where an opaque plain rectangle will be drawn over it:
// whatever the cache held before (here, junk) must not show anywhere, neither beside such a
// rectangle, nor under translucent or turned objects, nor past the view's edges, at both modes
// and zooms, before and after the rectangles move.
TEST(MangaView, VectorCacheShowsNothingItHeldBefore) {
    for (uint8_t mode : {0, 1})
        for (double zoom : {1.0, 0.3}) {
            TViewFixture f(700, 520, mode);
            CMangaLayer* frames = testing_util::AddLayer(f.doc.get(), CMangaLayer::kKindVector);
            const struct {
                NRECT rect;
                uint8_t alpha;
                double rot;
            } objects[] = {
                {NRECT(40, 30, 300, 200), 128, 0},      {NRECT(100, 60, 400, 300), 255, 0},
                {NRECT(-80, 300, 250, 400), 255, 0},    {NRECT(650, 480, -200, -150), 255, 0},
                {NRECT(300, 200, 150, 120), 255, 0.5},   {NRECT(320, 240, 90, 60), 200, 0},
            };
            for (int32_t k = 0; k < int32_t(std::size(objects)); ++k) {
                CMangaVector* v = f.doc->InsertVectorObject(frames, k);
                v->prop.kind = 1;
                v->prop.color = 0xFF2040A0u + uint32_t(k) * 0x203010u;
                v->prop.alpha = objects[k].alpha;
                v->rot = objects[k].rot;
                v->rect = objects[k].rect;
            }
            f.view.info->zoom = zoom;
            f.view.SetViewSize(330, 250);
            f.view.CenterOn(300, 230);
            for (int32_t step : {0, 1}) {
                if (step == 1)
                    for (int32_t k = 0; k < frames->objects.Count(); ++k) frames->objects.Get(k)->rect.x += 37;
                auto picture = [&](uint32_t held) {
                    frames->viewCache.Fill(held);
                    f.view.RefreshViewCaches(true, false, -1);
                    f.view.Redraw(nullptr, true, false, false);
                    CImage32 p;
                    p.Copy(*f.view.PresentedPicture());
                    return p;
                };
                const CImage32 fromClear = picture(0);
                EXPECT_EQ(FirstDifference(fromClear, picture(0xFF13579Bu)), -1)
                    << "mode " << int(mode) << " zoom " << zoom << " step " << step;
            }
        }
}

// The last opaque plain rectangles of a vector layer that no later one overlaps are kept as solid
// colours and never written into its cache: the picture is the one drawn with every rectangle in
// the cache (forced here by a translucent rectangle off the page at the end), whatever the cache
// held before, in both display modes and zooms, the overlapping and the translucent ones included.
TEST(MangaView, SolidPanelsGiveThePictureOfTheirPixels) {
    for (uint8_t mode : {0, 1})
        for (double zoom : {1.0, 0.3}) {
            TViewFixture f(700, 520, mode);
            CMangaLayer* frames = testing_util::AddLayer(f.doc.get(), CMangaLayer::kKindVector);
            frames->prop.alpha = 200;
            const struct {
                NRECT rect;
                uint8_t alpha;
                double rot;
            } objects[] = {
                {NRECT(10, 10, 200, 150), 255, 0.4}, {NRECT(60, 40, 300, 220), 120, 0},
                {NRECT(30, 30, 280, 200), 255, 0},   {NRECT(250, 180, 200, 200), 255, 0},
                {NRECT(380, 60, 250, 300), 255, 0},  {NRECT(-90, 300, 300, 400), 255, 0},
                {NRECT(690, 500, -240, -110), 255, 0},
            };
            for (int32_t k = 0; k < int32_t(std::size(objects)); ++k) {
                CMangaVector* v = f.doc->InsertVectorObject(frames, k);
                v->prop.kind = 1;
                v->prop.color = 0xFF2040A0u + uint32_t(k) * 0x203010u;
                v->prop.alpha = objects[k].alpha;
                v->rot = objects[k].rot;
                v->rect = objects[k].rect;
            }
            f.view.info->zoom = zoom;
            f.view.SetViewSize(330, 250);
            f.view.CenterOn(300, 230);
            auto picture = [&](uint32_t held) {
                frames->viewCache.Fill(held);
                f.view.RefreshViewCaches(true, false, -1);
                f.view.Redraw(nullptr, true, false, false);
                CImage32 p;
                p.Copy(*f.view.PresentedPicture());
                return p;
            };
            const CImage32 solid = picture(0xFF13579Bu);
            EXPECT_FALSE(frames->viewCacheSolids.empty()) << int(mode) << " " << zoom;
            const int32_t current = frames->objects.GetCurrentIndex();
            CMangaVector* last = f.doc->InsertVectorObject(frames, frames->objects.Count());
            frames->objects.SetCurrent(current);  // the same editing marks
            last->prop.kind = 1;
            last->prop.alpha = 100;
            last->rect = NRECT(-5000, -5000, 20, 20);
            const CImage32 drawn = picture(0);
            EXPECT_TRUE(frames->viewCacheSolids.empty());
            EXPECT_EQ(FirstDifference(solid, drawn), -1) << "mode " << int(mode) << " zoom " << zoom;
        }
}

// The redraw composes on the worker threads: the same picture at every count, in both display
// modes, zoomed out and turned.
TEST(MangaView, RedrawGivesTheSamePictureAtEveryThreadCount) {
    for (uint8_t mode : {0, 1})
        for (double zoom : {1.0, 0.3})
            for (double angle : {0.0, 0.5}) {
                TViewFixture f(700, 520, mode);
                f.view.info->zoom = zoom;
                f.view.info->SetRotation(angle);
                f.view.SetViewSize(330, 250);
                f.view.CenterOn(350, 260);
                f.view.RefreshViewCaches(true, false, -1);
                SetWorkerThreadCount(1);
                f.view.Redraw(nullptr, true, false, false);
                CImage32 one;
                one.Copy(*f.view.PresentedPicture());
                for (int32_t threads : {2, 8}) {
                    SetWorkerThreadCount(threads);
                    f.view.Redraw(nullptr, true, false, false);
                    EXPECT_EQ(FirstDifference(one, *f.view.PresentedPicture()), -1)
                        << int(mode) << " zoom " << zoom << " angle " << angle << " threads " << threads;
                }
            }
    SetWorkerThreadCount(1);
}

// FNV-1a over the size and pixels of a picture.
uint64_t PictureHash(const CImage32& p) {
    uint64_t h = 1469598103934665603ull;
    auto add = [&](uint32_t v) {
        for (int k = 0; k < 4; ++k) h = (h ^ ((v >> (8 * k)) & 255)) * 1099511628211ull;
    };
    add(uint32_t(p.width));
    add(uint32_t(p.height));
    for (int64_t i = 0; i < int64_t(p.width) * p.height; ++i) add(p.pixels[i]);
    return h;
}

// The bitmap-priority full redraw's window picture over a document of every layer kind (a clipping
// group, a mask, a vector layer) with the grid shown, at zooms drawn from whole levels and from
// levels scaled further, straight and turned, mirrored or not, on one and on three threads: each
// picture is the one the redraw gave before its stages were reworked for speed (composing into the
// level picture, the faster scaling), so any pixel that moves shows here.
TEST(MangaView, BitmapRedrawKeepsItsPicture) {
    const struct {
        double zoom, degrees;
        bool mirrored;
        uint64_t hash;
    } cases[] = {
        {1, 0, false, 0x62030801060aad2full},      {1, 0, true, 0xf0091edf499ea1feull},
        {1, 30, false, 0xed02e6c556a441daull},     {1, 30, true, 0x73c158e0338667d6ull},
        {0.3, 0, false, 0xadaa0eda5a06f3f5ull},    {0.3, 0, true, 0xb9d8aea6c062c61cull},
        {0.3, 30, false, 0x93dd074d22a8bf22ull},   {0.3, 30, true, 0xf86c295c7be489d2ull},
        {0.55, 0, false, 0x44849d7650e968daull},   {0.55, 0, true, 0x5985112a211b9606ull},
        {0.55, 30, false, 0x6bf670d51d6f2ae2ull},  {0.55, 30, true, 0xed7c130ea6a8d3f6ull},
        {2, 0, false, 0x2368895d85fcf547ull},      {2, 0, true, 0x51340839343fe2b7ull},
        {2, 30, false, 0xe73101189f581afaull},     {2, 30, true, 0x25fa7d38d81ac20cull},
    };
    // The blend kernels of the level the program detects on every x86-64 processor.
    testing_util::ScopedBlendLevel blendLevel(3);
    TViewFixture f(900, 640, 1);
    f.settings.gridShow = 1;
    f.settings.gridUnit = 0;
    f.settings.gridPixelX = 40;
    f.settings.gridPixelY = 30;
    CMangaLayer* mask = testing_util::AddLayer(f.doc.get(), CMangaLayer::kKind8);
    mask->prop.masking = true;
    for (int32_t y = 0; y < 640; y += 3)
        for (int32_t x = (y / 3) % 4; x < 900; x += 5) mask->tiles8.SetPixel(x, y, uint8_t(x + y));
    mask->UpdateMipmapRect(0, 0, 900, 640);
    CMangaLayer* frames = testing_util::AddLayer(f.doc.get(), CMangaLayer::kKindVector);
    for (int32_t k = 0; k < 4; ++k) {
        CMangaVector* v = f.doc->InsertVectorObject(frames, k);
        v->prop.kind = 1;
        v->prop.color = 0xFF202020u;
        v->rect = NRECT(30 + (k % 2) * 430, 20 + (k / 2) * 310, 400, 290);
    }
    f.doc->SetActiveLayer(0);
    for (const auto& c : cases) {
        f.view.info->zoom = c.zoom;
        f.view.info->SetRotation(c.degrees * kPi / 180);
        f.view.info->scaleX = c.mirrored ? -1 : 1;
        f.view.SetViewSize(330, 250);
        f.view.CenterOn(420, 300);
        f.view.RefreshViewCaches(true, false, -1);
        for (int32_t threads : {1, 3}) {
            SetWorkerThreadCount(threads);
            f.view.Redraw(nullptr, true, false, false);
            EXPECT_EQ(PictureHash(*f.view.PresentedPicture()), c.hash)
                << "zoom " << c.zoom << " degrees " << c.degrees << " mirrored " << c.mirrored << " threads "
                << threads << std::hex << " 0x" << PictureHash(*f.view.PresentedPicture());
        }
    }
    SetWorkerThreadCount(1);
}

class ViewWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::EnsureTestApp();
        form = std::make_unique<platform::TForm>("TFormViewTest");
        form->SetClientSize(160, 120);
        form->Show();
        platform::test::Pump();
    }
    uint32_t WindowPixel(int x, int y) {
        uint32_t v = 0;
        EXPECT_TRUE(platform::ReadWindowPixels(form.get(), x, y, 1, 1, &v));
        return v;
    }
    std::unique_ptr<platform::TForm> form;
};

// A document shown in a window: grey around it, its pixels where the transform puts them, in
// both display modes, straight and turned.
TEST_F(ViewWindowTest, ShowsTheDocumentWhereTheTransformPutsIt) {
    for (uint8_t mode : {0, 1})
        for (double angle : {0.0, 0.6}) {
            testing_util::TViewFixture f(60, 40, mode);
            f.doc->GetLayerAt(1)->prop.visible = false;
            f.doc->GetLayerAt(2)->prop.visible = false;
            CMangaLayer* layer = f.doc->GetLayerAt(0);
            layer->tiles32.Fill(0);
            for (int32_t y = 10; y < 20; ++y)
                for (int32_t x = 30; x < 40; ++x) layer->tiles32.SetPixel(x, y, 0xFFFF0000u);
            layer->UpdateMipmapRect(0, 0, 60, 40);
            f.settings.checkerBG = 0;
            f.view.info->zoom = 2;
            f.view.info->SetRotation(angle);
            f.view.SetViewSize(160, 120);
            f.view.CenterDocument();
            f.view.RefreshViewCaches(true, false, -1);
            f.view.Redraw(form.get(), true, false, false);
            form->Repaint();
            platform::test::Pump();
            double wx, wy;
            f.view.CanvasToWindow(35, 15, &wx, &wy);
            EXPECT_EQ(WindowPixel(int(wx), int(wy)), 0xFFFF0000u) << int(mode) << " " << angle;
            f.view.CanvasToWindow(5, 30, &wx, &wy);
            EXPECT_EQ(WindowPixel(int(wx), int(wy)), 0xFFFFFFFFu) << int(mode) << " " << angle;
            EXPECT_EQ(WindowPixel(1, 1), 0xFF707070u) << int(mode) << " " << angle;
        }
}

}  // namespace
}  // namespace tavu
