// The filters and effects of the Filter menu, texts and vector layers drawn into rasters, and the
// document functions of scripts, each weighed before it changes anything (app/growth_road_fixture.h
// runs the rows), and the previews of the filter dialogs, which are weighed as the dialog opens.
// Pages are small, as in the other rows.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "app/growth_road_fixture.h"
#include "app/main_form.h"
#include "document/document_test_state.h"
#include "document/manga_engine.h"
#include "document_objects/form_object_text.h"
#include "filter_dialogs/form_filter_balance.h"
#include "filter_dialogs/form_filter_channel.h"
#include "filter_dialogs/form_filter_concent.h"
#include "filter_dialogs/form_filter_gauss.h"
#include "filter_dialogs/form_filter_hsv.h"
#include "filter_dialogs/form_filter_level.h"
#include "filter_dialogs/form_filter_mosaic.h"
#include "filter_dialogs/form_filter_motion.h"
#include "filter_dialogs/form_filter_noise.h"
#include "filter_dialogs/form_filter_poster.h"
#include "filter_dialogs/form_filter_radial.h"
#include "filter_dialogs/form_filter_reduction.h"
#include "filter_dialogs/form_filter_ryusen.h"
#include "filter_dialogs/form_filter_tonecurve.h"
#include "filter_dialogs/form_filter_uni.h"
#include "panels/layers/form_object.h"
#include "platform/app_application.h"
#include "platform/forms_button.h"
#include "platform/forms_check_box.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_memo.h"
#include "platform/forms_track_bar.h"
#include "platform/forms_up_down.h"

