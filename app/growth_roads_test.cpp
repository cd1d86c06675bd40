// The editing commands that make a document hold more, each weighed before it changes anything
// (app/growth_road_fixture.h runs the rows). Pages are small, so that each row runs in a second or
// two; what a row's command holds grows with the page as it does on a large one.
#include "app/growth_road_fixture.h"

#include <vector>

#include "commands/canvas_dialogs.h"
#include "formats/images/png_file.h"
#include "panels/layers/form_object.h"
#include "platform/forms_button.h"
#include "platform/services_file_dialog.h"

namespace tavu {
namespace {

using namespace platform;
using TPaint = GrowthRoad::TPaint;

constexpr int kWidth = 1000, kHeight = 1400;

// A page of a few painted layers, the last of them active.
void PageOf(GrowthRoad& t, uint8_t kind, TPaint paint, int layers = 3) {
    t.Page(kWidth, kHeight);
    for (int i = 0; i < layers; ++i) t.AddLayer(kind, paint);
}

// A page of a few painted layers selected whole.
TGrowthRoad::TStep Selected(uint8_t kind, TPaint paint, int layers = 3) {
    return [=](GrowthRoad& t) {
        PageOf(t, kind, paint, layers);
        t.SelectAll();
    };
}

// A vector layer, active, above a page of flat 32-bit layers.
void VectorLayerPage(GrowthRoad& t, int flatLayers = 1) {
    PageOf(t, CMangaLayer::kKind32, TPaint::kFlat, flatLayers);
    t.AddLayer(CMangaLayer::kKindVector, TPaint::kEmpty);
}

// A vector layer above a flat page holding a photograph of the page's size as a picture object,
// current and selected, the clipboard empty again.
void PictureObjectPage(GrowthRoad& t) {
    VectorLayerPage(t);
    t.PastePictureObject(kWidth, kHeight);
}

// A photograph of w x h as a PNG file in the settings folder; its path.
std::string PhotographFile(int32_t w, int32_t h) {
    CImageTile32 picture;
    picture.Resize(w, h);
    GrowthRoad::PaintTiles(&picture, TPaint::kNoise, 11);
    const std::string path = ShellFolder() + "photograph.png";
    EXPECT_TRUE(SavePngTiles32(path, picture, nullptr));
    return path;
}

// Steps of the rows: a page of a few painted layers; the page most rows work on, three 32-bit layers
// that do not pack; an item of the main menu or of the layer window's menus; an item that asks for
// the rasterize options, answered with OK.
TGrowthRoad::TStep Layers(uint8_t kind, TPaint paint, int layers = 3) {
    return [=](GrowthRoad& t) { PageOf(t, kind, paint, layers); };
}
void NoisePage(GrowthRoad& t) {
    PageOf(t, CMangaLayer::kKind32, TPaint::kNoise);
}
// Three 8-bit layers that do not pack, the active one under a halftone screen.
void Screened(GrowthRoad& t) {
    PageOf(t, CMangaLayer::kKind8, TPaint::kNoise);
    CMangaLayer* layer = t.Document()->GetActiveLayer();
    layer->SetHalftone(1, layer->prop.halftoneLine, true);
    layer->UpdateHalftoneTiles();
}
TGrowthRoad::TStep Main(const char* item) {
    return [item](GrowthRoad& t) { t.Menu(item); };
}
TGrowthRoad::TStep InLayerWindow(const char* item) {
    return [item](GrowthRoad& t) { t.LayerMenu(item); };
}

const TGrowthRoad kRows[] = {
    // Layers made or copied. A new layer holds no tile until it is painted. (A new vector layer has
    // no row: its drawing at the window's view is a heap block that the heap serves from what it
    // kept or asks anew, from run to run, so that its peak is nothing or 1.4 MB.)
    TGrowthRoad("AddALayer", NoisePage, InLayerWindow("LayerAdd32Item")),
    // File > New beside a page: an A4 page at 600 dpi on white, its layer empty, with its window.
    TGrowthRoad("MakeANewPage", NoisePage, [](GrowthRoad& t) { t.Page(4961, 7016); }),
    // The same in the window of a large screen: the view's pictures are the window's size.
    TGrowthRoad("MakeANewPageInALargeWindow",
                [](GrowthRoad& t) {
                    NoisePage(t);
                    t.NewWindowsOf(1900, 1300);
                },
                [](GrowthRoad& t) { t.Page(4961, 7016); }),
    TGrowthRoad("DuplicateLayer", NoisePage, InLayerWindow("LayerCopyItem")),
    // A layer that does not pack is packed into the history as it is deleted.
    TGrowthRoad("DeleteALayer", NoisePage, InLayerWindow("LayerDeleteItem")),

    // Conversions: a page of filled 8-bit layers, one of them made 32-bit, takes four times as much
    // for that layer.
    TGrowthRoad("ConvertTo32Bits", Layers(CMangaLayer::kKind8, TPaint::kFlat, 4),
                InLayerWindow("Convert32bppItem"))
        .Answering({1}),
    TGrowthRoad("ConvertTo8Bits", Layers(CMangaLayer::kKind1, TPaint::kNoise),
                InLayerWindow("Convert8bppItem"))
        .Answering({1}),
    // A 32-bit layer made 8-bit, painted as a photograph or flat in one colour.
    TGrowthRoad("ConvertA32BitLayerTo8Bits", NoisePage, InLayerWindow("Convert8bppItem")).Answering({1}),
    TGrowthRoad("ConvertAFlat32BitLayerTo8Bits", Layers(CMangaLayer::kKind32, TPaint::kFlat, 7),
                InLayerWindow("Convert8bppItem"))
        .Answering({1}),
    TGrowthRoad("ConvertTo1Bit", NoisePage, InLayerWindow("Convert1bppItem")).Answering({1}),
    // An 8-bit layer under a screen: made 1-bit through the screen, or the screen fixed in its pixels.
    TGrowthRoad("ConvertAScreenTo1Bit", Screened, InLayerWindow("Convert1bppItem")).Answering({1}),
    TGrowthRoad("FixTheHalftone", Screened, InLayerWindow("ConvertHalftoneItem")).Answering({1}),
    // Made opaque or made lines, an empty layer takes every tile.
    TGrowthRoad("MakeAnEmptyLayerLines", Layers(CMangaLayer::kKind32, TPaint::kEmpty),
                InLayerWindow("ConvertBrightItem"))
        .Answering({1}),
    TGrowthRoad("MakeAnEmptyLayerOpaque", Layers(CMangaLayer::kKind32, TPaint::kEmpty),
                InLayerWindow("ConvertAlphaItem"))
        .Answering({1}),

    // Objects of a vector layer: a picture read from a file, a picture object duplicated.
    TGrowthRoad(
        "AddAPictureObjectFromAFile", [](GrowthRoad& t) { VectorLayerPage(t); },
        [](GrowthRoad& t) {
            TScriptedFileAnswer answer;
            answer.ok = true;
            answer.files = {PhotographFile(kWidth, kHeight)};
            PushScriptedFileAnswer(answer);
            t.ObjectMenu("ObjectAddImageItem");
        }),
    TGrowthRoad("DuplicateAPictureObject", PictureObjectPage,
                [](GrowthRoad& t) { t.ObjectMenu("ObjectCopyItem"); }),

    // The selection made whole: by the menu, by the magic wand on an empty page, by a rectangle
    // dragged over the page.
    TGrowthRoad("SelectAll", NoisePage, [](GrowthRoad& t) { t.SelectAll(); }),
    TGrowthRoad("SelectWithTheMagicWand", Layers(CMangaLayer::kKind32, TPaint::kEmpty),
                [](GrowthRoad& t) { t.Active()->event.CmdSelectAuto(nullptr, 5, 5, 0, 0, nullptr); }),
    TGrowthRoad("SelectARectangle", NoisePage,
                [](GrowthRoad& t) {
                    t.Active()->event.CmdSelectRect(nullptr, 0, 0, kWidth, kHeight, kWidth, kHeight, 0);
                }),

    // Merging.
    TGrowthRoad("MergeDown", NoisePage, InLayerWindow("EditCombineItem")),
    TGrowthRoad("CombineAllLayers", NoisePage, Rasterizing("EditLayerCombineItem")),
    // Flat layers pack to almost nothing in the history: the picture the layers are flattened into
    // is the most the combining holds.
    TGrowthRoad("CombineAllFlatLayers", Layers(CMangaLayer::kKind32, TPaint::kFlat, 7),
                Rasterizing("EditLayerCombineItem")),

    // Painting a whole empty layer at once.
    TGrowthRoad("FillAnEmptyLayer", Selected(CMangaLayer::kKind32, TPaint::kEmpty), Main("EditFillItem")),

    // The draft layers deleted: the whole page is kept by the step.
    TGrowthRoad(
        "DeleteTheDraftLayers",
        [](GrowthRoad& t) {
            NoisePage(t);
            t.Document()->GetActiveLayer()->prop.draft = true;
        },
        Main("EditDraftDeleteItem")),

    // Undo and redo that bring pixels back.
    TGrowthRoad(
        "UndoADeletedLayer",
        [](GrowthRoad& t) {
            NoisePage(t);
            t.LayerMenu("LayerDeleteItem");
        },
        Main("EditUndoItem")),
    TGrowthRoad(
        "RedoAnAddedLayer",
        [](GrowthRoad& t) {
            NoisePage(t);
            t.Menu("EditUndoItem");
        },
        Main("EditRedoItem")),
};

INSTANTIATE_TEST_SUITE_P(Commands, GrowthRoad, testing::ValuesIn(kRows), GrowthRoadName);

}  // namespace

TEST_P(GrowthRoad, IsWeighedBeforeItGrows) {
    RunRow(GetParam());
}

}  // namespace tavu
