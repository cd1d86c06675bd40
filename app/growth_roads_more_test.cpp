// More roads of the table of growth commands (app/growth_road_fixture.h runs the rows): the Select
// menu's commands on the mask (grow, shrink, feather, the colour range, moving it), a texture
// painted, a screen laid over a layer, a picture object copied as a picture, a new document from
// the clipboard, undo of a changed selection, and the page printed into a PDF file. Pages are small,
// as in the other rows.

#include "app/growth_road_fixture.h"
#include "commands/selection_dialogs.h"
#include "document/manga_engine.h"
#include "formats/images/form_print_out.h"
#include "filters/texture_fill.h"
#include "panels/layers/form_layer.h"
#include "panels/layers/form_layer_halftone.h"
#include "panels/layers/form_object.h"
#include "platform/forms_button.h"
#include "platform/forms_check_box.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_up_down.h"
#include "platform/printer.h"

namespace tavu {
namespace {
// Apart from the names of the other rows' files, with which this one may be compiled as one.
namespace more_rows {

using namespace platform;
using TPaint = GrowthRoad::TPaint;

constexpr int kWidth = 1000, kHeight = 1400;

// A page of a few painted layers of the kind, the last of them active.
TGrowthRoad::TStep Layers(uint8_t kind, TPaint paint, int layers = 2) {
    return [=](GrowthRoad& t) {
        t.Page(kWidth, kHeight);
        for (int i = 0; i < layers; ++i) t.AddLayer(kind, paint);
    };
}

// A rectangle of the page selected, dragged as the rectangle tool drags it.
void SelectRect(GrowthRoad& t, int x, int y, int w, int h) {
    t.Active()->event.CmdSelectRect(nullptr, x, y, w, h, kWidth, kHeight, 0);
}

// The same page, the middle of it selected.
TGrowthRoad::TStep MiddleSelected(uint8_t kind, TPaint paint) {
    return [=](GrowthRoad& t) {
        Layers(kind, paint)(t);
        SelectRect(t, 200, 300, 600, 800);
    };
}

// The same page selected whole.
TGrowthRoad::TStep AllSelected(uint8_t kind, TPaint paint) {
    return [=](GrowthRoad& t) {
        Layers(kind, paint)(t);
        t.SelectAll();
    };
}

TGrowthRoad::TStep Main(const char* item) {
    return [item](GrowthRoad& t) { t.Menu(item); };
}

// An item of the main menu answered in its dialog: `set` moves the controls, then OK.
template <class Form>
TGrowthRoad::TStep ThroughDialog(const char* item, Form& (*form)(), std::function<void(Form&)> set) {
    return [=](GrowthRoad& t) {
        test::RunSoon([=] {
            test::Pump();
            set(form());
            form().BitBtnOk->Click();
        });
        t.Menu(item);
    };
}

// The Select menu's amount dialog answered with `pixels`.
TGrowthRoad::TStep ByPixels(const char* item, int pixels) {
    return ThroughDialog<TFormSelectExtend>(item, &SelectExtendForm,
                                            [pixels](TFormSelectExtend& f) { f.UpDownPixel->SetPosition(pixels); });
}

// A vector layer, active, above a flat 32-bit layer.
void VectorLayerPage(GrowthRoad& t) {
    Layers(CMangaLayer::kKind32, TPaint::kFlat, 1)(t);
    t.AddLayer(CMangaLayer::kKindVector, TPaint::kEmpty);
}

// A vector layer holding a photograph of the page's size as a picture object, current and
// selected, the clipboard empty again.
void PictureObjectPage(GrowthRoad& t) {
    VectorLayerPage(t);
    t.PastePictureObject(kWidth, kHeight);
}

// A 256 x 256 pattern of noise, as the brush window's texture page offers its first level.
const CImageTile32& Pattern() {
    static CImageTile32 pattern;
    if (pattern.width == 0) {
        pattern.Resize(256, 256);
        GrowthRoad::PaintTiles(&pattern, TPaint::kNoise, 17);
    }
    return pattern;
}

// The screen dialog of the layer window on the active layer: a screen of 60 lines laid over it.
void LayScreen(GrowthRoad& t) {
    test::RunSoon([] {
        test::Pump();
        TFormLayerHalftone& form = LayerHalftoneForm();
        form.CheckBoxHalftone->SetChecked(true);
        form.ComboBoxHalftoneLine->SetText("60");
        form.BitBtnOk->Click();
    });
    FormLayer->ShowHalftoneDialog(t.Document()->GetActiveLayerIndex());
}

// The page printed through File > Print into a PDF file of A4 paper at the printer's resolution: at
// the page's own it prints the page's pixels band by band, at another it scales each pixel to the
// printer's from a flattened copy of the page.
TGrowthRoad::TStep PrintedAt(int dpi) {
    return [dpi](GrowthRoad& t) {
        static std::unique_ptr<Printer> printer;
        printer = CreatePdfPrinter(ShellFolder() + GrowthRoad::kPrintedFile, dpi, 210, 297, 5);
        SetPrinterForTesting(printer.get());
        test::RunSoon([] {
            test::Pump();
            PrintOutForm().BitBtnOk->Click();
        });
        t.Menu("FilePrintItem");
        SetPrinterForTesting(nullptr);
    };
}

// Two layers of noise at 600 dpi, nothing printed yet. The page is large beside the 32 MB of
// address space Qt's PDF output takes for a moment as the job ends, untouched, whose shadow the
// sanitizer's build counts as if it stood at the print's peak.
void NoisePageAt600Dpi(GrowthRoad& t) {
    std::remove((ShellFolder() + GrowthRoad::kPrintedFile).c_str());
    t.Page(2 * kWidth, 2 * kHeight);
    for (int i = 0; i < 2; ++i) t.AddLayer(CMangaLayer::kKind32, TPaint::kNoise);
    t.Document()->SetDpi(600);
}

const TGrowthRoad kRows[] = {
    // The selection's mask grown, shrunk and feathered through the Select menu's amount dialog.
    TGrowthRoad("GrowTheSelection", MiddleSelected(CMangaLayer::kKind32, TPaint::kNoise),
                ByPixels("SelectExtendItem", 40)),
    TGrowthRoad("ShrinkTheWholeSelection", AllSelected(CMangaLayer::kKind32, TPaint::kNoise),
                ByPixels("SelectShrinkItem", 40)),
    TGrowthRoad("FeatherTheSelection", MiddleSelected(CMangaLayer::kKind32, TPaint::kNoise),
                ByPixels("SelectGaussItem", 20)),
    // The selection moved by the selection tool's drag.
    TGrowthRoad("MoveTheSelection", MiddleSelected(CMangaLayer::kKind32, TPaint::kNoise),
                [](GrowthRoad& t) { t.Active()->event.CmdSelectMove(nullptr, 150, 70); }),
    // The colour range picked (the pick, composing the page into a cache of it, is weighed too, but
    // leaves nothing a row sees changed but the range) becomes the selection.
    TGrowthRoad(
        "SelectTheColourRange",
        [](GrowthRoad& t) {
            Layers(CMangaLayer::kKind32, TPaint::kFlat)(t);
            t.Active()->event.PickColorRange(nullptr, 5, 5, nullptr);
        },
        [](GrowthRoad& t) { t.Active()->event.CmdSelectRange(nullptr); }),
    // A texture of the brush window laid over an empty layer selected whole.
    TGrowthRoad("FillATexture", AllSelected(CMangaLayer::kKind32, TPaint::kEmpty),
                [](GrowthRoad& t) {
                    TTextureFillParam p;
                    t.Active()->event.CmdFillTexture(nullptr, &Pattern(), nullptr, nullptr, p);
                }),
    // A screen laid over an 8-bit layer: its dots over every tile.
    TGrowthRoad("LayAScreenOverALayer", Layers(CMangaLayer::kKind8, TPaint::kNoise), LayScreen),

    // A picture object put on the clipboard as a picture.
    TGrowthRoad("CopyAPictureObjectAsAPicture", PictureObjectPage,
                [](GrowthRoad& t) { t.ObjectMenu("ObjectConvertImageItem"); }),
    // A vector-layer file holding a photograph of the page's size, exported from the page and
    // imported into a new vector layer above: the picture is decoded from the file's bytes.
    TGrowthRoad(
        "ImportAVectorLayerFile",
        [](GrowthRoad& t) {
            PictureObjectPage(t);
            EXPECT_TRUE(ExportActiveVectorLayer(ShellFolder() + "page.rvl"));
            t.AddLayer(CMangaLayer::kKindVector, TPaint::kEmpty);
        },
        [](GrowthRoad&) { FormObject->ImportVectorLayer(ShellFolder() + "page.rvl"); }),
    // Another program's photograph made a new document.
    TGrowthRoad(
        "NewDocumentFromTheClipboard",
        [](GrowthRoad& t) {
            t.PutPicture(kWidth, kHeight);
            Layers(CMangaLayer::kKind32, TPaint::kFlat)(t);
        },
        Main("FileNewClipItem"))
        .Answering({3}),

    // Printed at another resolution than the page's: the page flattened whole first. (Printed at its
    // own, it holds a band of the page and its picture, heap memory that the sanitizer's build takes
    // again from what it freed before, so that a group does not see it.)
    TGrowthRoad("PrintAtAnotherResolution", NoisePageAt600Dpi, PrintedAt(300)),

    // Undo of a shrunk selection, which brings the whole mask back.
    TGrowthRoad(
        "UndoASelectionShrunk",
        [](GrowthRoad& t) {
            AllSelected(CMangaLayer::kKind32, TPaint::kNoise)(t);
            ByPixels("SelectShrinkItem", 40)(t);
        },
        Main("EditUndoItem")),
};

INSTANTIATE_TEST_SUITE_P(MoreRoads, GrowthRoad, testing::ValuesIn(kRows), GrowthRoadName);

}  // namespace more_rows
}  // namespace
}  // namespace tavu