namespace tavu {
namespace {
// Apart from the names of the other rows' file, with which this one may be compiled as one.
namespace effect_rows {

using namespace platform;
using TPaint = GrowthRoad::TPaint;

constexpr int kWidth = 1000, kHeight = 1400;

// A page of two layers of the kind, painted, the last of them active; `scale` times as wide and high
// where the command's own cost on the small page would be lost in the noise of the process.
void PageOf(GrowthRoad& t, uint8_t kind, TPaint paint, int scale = 1) {
    t.Page(scale * kWidth, scale * kHeight);
    for (int i = 0; i < 2; ++i) t.AddLayer(kind, paint);
}

// The filter of the menu item through its dialog: `set` moves its controls as the user does,
// then OK is pressed.
TGrowthRoad::TStep ThroughDialog(const char* item, std::function<TBitBtn*()> ok,
                                std::function<void()> set = nullptr) {
    return [item, ok, set](GrowthRoad& t) {
        test::RunSoon([ok, set] {
            test::Pump();
            if (set) set();
            ok()->Click();
        });
        t.Menu(item);
    };
}

TMainForm* Main() { return dynamic_cast<TMainForm*>(Application().MainForm()); }

// A selection of the page's left half, dragged as the rectangle tool drags it.
void SelectLeftHalf(GrowthRoad& t) {
    const int w = t.Document()->width, h = t.Document()->height;
    t.Active()->event.CmdSelectRect(nullptr, 0, 0, w / 2, h, w, h, 0);
}

// A vector layer, active, above an empty 32-bit layer on a page of w x h.
CMangaLayer* VectorPage(GrowthRoad& t, int w, int h) {
    t.Page(w, h);
    t.AddLayer(CMangaLayer::kKind32, TPaint::kEmpty);
    return t.AddLayer(CMangaLayer::kKindVector, TPaint::kEmpty);
}

// A new object at the top of the vector layer.
CMangaVector& AddObject(GrowthRoad& t, CMangaLayer* layer) {
    CMangaVector* object = t.Document()->InsertObjectAt(layer, layer->objects.Count());
    EXPECT_TRUE(object);
    return *object;
}

// Large letters in two lines laid out as the object window adds a text, in pixels.
void AddText(const char* text, const char* pixels) {
    test::RunSoon([text, pixels] {
        FormObjectText->Memo->SetText(text);
        FormObjectText->ComboBoxUnit->SetItemIndex(1);
        FormObjectText->ComboBoxSize->SetText(pixels);
        FormObjectText->BitBtnOk->Click();
    });
    test::OpenMenu(FormObject->ObjectItem);
    test::ChooseMenuItem(FormObject->ObjectAddNameItem);
}

// The active vector layer drawn into a new 32-bit layer.
void Rasterize(GrowthRoad& t) { t.LayerMenu("LayerRasterItem"); }

// Runs the script text from a file of the settings folder, as Script > Execute does.
TGrowthRoad::TStep Script(const char* name, const char* text) {
    return [name, text](GrowthRoad& t) {
        const std::string path = ShellFolder() + name + ".lua";
        std::ofstream(path) << text;
        Main()->CurrentScriptPath = path;
        t.Menu("ScriptExecuteItem");
    };
}

const TGrowthRoad kFilterRows[] = {
    // Blurs spread into the empty tiles of their rectangle and hold the rows or columns they work
    // on; under a selection the Gaussian blur works on a copy of the layer.
    TGrowthRoad("GaussianBlur", [](GrowthRoad& t) { PageOf(t, CMangaLayer::kKind32, TPaint::kNoise); },
                ThroughDialog("FilterBlurGaussItem", [] { return FormFilterGauss->BitBtnOk; },
                              [] { FormFilterGauss->TrackBarValue->SetPosition(40); })),
    TGrowthRoad("GaussianBlurInASelection",
                [](GrowthRoad& t) {
                    PageOf(t, CMangaLayer::kKind8, TPaint::kNoise);
                    t.SelectAll();
                },
                ThroughDialog("FilterBlurGaussItem", [] { return FormFilterGauss->BitBtnOk; })),
    TGrowthRoad("MotionBlur", [](GrowthRoad& t) { PageOf(t, CMangaLayer::kKind32, TPaint::kNoise); },
                ThroughDialog("FilterBlurMotionItem", [] { return FormFilterMotion->BitBtnOk; },
                              [] { FormFilterMotion->TrackBarStrength->SetPosition(100); })),
    TGrowthRoad("RadialBlur", [](GrowthRoad& t) { PageOf(t, CMangaLayer::kKind8, TPaint::kNoise, 2); },
                ThroughDialog("FilterBlurRadialItem", [] { return FormFilterRadial->BitBtnOk; })),
    // Cells of one pixel: a mean for every pixel of the page.
    TGrowthRoad("MosaicOfSinglePixels", [](GrowthRoad& t) { PageOf(t, CMangaLayer::kKind32, TPaint::kNoise); },
                ThroughDialog("FilterPixelMosaicItem", [] { return FormFilterMosaic->BitBtnOk; },
                              [] {
                                  FormFilterMosaic->UpDownX->SetPosition(1);
                                  FormFilterMosaic->UpDownY->SetPosition(1);
                              })),
    // Under a selection on a grey layer the motion blur keeps the selection's part of the layer.
    TGrowthRoad("MotionBlurInASelectionOnGrey",
                [](GrowthRoad& t) {
                    PageOf(t, CMangaLayer::kKind8, TPaint::kNoise, 2);
                    SelectLeftHalf(t);
                },
                ThroughDialog("FilterBlurMotionItem", [] { return FormFilterMotion->BitBtnOk; })),
    // Noise fills every tile of an empty grey layer, and of a screened one its halftone dots too.
    TGrowthRoad("NoiseOnAnEmptyLayer", [](GrowthRoad& t) { PageOf(t, CMangaLayer::kKind8, TPaint::kEmpty); },
                ThroughDialog("FilterPixelNoiseItem", [] { return FormFilterNoise->BitBtnOk; })),
    TGrowthRoad("NoiseOnAnEmptyScreenedLayer",
                [](GrowthRoad& t) {
                    PageOf(t, CMangaLayer::kKind8, TPaint::kEmpty);
                    CMangaLayer* layer = t.Document()->GetActiveLayer();
                    layer->SetHalftone(1, layer->prop.halftoneLine, true);
                    layer->UpdateHalftoneTiles();
                },
                ThroughDialog("FilterPixelNoiseItem", [] { return FormFilterNoise->BitBtnOk; })),
    TGrowthRoad("NoiseOnBits", [](GrowthRoad& t) { PageOf(t, CMangaLayer::kKind1, TPaint::kNoise, 4); },
                ThroughDialog("FilterPixelNoiseItem", [] { return FormFilterNoise->BitBtnOk; })),
    TGrowthRoad("NoiseInASelectionOnEmptyBits",
                [](GrowthRoad& t) {
                    PageOf(t, CMangaLayer::kKind1, TPaint::kEmpty, 4);
                    SelectLeftHalf(t);
                },
                ThroughDialog("FilterPixelNoiseItem", [] { return FormFilterNoise->BitBtnOk; })),
    // The colour filters change pixels where they are: their undo step of a page that does not pack.
    TGrowthRoad("Levels", [](GrowthRoad& t) { PageOf(t, CMangaLayer::kKind32, TPaint::kNoise); },
                ThroughDialog("FilterColorLevelItem", [] { return FormFilterLevel->BitBtnOk; })),
    TGrowthRoad("ToneCurve", [](GrowthRoad& t) { PageOf(t, CMangaLayer::kKind8, TPaint::kNoise, 2); },
                ThroughDialog("FilterColorTonecurveItem", [] { return FormFilterTonecurve->BitBtnOk; })),
    TGrowthRoad("Channels", [](GrowthRoad& t) { PageOf(t, CMangaLayer::kKind32, TPaint::kNoise); },
                ThroughDialog("FilterColorChannelItem", [] { return FormFilterChannel->BitBtnOk; })),
    TGrowthRoad("Posterise", [](GrowthRoad& t) { PageOf(t, CMangaLayer::kKind32, TPaint::kNoise); },
                ThroughDialog("FilterColorPosterItem", [] { return FormFilterPoster->BitBtnOk; })),
    TGrowthRoad("HueSaturationValue", [](GrowthRoad& t) { PageOf(t, CMangaLayer::kKind32, TPaint::kNoise); },
                ThroughDialog("FilterColorHSVItem", [] { return FormFilterHSV->BitBtnOk; })),
    TGrowthRoad("ColourBalance", [](GrowthRoad& t) { PageOf(t, CMangaLayer::kKind32, TPaint::kNoise); },
                ThroughDialog("FilterColorBalanceItem", [] { return FormFilterBalance->BitBtnOk; })),
    TGrowthRoad("Grey", [](GrowthRoad& t) { PageOf(t, CMangaLayer::kKind32, TPaint::kNoise); },
                [](GrowthRoad& t) { t.Menu("FilterColorMonoYItem"); }),
    // The median cut counts the colours in a histogram for each thread.
    TGrowthRoad("ColourReduction", [](GrowthRoad& t) { PageOf(t, CMangaLayer::kKind32, TPaint::kNoise); },
                ThroughDialog("FilterColorReductionItem", [] { return FormFilterReduction->BitBtnOk; })),
    // Patterns and line effects paint the whole page.
    TGrowthRoad("Cloud", [](GrowthRoad& t) { PageOf(t, CMangaLayer::kKind32, TPaint::kEmpty); },
                [](GrowthRoad& t) { t.Menu("FilterDrawCloudItem"); })
        .Answering({1}),
    TGrowthRoad("SandPattern", [](GrowthRoad& t) { PageOf(t, CMangaLayer::kKind32, TPaint::kEmpty); },
                [](GrowthRoad& t) { t.Menu("FilterDrawSandItem"); })
        .Answering({1}),
    TGrowthRoad("SandPatternInASelectionOnGrey",
                [](GrowthRoad& t) {
                    PageOf(t, CMangaLayer::kKind8, TPaint::kEmpty);
                    SelectLeftHalf(t);
                },
                [](GrowthRoad& t) { t.Menu("FilterDrawSandItem"); })
        .Answering({1}),
    // The line effects make the tiles their lines cross: round the focus of concentration lines
    // and the centre of a uni-flash the page stays empty.
    TGrowthRoad("ConcentrationLines", [](GrowthRoad& t) { PageOf(t, CMangaLayer::kKind32, TPaint::kEmpty); },
                ThroughDialog("FilterDrawConcentItem", [] { return FormFilterConcent->BitBtnOk; })),
    TGrowthRoad("ConcentrationLinesInASelectionOnBits",
                [](GrowthRoad& t) {
                    PageOf(t, CMangaLayer::kKind1, TPaint::kEmpty, 4);
                    SelectLeftHalf(t);
                },
                ThroughDialog("FilterDrawConcentItem", [] { return FormFilterConcent->BitBtnOk; })),
    TGrowthRoad("UniFlash", [](GrowthRoad& t) { PageOf(t, CMangaLayer::kKind8, TPaint::kEmpty); },
                ThroughDialog("FilterDrawUniItem", [] { return FormFilterUni->BitBtnOk; })),
    TGrowthRoad("UniFlashOnBits", [](GrowthRoad& t) { PageOf(t, CMangaLayer::kKind1, TPaint::kEmpty, 4); },
                ThroughDialog("FilterDrawUniItem", [] { return FormFilterUni->BitBtnOk; })),
    // Speed lines into a 1-bit layer through the halftone screen, on a larger page: the tiles of a
    // small one fit in the large block the preview's tiles already took.
    TGrowthRoad("SpeedLinesInHalftone",
                [](GrowthRoad& t) {
                    t.Page(4 * kWidth, 4 * kHeight);
                    t.AddLayer(CMangaLayer::kKind1, TPaint::kEmpty);
                },
                ThroughDialog("FilterDrawRyusenItem", [] { return FormFilterRyusen->BitBtnOk; },
                              [] {
                                  FormFilterRyusen->CheckBoxHalftone->SetChecked(true);
                                  FormFilterRyusen->TrackBarWidth->SetPosition(FormFilterRyusen->TrackBarWidth->Max());
                                  FormFilterRyusen->TrackBarDensity->SetPosition(
                                      FormFilterRyusen->TrackBarDensity->Max());
                              })),
};

INSTANTIATE_TEST_SUITE_P(Filters, GrowthRoad, testing::ValuesIn(kFilterRows), GrowthRoadName);

// Each script's first call that makes anything is the one weighed, unless the row names another.
const TGrowthRoad kScriptRows[] = {
    // A layer is weighed empty, as it is made; painting it is weighed as it is painted (the row's
    // third weighing). The script records the document first: refused, the run is taken back whole.
    TGrowthRoad("ScriptAddsALayer", [](GrowthRoad& t) { PageOf(t, CMangaLayer::kKind32, TPaint::kFlat); },
                Script("add_layer", "assert(svl_layer_add(32), 'no layer')\n")),
    TGrowthRoad("ScriptAddsALayerAndPaintsIt", [](GrowthRoad& t) { PageOf(t, CMangaLayer::kKind32, TPaint::kFlat); },
                Script("add_and_paint", "svl_undo_all()\n"
                                        "local layer = -1 - svl_layer_add(32)\n"
                                        "svl_img32_rect(layer, 0, 0, 1000, 1400, 10, 20, 30, 255)\n"))
        .MeasuringWeighing(2),
    // Refused on a large page, the run is taken back with the page's layers and its selection
    // still as they were recorded: nothing of their size is made again (decoding them killed the
    // program).
    TGrowthRoad("ScriptCopiesPartOfALargePhotographIntoANewLayer",
                [](GrowthRoad& t) {
                    PageOf(t, CMangaLayer::kKind32, TPaint::kNoise, 3);
                    t.SelectAll();
                },
                Script("copy_into_new_layer", "svl_undo_all()\n"
                                              "local photograph = -1 - svl_layer_active()\n"
                                              "local layer = -1 - svl_layer_add(32)\n"
                                              "svl_img32_blt(layer, 0, 0, photograph, 0, 0, 1000, 1400)\n"))
        .MeasuringWeighing(2),
    // Undone, a run that recorded the document keeps the layers it left as they were: they are
    // neither decoded nor made again, and only the document as the run left it is packed for redo.
    TGrowthRoad("UndoAScriptThatAddedALayer",
                [](GrowthRoad& t) {
                    PageOf(t, CMangaLayer::kKind32, TPaint::kFlat);
                    Script("add_and_paint", "svl_undo_all()\n"
                                            "local layer = -1 - svl_layer_add(32)\n"
                                            "svl_img32_rect(layer, 0, 0, 1000, 1400, 10, 20, 30, 255)\n")(t);
                },
                [](GrowthRoad& t) { t.Menu("EditUndoItem"); }),
    // A rectangle over the whole of an empty layer makes every tile of it.
    TGrowthRoad("ScriptPaintsAnEmptyLayer", [](GrowthRoad& t) { PageOf(t, CMangaLayer::kKind32, TPaint::kEmpty); },
                Script("paint_layer", "local layer = -1 - svl_layer_active()\n"
                                      "svl_img32_rect(layer, 0, 0, 1000, 1400, 10, 20, 30, 255)\n")),
    TGrowthRoad("ScriptBlursALayer", [](GrowthRoad& t) { PageOf(t, CMangaLayer::kKind32, TPaint::kNoise); },
                Script("blur_layer", "local layer = -1 - svl_layer_active()\n"
                                     "svl_img32_gaussblur(layer, layer, 12)\n")),
    // An offscreen image goes with the run: it is held beside the document for a while, made to be
    // painted whole. The layer's new name is what the run leaves. An image that cannot be had keeps
    // its old size, which the script looks at.
    TGrowthRoad("ScriptFillsAnOffscreenImage", [](GrowthRoad& t) { PageOf(t, CMangaLayer::kKind32, TPaint::kFlat); },
                Script("offscreen", "svl_img32_resize(3, 2000, 2000)\n"
                                    "assert(svl_img32_size(3) == 2000, 'no image')\n"
                                    "svl_img32_fill(3, 1, 2, 3, 255)\n"
                                    "svl_layer_setname(svl_layer_active(), 'filled')\n")),
    TGrowthRoad("ScriptRecordsTheDocument", [](GrowthRoad& t) { PageOf(t, CMangaLayer::kKind32, TPaint::kNoise); },
                Script("undo_all", "svl_undo_all()\n")),
    TGrowthRoad("ScriptMakesADocumentOfAnImage", [](GrowthRoad& t) { PageOf(t, CMangaLayer::kKind8, TPaint::kFlat); },
                Script("new_image", "local layer = -1 - svl_layer_active()\n"
                                    "svl_new_img8(layer)\n")),
};

INSTANTIATE_TEST_SUITE_P(Scripts, GrowthRoad, testing::ValuesIn(kScriptRows), GrowthRoadName);

// A text laid out into its raster as the object window adds it: large letters in many lines, whose
// raster and its reduced levels the document keeps with the object.
const TGrowthRoad kTextRows[] = {
    TGrowthRoad("AddALargeText", [](GrowthRoad& t) { VectorPage(t, kWidth, kHeight); },
                [](GrowthRoad&) { AddText("WWWW\r\nMMMM\r\nWWWW\r\nMMMM\r\n", "300"); }),
};

INSTANTIATE_TEST_SUITE_P(Texts, GrowthRoad, testing::ValuesIn(kTextRows), GrowthRoadName);

// A vector layer drawn into a new 32-bit layer makes the tiles its objects cover, not a page:
// large letters, shapes and frames, a picture of the page's size.
const TGrowthRoad kRasterRows[] = {
    TGrowthRoad("RasterizeALargeText",
                [](GrowthRoad& t) {
                    VectorPage(t, 2 * kWidth, 2 * kHeight);
                    AddText("WM\r\nMW\r\n", "700");
                },
                Rasterize),
    TGrowthRoad("RasterizeShapesAndFrames",
                [](GrowthRoad& t) {
                    CMangaLayer* layer = VectorPage(t, 2 * kWidth, 2 * kHeight);
                    using P = CVector2<double>;
                    EXPECT_TRUE(AddObject(t, layer).SetFrameRect(60, 60, 2 * kWidth - 120, 2 * kHeight - 120, 8));
                    EXPECT_TRUE(AddObject(t, layer).SetFrame({P(100, 100), P(1900, 110), P(1880, 1300), P(120, 1250)}, 8));
                    EXPECT_TRUE(AddObject(t, layer).SetLine({P(100, 2700), P(1900, 1400)}, false, 1.0, 12));
                    EXPECT_TRUE(AddObject(t, layer).SetEllipse(300, 1500, 900, 1100));
                    t.Document()->GetActiveLayer()->UpdatePreviews();
                },
                Rasterize),
    // A photograph of the page's size placed as a picture object.
    TGrowthRoad("RasterizeAVectorLayer",
                [](GrowthRoad& t) {
                    CMangaLayer* layer = VectorPage(t, kWidth, kHeight);
                    CImageTile32 picture;
                    picture.Resize(kWidth, kHeight);
                    GrowthRoad::PaintTiles(&picture, TPaint::kNoise, 11);
                    EXPECT_TRUE(AddObject(t, layer).SetImageTiles32(picture, TMangaVectorProp::kImage));
                    t.Document()->GetActiveLayer()->UpdatePreviews();
                },
                Rasterize),
};

INSTANTIATE_TEST_SUITE_P(Rasterizing, GrowthRoad, testing::ValuesIn(kRasterRows), GrowthRoadName);

class EffectPreview : public ShellFixture {};

// A filter dialog whose preview cannot be held does not open: the user is told what the preview
// needs, and the page is as it was. With the memory, the same dialog opens with its preview.
TEST_F(EffectPreview, ADialogWhosePreviewCannotBeHeldDoesNotOpen) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            TMDIChild* child = NewWindow(kWidth, kHeight);
            std::string problems;
            bool shown = false;
            const auto open = [&] {
                shown = false;
                test::RunSoon([&] {
                    shown = FormFilterGauss->Visible();
                    FormFilterGauss->BitBtnCancel->Click();
                });
                ClearShownMessageBoxes();
                PushScriptedMessageBoxAnswer(1);
                main_->ChooseMenuItem("FilterBlurGaussItem");
                test::Pump();
                ClearScriptedMessageBoxAnswers();
            };
            const std::string before = testing_util::DocumentState(*child->document);
            test::LimitAllocations(16 << 10);
            open();
            test::LimitAllocations(0);
            bool told = false;
            for (const TShownMessageBox& box : ShownMessageBoxes())
                told = told || box.text.find("The preview would need more than the program can still have") !=
                                   std::string::npos;
            if (!told) problems += "no word of the preview's memory\n";
            if (shown) problems += "the dialog opened without the memory for its preview\n";
            if (testing_util::DocumentState(*child->document) != before) problems += "the page changed\n";
            open();
            if (!shown) problems += "the dialog did not open with the memory for its preview\n";
            if (!problems.empty()) std::fprintf(stderr, "%s", problems.c_str());
            std::fflush(stderr);
            std::_Exit(problems.empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace effect_rows
}  // namespace
}  // namespace tavu
