/*
 * These tests drive the depth conversions, the opaque and line art passes and the halftone bake
 * through the document's active layer, then read the layer's grids and the working copy back. Most
 * of them start from a single pixel in the second tile column, so that one tile is present and one
 * is missing, and the expected values are worked out by hand. Further tests cover the document's
 * depth, font and guide queries, the rebuilding of screens at another resolution and the byte
 * count of its memory use. Progress callbacks are plain functions, so the busy-flag test shares
 * its state with the callback through globals.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document/document_test_util.h"
#include "document/manga_engine.h"
#include "image/progress_test_util.h"

namespace tavu {
namespace {

// A document whose one layer of `kind` holds `value` at (x, y) = (130, 5) (a second tile column).
std::unique_ptr<CMangaEngine> OnePixel(uint8_t kind, uint32_t value, uint32_t colour) {
    // With tiles 128 pixels on a side, 200 by 20 makes two columns and one row; x = 130 falls in
    // column 1 and column 0 stays without a tile.
    auto doc = testing_util::MakeDocument(200, 20, kind);
    CMangaLayer* layer = doc->GetActiveLayer();
    layer->prop.color = colour;
    if (kind == 2) layer->tiles32.SetPixel(130, 5, value);
    if (kind == 1) layer->tiles8.SetPixel(130, 5, uint8_t(value));
    if (kind == 0) layer->tiles1.SetPixel(130, 5, uint8_t(value));
    doc->SetActiveLayer(0);
    return doc;
}

// Reads through the layer's current kind, so after a conversion it looks in the target grid and
// not in the emptied source.
uint32_t PixelOf(const CMangaLayer& layer, int32_t x, int32_t y) {
    switch (layer.kind) {
        case 2:
            return layer.tiles32.GetPixel(x, y);
        case 1:
            return layer.tiles8.GetPixel(x, y);
        default:
            return layer.tiles1.GetPixel(x, y);
    }
}

TEST(MangaEngineConvert, DepthConversionRules) {
    struct Case {
        const char* name;
        // 0, 1 and 2 stand for grids of 1, 8 and 32 bits, the values that the kind constants are
        // compared with.
        uint8_t from, to;
        uint32_t source, colour;
        bool applyColor;
        // The colour changes just where it was applied on the way from 1 to 8 bits: its darkness
        // then sits in the density, and the colour goes back to black. Opaque red has luminance
        // 76, so the density is 255 - 76 = 179. In the other direction density turns into alpha:
        // 100 is 0x64, giving 0x64123456.
        uint32_t want, wantColour;
    } cases[] = {
        {"8 to 1: 127 is no ink", 1, 0, 127, 0xff000000u, false, 0, 0xff000000u},
        {"8 to 1: 128 is ink", 1, 0, 128, 0xff000000u, false, 1, 0xff000000u},
        {"32 to 1: half-transparent white", 2, 0, 0x80ffffffu, 0xff000000u, false, 0, 0xff000000u},
        {"32 to 1: luminance 127", 2, 0, 0xff7f7f7fu, 0xff000000u, false, 1, 0xff000000u},
        {"32 to 1: luminance 128", 2, 0, 0xff808080u, 0xff000000u, false, 0, 0xff000000u},
        {"1 to 8: red applied", 0, 1, 1, 0xffff0000u, true, 179, 0xff000000u},
        {"1 to 8: red kept", 0, 1, 1, 0xffff0000u, false, 255, 0xffff0000u},
        {"1 to 8: white applied", 0, 1, 1, 0xffffffffu, true, 0, 0xff000000u},
        {"32 to 8: opaque black", 2, 1, 0xff000000u, 0xff000000u, false, 255, 0xff000000u},
        {"32 to 8: half black", 2, 1, 0x80000000u, 0xff000000u, false, 128, 0xff000000u},
        {"32 to 8: white", 2, 1, 0xffffffffu, 0xff000000u, false, 0, 0xff000000u},
        {"8 to 32: density 100", 1, 2, 100, 0xff123456u, false, 0x64123456u, 0xff123456u},
        {"8 to 32: translucent colour", 1, 2, 255, 0x80123456u, false, 0x80123456u, 0x80123456u},
        {"1 to 32: the colour", 0, 2, 1, 0x80ff8000u, false, 0x80ff8000u, 0x80ff8000u},
    };
    for (const Case& c : cases) {
        auto doc = OnePixel(c.from, c.source, c.colour);
        CMangaLayer* layer = doc->GetActiveLayer();
        layer->prop.name = "keep";
        // The offset moves the layer on the canvas but not the pixels within its grid, so the
        // pixel is still read at x = 130 below.
        layer->prop.ofsx = -128;
        layer->prop.alpha = 99;
        if (c.to == 0) doc->ConvertLayerTo1(nullptr);
        if (c.to == 1) doc->ConvertLayerTo8(c.applyColor, nullptr);
        if (c.to == 2) doc->ConvertLayerTo32(nullptr);
        EXPECT_EQ(layer->kind, c.to) << c.name;
        EXPECT_EQ(PixelOf(*layer, 130, 5), c.want) << c.name;
        EXPECT_EQ(layer->prop.color, c.wantColour) << c.name;
        // This neighbour lies in the same tile as the converted pixel, so it shows that the tile's
        // other pixels stay 0.
        EXPECT_EQ(PixelOf(*layer, 129, 5), 0u) << c.name;
        EXPECT_EQ(layer->GetWidth(), 200) << c.name;
        // What the layer keeps, and the source depth left empty.
        EXPECT_EQ(layer->prop.name, "keep") << c.name;
        EXPECT_EQ(layer->prop.ofsx, -128) << c.name;
        EXPECT_EQ(layer->prop.alpha, 99) << c.name;
        EXPECT_FALSE(c.from == 2   ? layer->tiles32.HasTiles()
                     : c.from == 1 ? layer->tiles8.HasTiles()
                                   : layer->tiles1.HasTiles())
            << c.name;
        // Most of these cases skip the write altogether. White applied from 1 to 8 bits is
        // different: it calls SetPixel with 255 - 255 = 0, and that must not create a tile either.
        if (c.want == 0) {
            EXPECT_EQ(c.to == 2   ? layer->tiles32.CountTiles()
                      : c.to == 1 ? layer->tiles8.CountTiles()
                                  : layer->tiles1.CountTiles(),
                      0)
                << c.name << ": writing 0 creates no tile";
        }
        // The flag is cleared by the destructor of the scope object, which has run by the time the
        // conversion returns.
        EXPECT_FALSE(doc->busy) << c.name;
        // The copy of the active layer follows the new depth.
        EXPECT_EQ(c.to == 2   ? doc->ActiveCopy32().GetPixel(130, 5)
                  : c.to == 1 ? doc->ActiveCopy8().GetPixel(130, 5)
                              : doc->ActiveCopy1().GetPixel(130, 5),
                  c.want)
            << c.name;
    }
}

TEST(MangaEngineConvert, WrongKindsAreLeftAlone) {
    // Converting to the depth the layer already has returns at once; going on would delete the
    // source grid, which is also the target. The halftone fix takes 8-bit layers only.
    auto doc = OnePixel(2, 0xff000000u, 0xff000000u);
    doc->ConvertLayerTo32(nullptr);
    doc->FixLayerHalftone(nullptr);
    EXPECT_EQ(doc->GetActiveLayer()->tiles32.GetPixel(130, 5), 0xff000000u);

    auto mono = OnePixel(1, 10, 0xff000000u);
    // The opaque and line art passes need 32 bits, so density 10 has to survive both, as well as
    // the conversion to its own depth.
    mono->MakeLayerOpaque(nullptr);
    mono->ConvertLayerToLine(0xffff0000u, nullptr);
    mono->ConvertLayerTo8(true, nullptr);
    EXPECT_EQ(mono->GetActiveLayer()->kind, 1);
    EXPECT_EQ(mono->GetActiveLayer()->tiles8.GetPixel(130, 5), 10);

    int32_t index = 0;
    // Vector layers are turned away by the raster check before the kind is overwritten; otherwise
    // kind 3 would be lost.
    CMangaLayer* vector = doc->AddVectorLayer(&index);
    doc->ConvertLayerTo1(nullptr);
    doc->ConvertLayerTo8(false, nullptr);
    doc->ConvertLayerTo32(nullptr);
    EXPECT_EQ(vector->kind, 3);
    EXPECT_FALSE(vector->tiles32.HasTiles());

    // InitCanvas makes a selection but no layer, so there is no active layer and each call has to
    // return before it touches one. Getting through without a crash is the whole check.
    CMangaEngine empty(nullptr, nullptr);
    empty.InitCanvas(10, 10);
    empty.ConvertLayerTo1(nullptr);
    empty.MakeLayerOpaque(nullptr);
}

CMangaEngine* g_document = nullptr;
bool g_busySeen = true;
int g_reports = 0;

bool WatchBusy(TProgressInfo) {
    // Once a report arrives with the flag down, this stays false until a test sets it again, so
    // one check at the end covers all reports.
    g_busySeen = g_busySeen && g_document->busy;
    ++g_reports;
    return false;  // "cancel": conversions run to their end anyway
}

TEST(MangaEngineConvert, ConversionsRunBusyAndCannotBeCancelled) {
    testing_util::ScopedProgressClock clock;
    auto doc = OnePixel(1, 200, 0xff000000u);
    // Row 19 is reached only if the loop goes on after the callback has returned false for the
    // rows before it; 200 is at least 128 and so becomes ink.
    doc->GetActiveLayer()->tiles8.SetPixel(5, 19, 200);  // the last row
    g_document = doc.get();
    g_busySeen = true;
    g_reports = 0;
    doc->ConvertLayerTo1(&WatchBusy);
    EXPECT_TRUE(g_busySeen);
    EXPECT_EQ(g_reports, 20);  // once per row
    EXPECT_FALSE(doc->busy);
    EXPECT_EQ(doc->GetActiveLayer()->tiles1.GetPixel(5, 19), 1);

    // Only the count starts again; g_busySeen carries on, so the later check takes in all three
    // conversions.
    g_reports = 0;
    doc->ConvertLayerTo32(&WatchBusy);
    doc->MakeLayerOpaque(&WatchBusy);
    // The conversion to 32 bits walks 20 pixel rows, while the opaque pass walks tile rows, and 20
    // rows fit in one tile of 128.
    EXPECT_EQ(g_reports, 20 + 1);  // the opaque pass reports once per tile row
    EXPECT_TRUE(g_busySeen);
    EXPECT_FALSE(doc->busy);
}

TEST(MangaEngineConvert, OpaqueLineArtAndHalftoneFix) {
    auto doc = OnePixel(2, 0x80000000u, 0xff000000u);
    doc->MakeLayerOpaque(nullptr);
    const CMangaLayer* layer = doc->GetActiveLayer();
    EXPECT_EQ(layer->tiles32.CountTiles(), 2);  // missing tiles became opaque white
    EXPECT_EQ(layer->tiles32.GetPixel(3, 3), 0xffffffffu);
    // Black at alpha 128 over white leaves 255 - 128 = 127, or 0x7f, in each channel.
    EXPECT_EQ(layer->tiles32.GetPixel(130, 5), 0xff7f7f7fu);
    // The reduced levels must follow the pass too, also near this corner, where nothing had been
    // drawn before.
    EXPECT_EQ(layer->mipmap32.levels[1]->GetPixel(1, 1), 0xffffffffu);

    auto line = OnePixel(2, 0xff000000u, 0xff000000u);
    line->GetActiveLayer()->tiles32.SetPixel(131, 5, 0xffffffffu);
    line->ConvertLayerToLine(0xff0000ffu, nullptr);
    // Line art turns darkness into alpha: black takes the colour at full alpha, while white takes
    // its RGB at alpha 0. A tile created by the pass holds 0x000000ff as well, so an empty spot
    // has to be recognised by its alpha and not by a pixel value of 0.
    EXPECT_EQ(line->GetActiveLayer()->tiles32.GetPixel(130, 5), 0xff0000ffu);
    EXPECT_EQ(line->GetActiveLayer()->tiles32.GetPixel(131, 5), 0x000000ffu);
    EXPECT_EQ(line->GetActiveLayer()->tiles32.GetPixel(0, 0), 0x000000ffu);

    // The screen baked into the levels: only 0 and 255 remain, and the screen is switched off.
    auto tone = testing_util::MakeDocument(64, 64, 1);
    CMangaLayer* toned = tone->GetActiveLayer();
    toned->tiles8.Fill(100);
    toned->SetHalftone(1, 60, true);
    // Set directly to differ from the 60 above, so that the check below proves the fix hands the
    // stored line value back when it switches the type to 0.
    toned->prop.halftoneLine = 85;
    tone->FixLayerHalftone(nullptr);
    EXPECT_EQ(toned->prop.halftoneType, 0);
    EXPECT_EQ(toned->prop.halftoneLine, 85);
    int ink = 0;
    for (int32_t y = 0; y < 64; ++y) {
        for (int32_t x = 0; x < 64; ++x) {
            const uint8_t v = toned->tiles8.GetPixel(x, y);
            EXPECT_TRUE(v == 0 || v == 255);
            ink += v == 255;
        }
    }
    // A uniform density of 100 must come out as a mix; all ink or none would mean that a plain
    // threshold was used instead of the screen.
    EXPECT_GT(ink, 0);
    EXPECT_LT(ink, 64 * 64);
    EXPECT_EQ(tone->ActiveCopy8().GetPixel(0, 0), toned->tiles8.GetPixel(0, 0));
}

// A converted layer has other pixels, and so other histograms: each conversion leaves it to be
// counted again.
TEST(MangaEngineConvert, EveryConversionLeavesTheLayerToBeCountedAgain) {
    struct Case {
        const char* name;
        uint8_t kind;
        void (*convert)(CMangaEngine&);
    };
    const Case cases[] = {
        {"to 1 bit", 2, [](CMangaEngine& d) { d.ConvertLayerTo1(nullptr); }},
        {"to 8 bits", 2, [](CMangaEngine& d) { d.ConvertLayerTo8(false, nullptr); }},
        {"to 32 bits", 1, [](CMangaEngine& d) { d.ConvertLayerTo32(nullptr); }},
        {"opaque", 2, [](CMangaEngine& d) { d.MakeLayerOpaque(nullptr); }},
        {"line", 2, [](CMangaEngine& d) { d.ConvertLayerToLine(0xff0000ffu, nullptr); }},
        {"screen fixed", 1, [](CMangaEngine& d) { d.FixLayerHalftone(nullptr); }},
    };
    for (const Case& c : cases) {
        // For the 8-bit cases 0xff000000 narrows to 0, so those two start with no density at all
        // and must still mark the layer as changed.
        auto doc = OnePixel(c.kind, 0xff000000u, 0xff000000u);
        CMangaLayer* layer = doc->GetActiveLayer();
        if (c.kind == 1) layer->SetHalftone(1, 60, true);
        // Counting clears the changed mark, so it comes after the pixel and the screen are set;
        // the assertion makes sure that the mark seen later is the conversion's own.
        layer->ComputeHistograms();
        ASSERT_FALSE(layer->IsChanged()) << c.name;
        c.convert(*doc);
        EXPECT_TRUE(layer->IsChanged()) << c.name;
    }
}

TEST(MangaEngineConvert, HalftoneLayerConvertsThroughItsScreen) {
    CMangaEngine doc(nullptr, nullptr);
    doc.NewDocument(64, 64, 1);
    CMangaLayer* layer = doc.GetActiveLayer();
    layer->tiles8.Fill(100);
    layer->SetHalftone(2, 60, true);
    layer->UpdateHalftoneTiles();
    // The expected bits are taken before the conversion, while the layer is still 8-bit, in the
    // same row order in which they are compared. Without the screen, 100 is below 128 and no pixel
    // would be ink.
    std::vector<uint8_t> expected;
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x) expected.push_back(layer->halftone.GetBit(x, y, 100));
    doc.ConvertLayerTo1(nullptr);
    size_t i = 0;
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x)
            ASSERT_EQ(layer->tiles1.GetPixel(x, y), expected[i++]) << x << "," << y;
    EXPECT_EQ(layer->prop.halftoneType, 2);  // kept
}

TEST(MangaEngineConvert, DocumentQueries) {
    CMangaEngine doc(nullptr, nullptr);
    doc.NewDocument(100, 100, 1);
    EXPECT_EQ(doc.GetRequiredDepth(), 8);
    EXPECT_FALSE(doc.HasHalftoneLayer());
    EXPECT_FALSE(doc.HasColoredMonoLayer());

    int32_t index = 0;
    CMangaLayer* coloured = doc.AddLayer1(&index);
    coloured->prop.color = 0xfe000000u;  // translucent black counts as coloured
    EXPECT_TRUE(doc.HasColoredMonoLayer());
    EXPECT_EQ(doc.GetRequiredDepth(), 32);
    // Hidden from here on, so this layer no longer raises the depth in the checks that follow.
    coloured->prop.visible = false;
    EXPECT_TRUE(doc.HasColoredMonoLayer());  // visible or not
    EXPECT_EQ(doc.GetRequiredDepth(), 8);    // only visible layers count

    doc.GetLayerAt(0)->SetHalftone(3, 60, true);
    EXPECT_TRUE(doc.HasHalftoneLayer());

    CMangaLayer* vec = doc.AddVectorLayer(&index);
    CMangaVector* image = doc.InsertVectorObject(vec, 0);
    image->prop.kind = 11;
    image->prop.visible = false;
    EXPECT_EQ(doc.GetRequiredDepth(), 8);
    image->prop.visible = true;
    EXPECT_EQ(doc.GetRequiredDepth(), 32);
    // For this kind the colour decides: white and black fit in 8 bits, and blue needs 32.
    image->prop.kind = 1;
    image->prop.color = 0xffffffffu;
    EXPECT_EQ(doc.GetRequiredDepth(), 8);
    image->prop.color = 0xff0000ffu;
    EXPECT_EQ(doc.GetRequiredDepth(), 32);
    // Back to black, so that the 32-bit layer added next is the only thing that can raise the
    // depth.
    image->prop.color = 0xff000000u;
    CMangaLayer* hidden32 = doc.AddLayer32(&index);
    hidden32->prop.visible = false;
    EXPECT_EQ(doc.GetRequiredDepth(), 8);
    hidden32->prop.visible = true;
    EXPECT_EQ(doc.GetRequiredDepth(), 32);

    // Fonts, cut marks and page guides over every vector layer.
    CMangaLayer* vec2 = doc.AddVectorLayer(&index);
    const char* faces[] = {"Mincho", "Gothic", "Mincho"};
    for (const char* face : faces) {
        CMangaVector* text = doc.InsertVectorObject(vec2, 0);
        text->prop.kind = 12;
        text->text.font = face;
        text->prop.cutMark = true;
    }
    doc.InsertVectorObject(vec, 0)->prop.kind = 30;
    doc.InsertVectorObject(vec2, 0)->prop.kind = 30;
    // The list is extended, not replaced: the name already there keeps its place, and Mincho, used
    // by two objects, is added once.
    std::vector<std::string> fonts = {"Gothic"};
    doc.CollectTextFonts(&fonts);
    EXPECT_EQ(fonts, (std::vector<std::string>{"Gothic", "Mincho"}));
    fonts.clear();
    doc.CollectTextFonts(&fonts);
    EXPECT_EQ(fonts.size(), 2u);
    // One such object was put in each of the two vector layers, so the count has to run over both.
    EXPECT_EQ(doc.CountComicPageObjects(), 2);
    doc.ClearCutMarks();
    for (int32_t i = 0; i < vec2->objects.Count(); ++i) EXPECT_FALSE(vec2->objects.Get(i)->prop.cutMark);
}

TEST(MangaEngineConvert, ResolutionRefreshRebuildsScreensAtTheNewDpi) {
    CMangaEngine doc(nullptr, nullptr);
    doc.NewDocument(64, 64, 1);
    CMangaLayer* layer = doc.GetActiveLayer();
    layer->tiles8.Fill(128);
    layer->SetHalftone(2, 60, true);
    layer->UpdateHalftoneTiles();
    // A cell of 10 pixels at 60 lines corresponds to 600 dots per inch; at 300 it is 300 / 60 = 5.
    const int32_t cell600 = layer->halftone.cellWidth;
    doc.SetDpi(300);
    doc.RefreshResolutionDependents();
    EXPECT_EQ(layer->halftone.cellWidth, 5);
    EXPECT_EQ(cell600, 10);
    // The layer is still 8-bit, yet its 1-bit grid holds tiles here after the screen has been
    // rebuilt.
    EXPECT_TRUE(layer->tiles1.HasTiles());
}

TEST(MangaEngineConvert, MemoryUsageSumsEverythingInSixtyFourBits) {
    static_assert(std::is_same_v<decltype(CMangaEngine(nullptr, nullptr).GetMemoryUsage()), int64_t>);
    CMangaEngine doc(nullptr, nullptr);
    doc.NewDocument(300, 200, 2);
    doc.SetNavigatorSize(100, 60);
    const int64_t images =
        int64_t(100) * 60 * 4 + int64_t(doc.reducedImage.width) * doc.reducedImage.height * 4;
    const int64_t base = doc.GetMemoryUsage();
    const int64_t layerBase = doc.GetActiveLayer()->GetMemoryUsage();
    // Grids without tiles add nothing, so a new document costs its two navigator pictures, at 4
    // bytes a pixel, and its layer.
    EXPECT_EQ(base, images + layerBase);

    doc.GetActiveLayer()->tiles32.SetPixel(0, 0, 0xff000000u);  // one layer tile
    doc.workMaskA.SetPixel(0, 0, 1);                            // one 8-bit working tile
    doc.ActiveCopy1().SetPixel(0, 0, 1);                          // one 1-bit working tile
    doc.GetActiveSelect()->mask.SetPixel(0, 0, 1);              // one selection tile
    // A tile has 128 * 128 = 16384 pixels: 65536 bytes at 32 bits, 16384 at 8 bits and 2048 at 1
    // bit. The selection mask counts as 8-bit.
    EXPECT_EQ(doc.GetMemoryUsage(), base + 65536 + 16384 + 2048 + 16384);
}

}  // namespace
}  // namespace tavu
