/*
 * Checks the compositor against a second, much simpler one that works out a single canvas pixel at
 * a time, without bands, pieces or threads. Seeded random documents and hand-built ones go through
 * the engine's calls, and the results are compared with ReferencePixel, with another call or
 * thread count, or with values worked out by hand. ReferencePixel blends through the image code's
 * span functions, so it pins down layer order, groups, masks and offsets rather than the
 * arithmetic of a blend mode. The worker thread count and the busy flag are not part of a
 * document, so tests that change them put them back before they end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "document/document_busy.h"
#include "document/document_test_util.h"
#include "document/manga_engine.h"
#include "image/blend_pixel.h"
#include "image/parallel_for.h"
#include "image/pixel_value.h"
#include "image/progress_test_util.h"
#include "image/row_kernel32.h"
#include "image/tile_test_util.h"
#include "vector/comic_page_render.h"
#include "vector/render_params.h"

namespace tavu {
namespace {

using testing_util::AddLayer;
using testing_util::MakeDocument;

// --- The reference: the blend rules stated pixel by pixel -------------------------------------

// Source kinds of the reference: what a layer draws at one pixel.
enum class ESource { k32, k8, k1 };

// Blends one source pixel onto dst by running the span function for the source's depth over a span
// of length 1. `value` is a whole colour for k32, a level from 0 to 255 for k8, and zero or
// non-zero for k1.
void ApplyPixel(const TBltInfo32& op, ESource kind, uint32_t value, uint32_t* dst) {
    switch (kind) {
        case ESource::k32:
            BltSpan32(op, &value, 0, dst, 0, 1);
            break;
        case ESource::k8: {
            const uint8_t v = uint8_t(value);
            BltSpan8To32(op, &v, 0, dst, 0, 1);
            break;
        }
        // One-bit sources are packed, so the pixel goes into the lowest bit of a byte and is read
        // at offset 0.
        case ESource::k1: {
            const uint8_t bit = value ? 1 : 0;
            BltSpan1To32(op, &bit, 0, dst, 0, 1);
            break;
        }
    }
}

// Whether the layer at index is a base with a visible clipping or masking layer in the unbroken
// run above it. The search ends at the next base: for the stack base, hidden clipped, base,
// visible clipped, index 0 gives false and index 2 true. Drafts are not looked at, so a visible
// draft that the options leave out still makes a group, and the base then takes the way through
// the group pixel.
bool StartsVisibleGroup(const CMangaEngine& doc, int32_t index) {
    const CMangaLayer* base = doc.GetLayerAt(index);
    if (base->prop.clipping || base->prop.masking) return false;
    for (int32_t i = index + 1; i < doc.GetLayerCount(); ++i) {
        const TMangaLayerProp& p = doc.GetLayerAt(i)->prop;
        if (!p.clipping && !p.masking) return false;
        if (p.visible) return true;
    }
    return false;
}

// Every vector layer's visible objects drawn once over the whole canvas and beyond its right and
// bottom edges, where the last band and a shifted window reach.
std::vector<CImage32> DrawVectorLayers(const CMangaEngine& doc) {
    // One image per layer index, so that ReferencePixel finds a layer's drawing under the layer's
    // own index. The entries of raster layers stay empty and are not read.
    std::vector<CImage32> images(size_t(doc.GetLayerCount()));
    for (int32_t i = 0; i < doc.GetLayerCount(); ++i) {
        const CMangaLayer* layer = doc.GetLayerAt(i);
        if (!layer->IsVector()) continue;
        images[size_t(i)].Resize(doc.width + 512, doc.height + 512);
        images[size_t(i)].Fill(0);
        TRenderParams params;
        // The comparison holds only while the compositor draws objects with these same settings:
        // the layer's own antialiasing mode and no guides.
        params.aaMode = layer->prop.aa;
        params.noGuides = true;
        for (int32_t k = 0; k < layer->objects.Count(); ++k)
            if (layer->objects.Get(k)->prop.visible)
                layer->objects.Get(k)->Render(&images[size_t(i)], params);
    }
    return images;
}

// Composes canvas pixel (cx, cy) by walking the layers from the bottom up. `out` is the picture so
// far, `group` the pixel of the clipping group being built, and `pending` says that the group
// still has to be put onto `out`. That happens when the next base begins or at the top layer; the
// overlays follow after all layers.
uint32_t ReferencePixel(const CMangaEngine& doc, const std::vector<CImage32>& vectors, int32_t cx, int32_t cy,
                        const TCompositeOptions& o) {
    uint32_t out = o.background, group = 0;
    bool pending = false;
    TBltInfo32 flushOp, baseOp;
    flushOp.over = 1;
    baseOp.mode = 25;
    baseOp.over = 1;
    const int32_t n = doc.GetLayerCount();
    for (int32_t i = 0; i < n; ++i) {
        const CMangaLayer* layer = doc.GetLayerAt(i);
        const TMangaLayerProp& p = layer->prop;
        const bool isBase = !p.clipping && !p.masking;
        bool groupHere = false;
        if (isBase) {
            // The group below must reach the picture before this base draws anything. That holds
            // for a hidden base too, because the finished group belongs to the layers underneath.
            if (pending) ApplyPixel(flushOp, ESource::k32, group, &out);
            pending = false;
            if (StartsVisibleGroup(doc, i)) {
                group = 0;
                groupHere = true;
                // Blend mode and opacity of the base are held back for the flush, so they act once
                // on the finished group. baseOp, which lays the base into the group, is not given
                // the alpha; otherwise the opacity would count twice.
                flushOp.mode = layer->GetBaseBlendOp();
                flushOp.opacity = p.alpha;
                baseOp.color = p.color;
            }
        }
        TBltInfo32 layerOp, maskOp;
        layerOp.mode = layer->GetBaseBlendOp();
        layerOp.opacity = maskOp.opacity = p.alpha;
        layerOp.color = p.color;
        if (o.monoColors) layerOp.color = CMangaEngine::ToMonoColor(layerOp.color);
        if (o.blackColors) layerOp.color = 0xff000000;
        maskOp.mode = p.maskingType == 1 ? 22 : 21;

        if (p.visible && (!p.draft || o.showDraft)) {
            // The pixel the layer draws here, and whether its grid reaches here at all.
            const int32_t lx = layer->IsVector() ? cx : cx - p.ofsx,
                          ly = layer->IsVector() ? cy : cy - p.ofsy;
            ESource kind = ESource::k32;
            uint32_t value = 0;
            // Lying outside the grid differs from drawing value 0. A masking layer of type 1
            // removes the group where its own pixel is transparent, but leaves the group alone
            // where its grid does not reach.
            bool covers = true;
            if (layer->kind == CMangaLayer::kKind32) {
                covers = layer->tiles32.IsInside(lx, ly);
                value = layer->tiles32.GetPixel(lx, ly);
            } else if (layer->kind == CMangaLayer::kKind8 && (p.halftoneType == 0 || o.ignoreHalftone)) {
                kind = ESource::k8;
                covers = layer->tiles8.IsInside(lx, ly);
                value = layer->tiles8.GetPixel(lx, ly);
            } else if (layer->IsRaster()) {
                // An 8-bit layer with a halftone type also ends up here and is read from its 1-bit
                // tiles, unless the options ignore halftones.
                kind = ESource::k1;
                covers = layer->tiles1.IsInside(lx, ly);
                value = layer->tiles1.GetPixel(lx, ly);
            } else {
                value = vectors[size_t(i)].GetPixel(lx, ly);
            }
            if (covers) {
                // A layer may be clipping and masking at once. Its paint then enters the group
                // first, and its mask acts on the group with that paint in it.
                if (p.clipping) {
                    layerOp.mode = layer->GetBlendOp();
                    ApplyPixel(layerOp, kind, value, &group);
                }
                if (p.masking) ApplyPixel(maskOp, kind, value, &group);
                if (isBase) {
                    layerOp.over = 1;
                    if (!groupHere) ApplyPixel(layerOp, kind, value, &out);
                }
            }
            // The group is pending even where the base's grid does not reach; it is then 0 and the
            // layers above act on a transparent pixel. Under a hidden base this block is not
            // entered, so pending stays false and whatever they draw into the group is dropped.
            if (groupHere) {
                if (covers) ApplyPixel(baseOp, kind, value, &group);
                pending = true;
            }
        }
        // No further base comes to flush the topmost group, so it is done here. The test stands
        // outside the visibility check because a hidden top layer must still end the group. A top
        // layer that is itself a base never starts a group and needs no flush.
        if (!isBase && pending && i == n - 1) {
            ApplyPixel(flushOp, ESource::k32, group, &out);
            pending = false;
        }
    }
    for (int32_t k = 0; k < doc.GetOverlayCount(); ++k) {
        const COverlayImage* overlay = doc.GetOverlay(k);
        TBltInfo32 overlayOp;
        overlayOp.mode = 25;
        // Overlay pixels are looked up relative to the overlay's position: with x = 256, canvas
        // column 300 reads overlay column 44.
        const int32_t lx = cx - overlay->x, ly = cy - overlay->y;
        if (overlay->tiles.IsInside(lx, ly))
            ApplyPixel(overlayOp, ESource::k32, overlay->tiles.GetPixel(lx, ly), &out);
    }
    return out;
}

// --- Random documents --------------------------------------------------------------------------

template <class TGrid>
void FillDense(TGrid* grid, std::mt19937& gen) {
    // The fill gets a seed of its own drawn from gen, so grids of one document differ from each
    // other but come out the same on each run.
    testing_util::FillSparseRandom(grid, gen());
}

// Layers of every kind with random modes, opacities, colours, groups, masks, halftones, hidden and
// draft layers; raster grids placed at offsets 0 or -128 reaching past the canvas.
std::unique_ptr<CMangaEngine> RandomDocument(uint32_t seed, int32_t w, int32_t h) {
    // One generator feeds all choices, so adding, removing or reordering a draw changes everything
    // that follows it for a given seed. C++ also leaves open the order in which call arguments are
    // evaluated, and several calls below draw in their arguments; expected pixels therefore have
    // to come from the reference, not from stored values.
    std::mt19937 gen(seed);
    auto doc = MakeDocument(w, h, 2);
    const int layerCount = 7 + int(gen() % 5);
    for (int i = 0; i < layerCount; ++i) {
        CMangaLayer* layer = i == 0 ? doc->GetActiveLayer() : nullptr;
        // The bottom layer already exists, made by MakeDocument with kind 2, so no kind is drawn
        // for it.
        const uint32_t kind = i == 0 ? 2 : gen() % 4;
        if (!layer) layer = AddLayer(doc.get(), uint8_t(kind));
        TMangaLayerProp& p = layer->prop;
        p.mode = uint8_t(gen() % 4);
        // Two of the five entries are 255, since full opacity is what lets a layer hide those
        // below it; 0 and 128 are the cases that must not.
        const uint8_t alphas[] = {255, 255, 128, 0, uint8_t(gen())};
        p.alpha = alphas[gen() % 5];
        p.color = (gen() % 3 == 0) ? 0 : (0xff000000u | gen());
        // The bottom layer stays a base, so a clipping or masking layer above always has one to
        // act on.
        p.clipping = i > 0 && gen() % 10 < 3;
        p.masking = i > 0 && gen() % 10 < 2;
        p.maskingType = int32_t(gen() % 2);
        p.visible = gen() % 10 < 8;
        p.draft = gen() % 10 == 0;
        if (layer->IsRaster()) {
            p.ofsx = (gen() % 2) ? -128 : 0;
            p.ofsy = (gen() % 2) ? -128 : 0;
        }
        // The size makes up for the offset so that the grid still spans the canvas. With w = 290
        // and ofsx = -128 it is 418 to 457 wide and ends at canvas column 290 to 329.
        const int32_t gw = w - p.ofsx + int32_t(gen() % 40), gh = h - p.ofsy + int32_t(gen() % 40);
        if (layer->kind == CMangaLayer::kKind32) {
            layer->tiles32.Resize(gw, gh);
            FillDense(&layer->tiles32, gen);
            // Opaque paint over whole tiles hides what lies below it.
            if (gen() % 2) {
                TFillInfo32 paint;
                paint.color = 0xff000000u | gen();
                layer->tiles32.FillRectOp(paint, int32_t(gen() % 200) - 64, int32_t(gen() % 200) - 64,
                                          100 + int32_t(gen() % 300), 100 + int32_t(gen() % 300));
            }
        } else if (layer->kind == CMangaLayer::kKind8) {
            layer->tiles8.Resize(gw, gh);
            FillDense(&layer->tiles8, gen);
            // Levels and halftone bits are filled from different seeds, so reading the wrong one
            // of the two grids shows up as different pixels.
            if (gen() % 3 == 0) {
                p.halftoneType = 1;
                layer->tiles1.Resize(gw, gh);
                FillDense(&layer->tiles1, gen);
            }
        } else if (layer->kind == CMangaLayer::kKind1) {
            layer->tiles1.Resize(gw, gh);
            FillDense(&layer->tiles1, gen);
        } else {
            for (int k = 0; k < 2; ++k) {
                CMangaVector* object = doc->InsertVectorObject(layer, k);
                object->prop.kind = 1;
                object->prop.color = 0xff000000u | gen();
                object->prop.alpha = uint8_t(128 + gen() % 128);
                // The first object is always visible and the second about half the time, so hidden
                // objects have to be skipped within a layer that does draw something.
                object->prop.visible = k == 0 || gen() % 2;
                object->rect = NRECT(int32_t(gen() % uint32_t(w)) - 20, int32_t(gen() % uint32_t(h)) - 20,
                                     20 + int32_t(gen() % 150), 20 + int32_t(gen() % 150));
            }
        }
    }
    // Overlays over everything, partly opaque.
    for (int32_t k = 0; k < int32_t(seed % 3); ++k) {
        COverlayImage* overlay = new COverlayImage;
        overlay->x = int32_t(gen() % uint32_t(w)) - 100;
        overlay->y = int32_t(gen() % uint32_t(h)) - 100;
        // The opaque part painted below is 130 rows high: it fills the overlay's first tile row of
        // 128 and spills two rows into the next, which leaves tiles that are only partly opaque.
        overlay->tiles.Resize(300, 260);
        FillDense(&overlay->tiles, gen);
        TFillInfo32 paint;
        paint.color = 0xff000000u | gen();
        overlay->tiles.FillRectOp(paint, 0, 0, 300, 130);
        doc->overlays[doc->overlayCount++] = overlay;
    }
    return doc;
}

// Composes the canvas band after band, into an image and into a tile grid, and compares both with
// the reference. A failed ASSERT leaves this helper only, so a calling loop goes on with its next
// case.
void ExpectBandMatchesReference(CMangaEngine& doc, const TCompositeOptions& o, int32_t bandHeight,
                                int32_t xOffset, int32_t bandWidth) {
    const std::vector<CImage32> vectors = DrawVectorLayers(doc);
    CImage32 band(bandWidth, bandHeight);
    CImageTile32 tiles;
    tiles.Resize(bandWidth, bandHeight);
    for (int32_t b = 0; int64_t(b) * bandHeight < doc.height; ++b) {
        // Both targets are reused without clearing, so a pixel the compositor failed to write
        // would still show the previous band. The last band may reach past the canvas: 170 rows in
        // bands of 64 make three, the third holding rows 128 to 191.
        doc.Composite(&band, o, b, xOffset);
        doc.CompositeToTiles(&tiles, o, b, xOffset);
        for (int32_t y = 0; y < bandHeight; ++y)
            for (int32_t x = 0; x < bandWidth; ++x) {
                // xOffset moves the layers, so the canvas column is found by taking it away again:
                // with -128, target column 0 shows canvas column 128.
                const int32_t cx = x - xOffset, cy = b * bandHeight + y;
                const uint32_t expected = ReferencePixel(doc, vectors, cx, cy, o);
                ASSERT_EQ(band.GetPixel(x, y), expected) << "band " << b << " at " << x << "," << y;
                ASSERT_EQ(tiles.GetPixel(x, y), expected) << "tiles, band " << b << " at " << x << "," << y;
            }
    }
}

// The seed also picks the options: odd seeds lie on white and even ones on nothing, seeds 3, 4 and
// 5 try mono colours, black colours and ignored halftones, and 3 and 6 show drafts. At 290 columns
// the last piece of a row is 34 wide.
TEST(Compositor, EqualsThePerPixelBlendRulesOnRandomLayers) {
    const int32_t w = 290, h = 170;
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        auto doc = RandomDocument(seed, w, h);
        TCompositeOptions o;
        o.background = seed % 2 ? 0xffffffff : 0;
        o.monoColors = seed == 3;
        o.blackColors = seed == 4;
        o.ignoreHalftone = seed == 5;
        o.showDraft = seed % 3 == 0;
        SCOPED_TRACE(seed);
        ExpectBandMatchesReference(*doc, o, 64, 0, w);
    }
    // A window of columns 128 onwards: the x offset moves every layer.
    auto doc = RandomDocument(9, w, h);
    // Bands of 100 rows start at canvas rows that are not multiples of the tile size, so one piece
    // reads from two tile rows of a layer. The window shows columns 128 to 277.
    ExpectBandMatchesReference(*doc, TCompositeOptions(), 100, -128, 150);
}

// Opaque normal layers drawn straight onto the picture hide what lies below them; the same paint
// as the base of a group, or in a multiply layer, does not stop the layers below from counting.
TEST(Compositor, OpaquePaintHidesOnlyWhatItCovers) {
    auto doc = MakeDocument(400, 300, 2);
    testing_util::FillSparseRandom(&doc->GetActiveLayer()->tiles32, 41);
    auto paint = [](CMangaLayer* layer, uint32_t colour, int32_t x, int32_t y, int32_t w, int32_t h) {
        TFillInfo32 fill;
        fill.color = colour;
        layer->tiles32.FillRectOp(fill, x, y, w, h);
    };
    CMangaLayer* base = AddLayer(doc.get(), CMangaLayer::kKind32);
    testing_util::FillSparseRandom(&base->tiles32, 42);
    paint(base, 0xff336699, 0, 0, 256, 256);
    // The clipped layer above turns this one into a group base, and at opacity 200 its opaque
    // paint lets the bottom layer show through.
    base->prop.alpha = 200;
    CMangaLayer* clipped = AddLayer(doc.get(), CMangaLayer::kKind8);
    clipped->prop.clipping = true;
    clipped->prop.color = 0xffc02010;
    testing_util::FillSparseRandom(&clipped->tiles8, 43);
    CMangaLayer* cover = AddLayer(doc.get(), CMangaLayer::kKind32);
    testing_util::FillSparseRandom(&cover->tiles32, 44);
    // This normal, fully opaque paint fills columns 128 to 383, exactly the second and third piece
    // columns, while the first and last still need everything below.
    paint(cover, 0xff808000, 128, 0, 256, 300);
    CMangaLayer* multiply = AddLayer(doc.get(), CMangaLayer::kKind32);
    multiply->prop.mode = 1;
    paint(multiply, 0xffe0e0e0, 0, 128, 400, 128);
    CMangaLayer* veil = AddLayer(doc.get(), CMangaLayer::kKind32);
    // Opaque paint in a layer of half opacity must not hide anything either.
    veil->prop.alpha = 128;
    paint(veil, 0xff101010, 0, 0, 400, 128);
    for (int32_t k = 0; k < 2; ++k) {
        COverlayImage* overlay = new COverlayImage;
        // The first overlay starts at (256, 128), on a tile corner, and covers the piece there
        // completely. The second starts at (128, 133) and leaves the first five rows of its piece
        // open, so the layers below must still be drawn there.
        overlay->x = 256 - 128 * k;
        overlay->y = 128 + 5 * k;
        overlay->tiles.Resize(144, 172);
        overlay->tiles.Fill(0xff00ff00u + uint32_t(k));
        doc->overlays[doc->overlayCount++] = overlay;
    }
    // Two band heights cut the same picture into pieces of 64 and of up to 128 rows.
    for (const int32_t rows : {64, 128}) ExpectBandMatchesReference(*doc, TCompositeOptions(), rows, 0, 400);
    CImage32 whole(400, 300);
    ASSERT_EQ(doc->CompositeToImage(&whole, TCompositeOptions(), nullptr), 1);
    const std::vector<CImage32> vectors = DrawVectorLayers(*doc);
    for (int32_t y = 0; y < 300; ++y)
        for (int32_t x = 0; x < 400; ++x)
            ASSERT_EQ(whole.GetPixel(x, y), ReferencePixel(*doc, vectors, x, y, TCompositeOptions()))
                << x << "," << y;
}

// The 600 rows make two full bands and one of 88 rows. Pixels are sampled at steps of 3, 5 and 7,
// since working out the reference for all of them would be slow.
TEST(Compositor, WholeCanvasImageEqualsTheBands) {
    auto doc = RandomDocument(7, 300, 600);
    TCompositeOptions o;
    CImage32 whole(300, 600);
    ASSERT_EQ(doc->CompositeToImage(&whole, o, nullptr), 1);
    const std::vector<CImage32> vectors = DrawVectorLayers(*doc);
    for (int32_t y = 0; y < 600; y += 3)
        for (int32_t x = 0; x < 300; x += 7)
            ASSERT_EQ(whole.GetPixel(x, y), ReferencePixel(*doc, vectors, x, y, o)) << x << "," << y;

    // The same flattened into tiles, as colours and as ink density.
    CImageTile32 flat;
    flat.Resize(300, 600);
    ASSERT_EQ(doc->FlattenToTiles32(&flat, o, 0, 600, nullptr), 1);
    CImageTile8 ink;
    ink.Resize(300, 600);
    ASSERT_EQ(doc->FlattenToTiles8(&ink, o, 0, 600, nullptr), 1);
    for (int32_t y = 0; y < 600; y += 5)
        for (int32_t x = 0; x < 300; x += 3) {
            const uint32_t p = whole.GetPixel(x, y);
            ASSERT_EQ(flat.GetPixel(x, y), p);
            // Ink is alpha times darkness: alpha 128 and luminance 55 give 128 x 200 / 255 = 100,
            // rounded down.
            ASSERT_EQ(ink.GetPixel(x, y), (p >> 24) * (255 - PixelLuminance(p)) / 255);
        }
}

// --- Pieces and threads --------------------------------------------------------------------------

class WorkerThreads {
public:
    explicit WorkerThreads(int32_t count) { SetWorkerThreadCount(count); }
    // Sets one thread rather than the earlier count. As a destructor it also runs when a failed
    // ASSERT leaves the test early.
    ~WorkerThreads() { SetWorkerThreadCount(1); }
};

// The pixels of a grid followed by which of its tiles are present.
template <class TGrid>
std::vector<uint32_t> GridContent(const TGrid& grid) {
    // Presence is recorded next to the pixels because a missing tile and a fully transparent one
    // read alike; without it, a tile that should have been released would go unnoticed.
    std::vector<uint32_t> out = testing_util::FlattenGrid(grid);
    for (int32_t i = 0; i < grid.tileSlots; ++i) out.push_back(grid.tiles[i] != nullptr);
    return out;
}

// Relies on the rows lying one after another without padding.
std::vector<uint32_t> ImageContent(const CImage32& image) {
    return std::vector<uint32_t>(image.pixels, image.pixels + size_t(image.width) * size_t(image.height));
}

// What every compositing operation makes of the document.
std::vector<std::vector<uint32_t>> ComposeEverything(CMangaEngine& doc, const TCompositeOptions& o) {
    std::vector<std::vector<uint32_t>> out;
    CImage32 whole(doc.width, doc.height);
    // EXPECT is used here because gtest's ASSERT macros return without a value and do not compile
    // in a function that returns one.
    EXPECT_EQ(doc.CompositeToImage(&whole, o, nullptr), 1);
    out.push_back(ImageContent(whole));
    CImage32 window(doc.width - 100, 70);
    // Canvas rows 140 to 209 from column 100 on. The shift is no multiple of 128, so pieces
    // straddle the tiles of the layers.
    doc.Composite(&window, o, 2, -100);
    out.push_back(ImageContent(window));
    CImageTile32 band;
    doc.CompositeBandToTiles(&band, 1, o);
    out.push_back(GridContent(band));
    CImageTile32 flat;
    flat.Resize(doc.width, doc.height);
    EXPECT_EQ(doc.FlattenToTiles32(&flat, o, 0, doc.height, nullptr), 1);
    out.push_back(GridContent(flat));
    CImageTile8 ink;
    ink.Resize(doc.width, doc.height);
    EXPECT_EQ(doc.FlattenToTiles8(&ink, o, 0, doc.height, nullptr), 1);
    out.push_back(GridContent(ink));
    return out;
}

TEST(Compositor, SamePixelsAndTilesAtEveryThreadCount) {
    for (uint32_t seed = 21; seed <= 24; ++seed) {
        auto doc = RandomDocument(seed, 390, 530);
        TCompositeOptions o;
        // Over a background of 0 a composed tile can come out transparent and be dropped, which
        // puts the tile presence in GridContent to the test as well.
        o.background = seed % 2 ? 0xffffffff : 0;
        o.showDraft = seed == 22;
        o.ignoreHalftone = seed == 23;
        const auto single = ComposeEverything(*doc, o);
        for (int32_t threads : {2, 4}) {
            WorkerThreads pool(threads);
            EXPECT_TRUE(ComposeEverything(*doc, o) == single)
                << "seed " << seed << ", " << threads << " threads";
        }
    }
}

// A page-sized target is written with streaming stores: it must hold exactly the bands composed
// one by one into a small image.
TEST(Compositor, PageSizedImageEqualsItsBands) {
    // At 4 bytes a pixel this is 17,220,000 bytes, just above the 16,777,216 of kStreamBytes; a
    // smaller page would no longer take the streaming path. The width is 16 x 128 + 2, so the last
    // piece of each row is two pixels wide.
    const int32_t w = 2050, h = 2100;
    auto doc = MakeDocument(w, h, 2);
    testing_util::FillSparseRandom(&doc->GetActiveLayer()->tiles32, 31);
    CMangaLayer* tint = AddLayer(doc.get(), CMangaLayer::kKind8);
    tint->prop.clipping = true;
    tint->prop.color = 0xff2040c0;
    testing_util::FillSparseRandom(&tint->tiles8, 32);
    CMangaLayer* frames = AddLayer(doc.get(), CMangaLayer::kKindVector);
    CMangaVector* frame = doc->InsertVectorObject(frames, 0);
    frame->prop.kind = 1;
    frame->prop.color = 0xff102030;
    // The rectangle spans rows 1000 to 1899 and so crosses the borders of several 256-row bands.
    frame->rect = NRECT(300, 1000, 1500, 900);

    CImage32 band(w, 256);
    // With the objects drawn band by band, and in one pass without them.
    for (int32_t threads : {1, 3, 0, 2}) {
        // The count doubles as a switch: 1 and 3 show the objects, while 0 and 2 hide them and run
        // on one and two threads.
        frames->prop.visible = threads != 0 && threads != 2;
        WorkerThreads pool(std::max(threads, 1));
        CImage32 whole(w, h);
        ASSERT_EQ(doc->CompositeToImage(&whole, TCompositeOptions(), nullptr), 1);
        for (int32_t b = 0; b * 256 < h; ++b) {
            doc->Composite(&band, TCompositeOptions(), b, 0);
            // The ninth band holds rows 2048 to 2099 of the page; its remaining rows have no
            // counterpart in `whole`.
            for (int32_t y = b * 256; y < std::min(h, b * 256 + 256); ++y)
                ASSERT_TRUE(std::equal(band.GetPixelPtr(0, y - b * 256), band.GetPixelPtr(0, y - b * 256) + w,
                                       whole.GetPixelPtr(0, y)))
                    << "row " << y << ", " << threads << " threads";
        }
    }
}

// Reports come from the calling thread, one step per band in order, however many threads work.
TEST(Compositor, ProgressIsReportedOnTheCallingThreadBandByBand) {
    // Static, so that the callback can reach them without a capture.
    static std::vector<std::thread::id> threadsSeen;
    static std::vector<int32_t> steps;
    auto record = [](TProgressInfo info) {
        threadsSeen.push_back(std::this_thread::get_id());
        steps.push_back(info.step);
        return true;
    };
    testing_util::ScopedProgressClock clock;
    auto doc = MakeDocument(300, 600, 2);
    testing_util::FillSparseRandom(&doc->GetActiveLayer()->tiles32, 3);
    CMangaLayer* frames = AddLayer(doc.get(), CMangaLayer::kKindVector);
    doc->InsertVectorObject(frames, 0)->rect = NRECT(10, 10, 100, 500);
    WorkerThreads pool(4);
    CImage32 whole(300, 600);
    doc->CompositeToImage(&whole, TCompositeOptions(), record);
    frames->prop.visible = false;  // composed in one pass
    // The image has 3 x 5 = 15 pieces, 6 to a band. PieceDone gets to step 15 / 6 - 1 = 1 at most,
    // and the last step, 2, comes from Finish.
    doc->CompositeToImage(&whole, TCompositeOptions(), record);
    CImageTile32 flat;
    flat.Resize(300, 600);
    doc->FlattenToTiles32(&flat, TCompositeOptions(), 0, 600, record);
    // 600 / 256 = 2, so each of the three operations reports steps 0 to 2.
    EXPECT_EQ(steps, (std::vector<int32_t>{0, 1, 2, 0, 1, 2, 0, 1, 2}));
    for (const std::thread::id& id : threadsSeen) EXPECT_EQ(id, std::this_thread::get_id());
}

// --- Worked examples -------------------------------------------------------------------------

TEST(Compositor, OneNormalLayerOverNothingIsThatLayer) {
    auto doc = MakeDocument(200, 150, 2);
    CMangaLayer* layer = doc->GetActiveLayer();
    testing_util::FillSparseRandom(&layer->tiles32, 3);
    TCompositeOptions o;
    o.background = 0;
    CImage32 whole(200, 150);
    doc->CompositeToImage(&whole, o, nullptr);
    for (int32_t y = 0; y < 150; ++y)
        for (int32_t x = 0; x < 200; ++x) {
            const uint32_t p = layer->tiles32.GetPixel(x, y);
            // Where the layer is fully transparent the result is 0, whatever colour bits its pixel
            // carries.
            ASSERT_EQ(whole.GetPixel(x, y), (p >> 24) ? p : 0u) << x << "," << y;
        }
}

TEST(Compositor, EightBitLayersTakeTheirColourOrItsMonoForm) {
    auto doc = MakeDocument(20, 10, 1);
    CMangaLayer* layer = doc->GetActiveLayer();
    layer->tiles8.Fill(255);
    layer->prop.color = 0xff0000ff;
    CImage32 band(20, 10);
    TCompositeOptions o;
    doc->Composite(&band, o, 0, 0);
    EXPECT_EQ(band.GetPixel(5, 5), 0xff0000ffu);
    o.monoColors = true;  // blue is darker than 128
    doc->Composite(&band, o, 0, 0);
    EXPECT_EQ(band.GetPixel(5, 5), 0xff000000u);

    // With a halftone type the 1-bit halftone tiles are drawn instead of the levels.
    layer->prop.halftoneType = 1;
    // The grid needs the canvas size: beyond its edges a layer draws nothing, whether bits are set
    // or not.
    layer->tiles1.Resize(20, 10);
    layer->tiles1.SetPixel(3, 3, 1);
    // Starts from fresh options, as monoColors would otherwise turn the blue dots black.
    o = TCompositeOptions();
    doc->Composite(&band, o, 0, 0);
    EXPECT_EQ(band.GetPixel(3, 3), 0xff0000ffu);
    EXPECT_EQ(band.GetPixel(5, 5), 0xffffffffu);
    o.ignoreHalftone = true;
    doc->Composite(&band, o, 0, 0);
    EXPECT_EQ(band.GetPixel(5, 5), 0xff0000ffu);

    // A draft layer only shows when asked for.
    layer->prop.draft = true;
    doc->Composite(&band, o, 0, 0);
    EXPECT_EQ(band.GetPixel(5, 5), 0xffffffffu);
    // ignoreHalftone is still set from above, so the shown draft draws its levels; with the
    // halftone bits (5, 5) would stay white and prove nothing.
    o.showDraft = true;
    doc->Composite(&band, o, 0, 0);
    EXPECT_EQ(band.GetPixel(5, 5), 0xff0000ffu);
}

// A base of opaque red in its right half and a clipped, masking or half-transparent group above.
struct GroupFixture {
    // Must stay ahead of `base`, whose initializer reads it; members are initialized in the order
    // of their declaration.
    std::unique_ptr<CMangaEngine> doc = MakeDocument(256, 4, 2);
    CMangaLayer* base = doc->GetActiveLayer();
    CMangaLayer* upper = nullptr;
    CImage32 band{256, 4};

    GroupFixture() {
        // The left tile of the base stays empty, so column 10 tests a transparent base and column
        // 200 an opaque one.
        base->tiles32.FillRectOp(Fill(0xffff0000), 128, 0, 128, 4);
        int32_t index = 0;
        upper = doc->AddLayer32(&index);
        upper->tiles32.Fill(0xff00ff00);
    }
    static TFillInfo32 Fill(uint32_t colour) {
        TFillInfo32 f;
        f.color = colour;
        return f;
    }
    void Compose() { doc->Composite(&band, TCompositeOptions(), 0, 0); }
};

TEST(Compositor, ClippedLayersChangeOnlyTheirBase) {
    GroupFixture f;
    f.upper->prop.clipping = true;
    f.Compose();
    EXPECT_EQ(f.band.GetPixel(10, 1), 0xffffffffu);  // transparent base: nothing shows
    EXPECT_EQ(f.band.GetPixel(200, 1), 0xff00ff00u);

    // The base's opacity applies to the group as a whole.
    f.base->prop.alpha = 128;
    f.Compose();
    EXPECT_EQ(f.band.GetPixel(10, 1), 0xffffffffu);
    // The expected pixel is the finished green group blended onto white once at 128. Had the
    // opacity gone to the base alone, green would cover the red at full strength.
    uint32_t expected = 0xffffffff;
    BlendPixelOver(expected, 0xff00ff00, 128);
    EXPECT_EQ(f.band.GetPixel(200, 1), expected);

    // A hidden base hides its group.
    f.base->prop.alpha = 255;
    f.base->prop.visible = false;
    f.Compose();
    EXPECT_EQ(f.band.GetPixel(200, 1), 0xffffffffu);
}

TEST(Compositor, MaskingLayersRemoveTheirGroup) {
    GroupFixture f;
    f.upper->prop.masking = true;
    f.Compose();
    EXPECT_EQ(f.band.GetPixel(200, 1), 0xffffffffu);  // an opaque mask removes the group

    // Type 1 keeps the group under the opaque part of the mask and removes it elsewhere.
    f.upper->prop.maskingType = 1;
    // The solid mask is replaced by one that is opaque from column 192 on. Column 150 lies in the
    // same tile, so it tests a transparent mask pixel rather than a missing tile.
    f.upper->tiles32.DeleteTiles();
    f.upper->tiles32.FillRectOp(GroupFixture::Fill(0xff000000), 192, 0, 64, 4);
    f.Compose();
    EXPECT_EQ(f.band.GetPixel(150, 1), 0xffffffffu);
    EXPECT_EQ(f.band.GetPixel(200, 1), 0xffff0000u);
}

TEST(Compositor, BandsOfTilesAndFlattenedRows) {
    auto doc = MakeDocument(300, 512, 2);
    doc->GetActiveLayer()->tiles32.Fill(0xff123456);
    CImageTile32 band;
    TCompositeOptions o;
    // Band 2 starts at row 512, just past the last row, and still answers true, because the test
    // is 256 x band <= height; band 3 starts at 768 and is refused.
    for (int32_t b = 0; b < 3; ++b) EXPECT_TRUE(doc->CompositeBandToTiles(&band, b, o)) << b;
    EXPECT_FALSE(doc->CompositeBandToTiles(&band, 3, o));
    EXPECT_EQ(band.width, 300u);
    EXPECT_EQ(band.height, 256u);

    // Rows 300..309 lie in the band of rows 256..511 only.
    CImageTile32 flat;
    flat.Resize(300, 512);
    ASSERT_EQ(doc->FlattenToTiles32(&flat, o, 300, 10, nullptr), 1);
    // 300 columns take three tiles, and the bounds come out one larger than the tiles' extent: 3 x
    // 128 + 1 = 385 and 256 + 1 = 257.
    EXPECT_EQ(flat.GetTileBounds(), NRECT(0, 256, 385, 257));
    // Row 256 was not asked for but is filled: the requested rows choose bands, and a chosen band
    // is flattened whole.
    EXPECT_EQ(flat.GetPixel(0, 256), 0xff123456u);
    // Rows from 256 on lie in that band alone, not in the one that ends there.
    flat.DeleteTiles();
    ASSERT_EQ(doc->FlattenToTiles32(&flat, o, 256, 10, nullptr), 1);
    EXPECT_EQ(flat.GetTileBounds(), NRECT(0, 256, 385, 257));
}

// Layers reaching past the grid are cut at its edges: the parts of edge tiles beyond them keep the
// background, which decides whether a flattened tile counts as empty.
TEST(Compositor, GridTilesKeepTheBackgroundBeyondTheirEdges) {
    auto doc = MakeDocument(300, 200, 2);
    CMangaLayer* layer = doc->GetActiveLayer();
    layer->tiles32.Resize(400, 300);
    layer->tiles32.Fill(0xff102030);
    TCompositeOptions o;
    // Half-transparent white can be mistaken neither for the layer's colour nor for an empty
    // pixel.
    o.background = 0x80ffffff;
    CImageTile32 grid;
    grid.Resize(300, 200);
    doc->CompositeToTiles(&grid, o, 0, 0);
    const CImage32* corner = grid.GetTile(2, 1);  // columns 256..383, rows 128..255
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner->GetPixel(43, 71), 0xff102030u);  // canvas pixel (299, 199)
    // Column 44 of this tile is canvas column 300 and row 72 is canvas row 200, the first ones
    // outside the grid.
    EXPECT_EQ(corner->GetPixel(44, 0), o.background);
    EXPECT_EQ(corner->GetPixel(0, 72), o.background);
    EXPECT_EQ(corner->GetPixel(127, 127), o.background);
}

TEST(Compositor, WholeCanvasOperationsRefuseWhileBusy) {
    auto doc = MakeDocument(50, 50, 2);
    CImage32 image(50, 50);
    // A marker value: it must survive the refused call and be gone after the accepted one.
    image.Fill(7);
    CImageTile32 flat;
    flat.Resize(50, 50);
    CImageTile8 ink;
    ink.Resize(50, 50);
    SetDocumentBusy(true);
    EXPECT_EQ(doc->CompositeToImage(&image, TCompositeOptions(), nullptr), 0);
    EXPECT_EQ(doc->FlattenToTiles32(&flat, TCompositeOptions(), 0, 50, nullptr), 0);
    EXPECT_EQ(doc->FlattenToTiles8(&ink, TCompositeOptions(), 0, 50, nullptr), 0);
    // The flag would make later tests refuse as well. The checks above are EXPECTs, so this line
    // is reached even when they fail.
    SetDocumentBusy(false);
    EXPECT_EQ(image.GetPixel(3, 3), 7u);
    EXPECT_FALSE(flat.HasTiles());
    EXPECT_EQ(doc->CompositeToImage(&image, TCompositeOptions(), nullptr), 1);
    EXPECT_FALSE(IsDocumentBusy());
    EXPECT_EQ(image.GetPixel(3, 3), 0xffffffffu);
}

TEST(Compositor, PixelAndRowQueries) {
    auto doc = MakeDocument(300, 200, 1);
    CMangaLayer* layer = doc->GetActiveLayer();
    layer->prop.color = 0xff0000ff;
    layer->tiles8.SetPixel(140, 150, 255);
    layer->prop.halftoneType = 1;  // the queries look at the levels
    layer->tiles1.Resize(300, 200);

    // A position outside the canvas answers 0 before any tile is made, as the empty cache shows.
    EXPECT_EQ(doc->GetCachedCompositePixel(-1, 0), 0u);
    EXPECT_FALSE(doc->compositeCache.HasTiles());
    EXPECT_EQ(doc->GetCachedCompositePixel(140, 150), 0xff0000ffu);
    // Columns 140 and 141 both fall into tile (1, 1), so the second read finds the tile composed
    // by the first and the count stays at 1.
    EXPECT_EQ(doc->GetCachedCompositePixel(141, 150), 0u);
    EXPECT_EQ(doc->compositeCache.CountTiles(), 1);

    EXPECT_EQ(doc->GetSpoitColor(140, 150, false, false), 0xff0000ffu);
    EXPECT_EQ(doc->GetSpoitColor(140, 150, true, false), 0xff000000u);
    EXPECT_EQ(doc->GetCompositePixel(140, 150), 0xff000000u);
    EXPECT_EQ(doc->GetCompositePixel(141, 150), 0xffffffffu);
    EXPECT_EQ(doc->GetCompositePixelOn(141, 150, 0xff808080, false), 0xff808080u);

    // Rows run from 0 to 199, so 200 is the first one refused.
    EXPECT_EQ(doc->GetCompositeRow(200, false), nullptr);
    // The pointer leads into the row cache itself and must not be read after ReleaseCaches.
    const uint32_t* row = doc->GetCompositeRow(150, false);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row[140], 0xff0000ffu);
    EXPECT_EQ(doc->GetCompositeRow(130, false)[0], 0u);  // same band, cached with it
    doc->ReleaseCaches();
    EXPECT_FALSE(doc->compositeCache.HasTiles());
    EXPECT_EQ(doc->rowCache[150], nullptr);
}

// The compositor draws the document's vector layers without the blue guides of comic pages.
TEST(Compositor, ComicPagesCompositeWithoutTheirGuides) {
    CMangaEngine doc(nullptr, nullptr);
    doc.SetCanvasSize(700, 900);
    doc.SetDpi(60);  // 22 x 31 cm is 519.7 x 732.3 pixels
    CMangaLayer* layer = doc.AddVectorLayer(nullptr);
    ASSERT_NE(layer, nullptr);
    CMangaVector* object = doc.InsertVectorObject(layer, 0);
    ASSERT_NE(object, nullptr);
    object->InitComicPage("page");
    // The target is as high as the canvas, so band 0 is the whole picture.
    CImage32 composite(700, 900);
    TCompositeOptions options;
    options.background = 0;
    doc.Composite(&composite, options, 0, 0);
    int32_t black = 0, other = 0;
    for (int32_t y = 0; y < 900; ++y)
        for (int32_t x = 0; x < 700; ++x) {
            const uint32_t p = composite.GetPixel(x, y);
            // Over a background of 0, any other non-zero pixel would be something besides the
            // marks, such as a guide. The count of mark pixels makes sure that the page was drawn
            // at all.
            black += p == kCropMarkColor;
            other += p != 0 && p != kCropMarkColor;
        }
    EXPECT_GT(black, 0);
    EXPECT_EQ(other, 0);
}

}  // namespace
}  // namespace tavu
