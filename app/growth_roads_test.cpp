// The editing commands that make a document hold more, each weighed before it changes anything
// (app/growth_road_fixture.h runs the rows). Pages are small, so that each row runs in a second or
// two; what a row's command holds grows with the page as it does on a large one.
#include "app/growth_road_fixture.h"

#include <vector>

#include "commands/canvas_dialogs.h"
#include "platform/dib_header.h"
#include "platform/forms_button.h"
#include "platform/forms_edit.h"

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

// A 32-bit bitmap of w x h, as another program leaves a photograph on the clipboard.
void PutPicture(GrowthRoad& t, int32_t w, int32_t h) {
    DibInfoHeader header;
    header.width = w;
    header.height = h;
    header.bitCount = 32;
    header.sizeImage = uint32_t(int64_t(w) * h * 4);
    std::vector<uint8_t> block(platform::kDibInfoHeaderSize + size_t(header.sizeImage));
    platform::WriteDibInfoHeader(header, block.data());
    // A photograph: every pixel its own, opaque.
    uint32_t seed = 7;
    for (size_t i = platform::kDibInfoHeaderSize; i < block.size(); ++i)
        block[i] = (i & 3) == 3 ? 0xFF : uint8_t((seed = seed * 22695477u + 1u) >> 24);
    t.Clipboard().formats[platform::kClipboardDib] = std::move(block);
}

// A page of a few painted layers, the last of them active and selected whole.
void SelectedPageOf(GrowthRoad& t, uint8_t kind, TPaint paint, int layers = 3) {
    PageOf(t, kind, paint, layers);
    t.SelectAll();
}

// Answers a dialog of the canvas commands with a width typed into it, as the user types it.
void TypeWidthAndOk(TEdit* width, TBitBtn* ok, int pixels) {
    test::RunSoon([width, ok, pixels] {
        width->SetText(std::to_string(pixels));
        test::KeyUp(width, '0');
        ok->Click();
    });
}

const TGrowthRoad kRows[] = {
    // Layers made or copied.
    TGrowthRoad(
        "DuplicateLayer", [](GrowthRoad& t) { PageOf(t, CMangaLayer::kKind32, TPaint::kNoise); },
        [](GrowthRoad& t) { t.LayerMenu("LayerCopyItem"); }),
    // A vector layer holding a picture of the page's size drawn into a new 32-bit layer.
    TGrowthRoad(
        "RasterizeAVectorLayer",
        [](GrowthRoad& t) {
            PageOf(t, CMangaLayer::kKind32, TPaint::kFlat, 1);
            t.AddLayer(CMangaLayer::kKindVector, TPaint::kEmpty);
            PutPicture(t, kWidth, kHeight);
            PushScriptedMessageBoxAnswer(3);
            t.Menu("EditPasteItem");
            ClearScriptedMessageBoxAnswers();
        },
        [](GrowthRoad& t) { t.LayerMenu("LayerRasterItem"); }),
    // A layer that does not pack is packed into the history as it is deleted.
    TGrowthRoad(
        "DeleteALayer", [](GrowthRoad& t) { PageOf(t, CMangaLayer::kKind32, TPaint::kNoise); },
        [](GrowthRoad& t) { t.LayerMenu("LayerDeleteItem"); }),

    // Conversions: a page of filled 8-bit layers, one of them made 32-bit, takes four times as much
    // for that layer.
    TGrowthRoad(
        "ConvertTo32Bits", [](GrowthRoad& t) { PageOf(t, CMangaLayer::kKind8, TPaint::kFlat, 4); },
        [](GrowthRoad& t) { t.LayerMenu("Convert32bppItem"); })
        .Answering({1}),
    TGrowthRoad(
        "ConvertTo8Bits", [](GrowthRoad& t) { PageOf(t, CMangaLayer::kKind1, TPaint::kNoise); },
        [](GrowthRoad& t) { t.LayerMenu("Convert8bppItem"); })
        .Answering({1}),
    TGrowthRoad(
        "ConvertTo1Bit", [](GrowthRoad& t) { PageOf(t, CMangaLayer::kKind32, TPaint::kNoise); },
        [](GrowthRoad& t) { t.LayerMenu("Convert1bppItem"); })
        .Answering({1}),
    // Made opaque, an empty layer takes every tile.
    TGrowthRoad(
        "MakeAnEmptyLayerOpaque", [](GrowthRoad& t) { PageOf(t, CMangaLayer::kKind32, TPaint::kEmpty); },
        [](GrowthRoad& t) { t.LayerMenu("ConvertAlphaItem"); })
        .Answering({1}),

    // Paste.
    TGrowthRoad(
        "PasteAsANewLayer",
        [](GrowthRoad& t) {
            PageOf(t, CMangaLayer::kKind8, TPaint::kFlat);
            PutPicture(t, kWidth, kHeight);
        },
        [](GrowthRoad& t) { t.Menu("EditPasteItem"); })
        .Answering({3}),
    // A picture pasted into a vector layer becomes a picture object of its own. It is larger than
    // the page, so that the room the last 32-bit layer's copy left (the vector layer became active)
    // holds only part of it.
    TGrowthRoad(
        "PasteIntoAVectorLayer",
        [](GrowthRoad& t) {
            PageOf(t, CMangaLayer::kKind32, TPaint::kFlat, 2);
            t.AddLayer(CMangaLayer::kKindVector, TPaint::kEmpty);
            PutPicture(t, 2 * kWidth, 2 * kHeight);
        },
        [](GrowthRoad& t) { t.Menu("EditPasteItem"); })
        .Answering({3}),

    // The clipboard.
    // Ctrl+A, Ctrl+C on a page of flat layers costs the bitmap it puts on the clipboard and the
    // clipboard's own copy of it, and a band of tiles it is drawn in: not a copy of the layer, nor
    // copies of the bitmap on its way.
    TGrowthRoad(
        "CopyASelectedLayer",
        [](GrowthRoad& t) { SelectedPageOf(t, CMangaLayer::kKind32, TPaint::kFlat, 6); },
        [](GrowthRoad& t) { t.Menu("EditCopyItem"); })
        .HoldingAtMost([](GrowthRoad&) {
            return 2 * (kDibInfoHeaderSize + int64_t(kWidth) * kHeight * 4) + 2 * GrowthRoad::kMB;
        }),
    TGrowthRoad(
        "CopyTheCombinedPage", [](GrowthRoad& t) { SelectedPageOf(t, CMangaLayer::kKind32, TPaint::kNoise); },
        [](GrowthRoad& t) { t.Menu("EditCopyCombinedItem"); }),
    TGrowthRoad(
        "CutASelectedLayer", [](GrowthRoad& t) { SelectedPageOf(t, CMangaLayer::kKind8, TPaint::kNoise); },
        [](GrowthRoad& t) { t.Menu("EditCutItem"); }),

    // Merging.
    TGrowthRoad(
        "MergeDown", [](GrowthRoad& t) { PageOf(t, CMangaLayer::kKind32, TPaint::kNoise); },
        [](GrowthRoad& t) { t.LayerMenu("EditCombineItem"); }),
    TGrowthRoad(
        "CombineAllLayers", [](GrowthRoad& t) { PageOf(t, CMangaLayer::kKind32, TPaint::kNoise); },
        [](GrowthRoad& t) {
            test::RunSoon([] { RasterizeOptionForm().BitBtnOk->Click(); });
            t.Menu("EditLayerCombineItem");
        }),

    // The canvas: a page that does not pack, with a history, made a little larger by resampling,
    // given more canvas, turned and flipped.
    TGrowthRoad(
        "ResampleAPageThatDoesNotPack",
        [](GrowthRoad& t) { PageOf(t, CMangaLayer::kKind32, TPaint::kNoise); },
        [](GrowthRoad& t) {
            TypeWidthAndOk(ResampleForm().EditWidth, ResampleForm().BitBtnOk, kWidth + kWidth / 100);
            t.Menu("EditResampleItem");
        })
        .Answering({1}),
    TGrowthRoad(
        "EnlargeTheCanvas", [](GrowthRoad& t) { PageOf(t, CMangaLayer::kKind32, TPaint::kNoise); },
        [](GrowthRoad& t) {
            TypeWidthAndOk(Resize2Form().EditWidth, Resize2Form().BitBtnOk, kWidth + 300);
            t.Menu("EditResizeItem");
        })
        .Answering({1}),
    TGrowthRoad(
        "TurnTheCanvas", [](GrowthRoad& t) { PageOf(t, CMangaLayer::kKind32, TPaint::kNoise); },
        [](GrowthRoad& t) { t.Menu("EditRotateRightItem"); }),
    TGrowthRoad(
        "FlipTheCanvas", [](GrowthRoad& t) { PageOf(t, CMangaLayer::kKind32, TPaint::kNoise); },
        [](GrowthRoad& t) { t.Menu("EditRotateMirrorItem"); }),
    TGrowthRoad(
        "TrimToTheSelection", [](GrowthRoad& t) { SelectedPageOf(t, CMangaLayer::kKind32, TPaint::kNoise); },
        [](GrowthRoad& t) { t.Menu("EditSelectCutItem"); }),

    // One layer's geometry.
    TGrowthRoad(
        "TurnALayer", [](GrowthRoad& t) { PageOf(t, CMangaLayer::kKind32, TPaint::kNoise); },
        [](GrowthRoad& t) { t.LayerMenu("EditRotateRightItem"); }),
    TGrowthRoad(
        "TurnALayerByAnAngle", [](GrowthRoad& t) { PageOf(t, CMangaLayer::kKind32, TPaint::kNoise); },
        [](GrowthRoad& t) {
            test::RunSoon([] {
                RotForm().EditDeg->SetText("30");
                test::KeyUp(RotForm().EditDeg, '0');
                RotForm().BitBtn1->Click();
            });
            t.LayerMenu("EditRotateRadItem");
        }),
    TGrowthRoad(
        "MirrorALayer", [](GrowthRoad& t) { PageOf(t, CMangaLayer::kKind32, TPaint::kNoise); },
        [](GrowthRoad& t) { t.LayerMenu("EditRotateMirrorItem"); }),
    TGrowthRoad(
        "EnlargeALayer", [](GrowthRoad& t) { PageOf(t, CMangaLayer::kKind32, TPaint::kNoise); },
        [](GrowthRoad& t) {
            TypeWidthAndOk(ResampleForm().EditWidth, ResampleForm().BitBtnOk, kWidth + kWidth / 4);
            t.LayerMenu("EditZoomItem");
        })
        .Answering({1}),

    // Painting a whole empty layer at once.
    TGrowthRoad(
        "FillAnEmptyLayer", [](GrowthRoad& t) { SelectedPageOf(t, CMangaLayer::kKind32, TPaint::kEmpty); },
        [](GrowthRoad& t) { t.Menu("EditFillItem"); }),

    // Undo and redo that bring pixels back.
    TGrowthRoad(
        "UndoADeletedLayer",
        [](GrowthRoad& t) {
            PageOf(t, CMangaLayer::kKind32, TPaint::kNoise);
            t.LayerMenu("LayerDeleteItem");
        },
        [](GrowthRoad& t) { t.Menu("EditUndoItem"); }),
    TGrowthRoad(
        "UndoASmallerCanvas",
        [](GrowthRoad& t) {
            PageOf(t, CMangaLayer::kKind32, TPaint::kNoise);
            TypeWidthAndOk(Resize2Form().EditWidth, Resize2Form().BitBtnOk, kWidth / 2);
            t.Menu("EditResizeItem");
        },
        [](GrowthRoad& t) { t.Menu("EditUndoItem"); }),
    TGrowthRoad(
        "RedoAnAddedLayer",
        [](GrowthRoad& t) {
            PageOf(t, CMangaLayer::kKind32, TPaint::kNoise);
            t.Menu("EditUndoItem");
        },
        [](GrowthRoad& t) { t.Menu("EditRedoItem"); }),
};

INSTANTIATE_TEST_SUITE_P(Commands, GrowthRoad, testing::ValuesIn(kRows), GrowthRoadName);

}  // namespace

TEST_P(GrowthRoad, IsWeighedBeforeItGrows) {
    RunRow(GetParam());
}

}  // namespace tavu
