// The filter dialogs driven as a user would under the offscreen platform: each previews on the
// canvas (the layer untouched), cancels (layer and history untouched) and applies (one undo step
// under its caption, the document modified, undo restoring the layer exactly); filters inside a
// selection on a moved layer leave every pixel outside it alone.
#include <gtest/gtest.h>

#include <functional>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "document/document_test_state.h"
#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "document/manga_select.h"
#include "document/undo_redo.h"
#include "document_window/document_window_host.h"
#include "document_window/mdi_child.h"
#include "filter_dialogs/filter_dialog_host.h"
#include "filter_dialogs/form_dither.h"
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
#include "filters/dither.h"
#include "platform/app_application.h"
#include "platform/forms_button.h"
#include "platform/forms_check_box.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_edit.h"
#include "platform/forms_label.h"
#include "platform/forms_paint_box.h"
#include "platform/forms_timer.h"
#include "platform/forms_track_bar.h"
#include "platform/forms_up_down.h"
#include "platform/test_app.h"
#include "platform/test_driver.h"
#include "support/manga_system.h"

using namespace tavu;
using namespace platform;

namespace {

// The MDI main form that the document windows of these tests open in. It has to exist before the
// first TMDIChild is created.
class Frame : public TForm {
public:
    Frame() : TForm("TFrameForFilterTests", TFormStyle::MDIForm) { SetClientSize(900, 800); }
};

// The time the dialogs see, in milliseconds. It stands still unless a test adds to it, so whether
// a preview has rested is decided by the test and not by the speed of the machine.
uint32_t g_clock = 0;

// The dialogs are created once and live on through all the tests, while each test gets a document
// window of its own. Values left in a dialog's controls can therefore reach the next run, and a
// test that needs a certain setting has to make it.
class FilterDialogs : public testing::Test {
protected:
    static void SetUpTestSuite() {
        EnsureTestApp();
        // The application object is shared by the whole process, so a main form that is already
        // there is kept and not replaced.
        if (!Application().MainForm()) Application().CreateForm<Frame>()->Show();
        // The host keeps a bare pointer, so the settings are a static member that outlives each
        // single fixture object.
        DocumentWindowHost().settings = &settings_;
        // One form pointer stands for the whole set: when the HSV dialog exists, the others were
        // created along with it. A new dialog has to be added inside this block.
        if (!FormFilterHSV) {
            Application().CreateForm<TFormFilterHSV>();
            Application().CreateForm<TFormFilterLevel>();
            Application().CreateForm<TFormFilterPoster>();
            Application().CreateForm<TFormFilterChannel>();
            Application().CreateForm<TFormFilterTonecurve>();
            Application().CreateForm<TFormFilterBalance>();
            Application().CreateForm<TFormFilterGauss>();
            Application().CreateForm<TFormFilterMosaic>();
            Application().CreateForm<TFormFilterReduction>();
            Application().CreateForm<TFormDither>();
            Application().CreateForm<TFormFilterMotion>();
            Application().CreateForm<TFormFilterConcent>();
            Application().CreateForm<TFormFilterUni>();
            Application().CreateForm<TFormFilterRyusen>();
            Application().CreateForm<TFormFilterRadial>();
            Application().CreateForm<TFormFilterNoise>();
        }
        FilterDialogHost().clock = [] { return g_clock; };
    }
    void SetUp() override {
        child_ = Application().CreateForm<TMDIChild>();
        child_->Show();
        test::Pump();
        // The hook captures the fixture itself and reads child_ at each call. It is valid only as
        // long as this test's fixture lives, which is why TearDown removes it.
        FilterDialogHost().activeChild = [this] { return child_; };
    }
    void TearDown() override {
        // The hook goes first, so that a dialog asking for the active window from here on gets
        // null and not a window that is closing.
        FilterDialogHost().activeChild = nullptr;
        child_->undo.Clear();
        // The flag is cleared before Close, so the window closes as an unmodified document
        // whatever the test did to it.
        child_->document->modified = false;
        child_->Close();
        test::Pump();
    }
    // A 300 x 200 page whose layer holds a colour ramp over its left 200 columns.
    void Page(uint8_t kind) {
        // ASSERT_TRUE returns from the function it stands in without a value, so this helper has
        // to stay void. It leaves only the helper and not the calling test.
        ASSERT_TRUE(child_->document->NewDocument(300, 200, kind));
        CMangaLayer* layer = Layer();
        // Neighbouring pixels differ, so blurs, mosaics and level changes all have something to
        // alter. At the probe point (50, 50) the colour is 0xFF323200, and the 8-bit level is 350
        // ^ 50 = 364, cut to a byte: 108. Columns 200 to 299 stay blank.
        for (int32_t y = 0; y < 200; ++y)
            for (int32_t x = 0; x < 200; ++x) {
                if (kind == CMangaLayer::kKind32)
                    layer->tiles32.SetPixel(x, y, 0xFF000000u | uint32_t(x) << 16 | uint32_t(y) << 8 | uint32_t(x ^ y));
                else
                    layer->tiles8.SetPixel(x, y, uint8_t((x * 7) ^ y));
            }
        // The pixels were written straight into the tiles, past the view, so its caches are
        // renewed by hand before a preview is taken from them.
        child_->view.RefreshViewCaches(true, 0, -1);
        child_->FormResize(nullptr);
        // History and modified flag start clean, so that a later count of one step and a set flag
        // can only come from the filter under test.
        child_->undo.Clear();
        child_->document->modified = false;
    }
    CMangaLayer* Layer() { return child_->document->GetActiveLayer(); }
    std::string LayerState() { return testing_util::DocumentState(*child_->document); }
    // Shows the dialog through its entry; `user` runs while it is up, then the button is clicked.
    void Run(const std::function<void()>& entry, TForm*, TControl* button, const std::function<void()>& user) {
        // The entry blocks inside its modal loop, so the script is queued beforehand and runs from
        // within that loop. The lambda copies the function and the button pointer. What `user`
        // itself captures by reference stays valid, because Run does not return before the dialog
        // has closed. The click has to close the dialog, or the entry never comes back.
        test::RunSoon([=] {
            test::Pump();
            user();
            test::Click(button, 5, 5);
        });
        entry();
        test::Pump();
    }
    static CMangaSystem settings_;
    TMDIChild* child_ = nullptr;
};

CMangaSystem FilterDialogs::settings_;

// One dialog on one layer depth. Form and buttons are given as functions because they hang on
// global pointers that are set only when the suite creates the dialogs. `user` runs more than once
// for a case, before Cancel and again before OK, so it has to produce an effect each time.
struct TDialogCase {
    const char* name;
    uint8_t kind;
    std::function<void()> entry;
    std::function<TForm*()> form;
    std::function<TControl*()> ok;
    std::function<TControl*()> cancel;
    std::function<void()> user;  // moves the controls away from doing nothing
    const char* caption;
    // Dialogs that preview in a sample of their own: whether the sample shows the effect (the
    // canvas then keeps the unchanged layer).
    std::function<bool()> samplePreview = nullptr;
};

// Returns a copy, since the next draw writes over the image's own buffer and the tests compare one
// draw with another.
std::vector<uint32_t> Pixels(const CImage32& image) {
    return std::vector<uint32_t>(image.pixels, image.pixels + size_t(image.width) * image.height);
}

// The radial dialog's image with the current settings differs from the same drawn at strength 1.
bool RadialSampleBlurred() {
    TFormFilterRadial* f = FormFilterRadial;
    f->DrawPaintBox();
    const std::vector<uint32_t> blurred = Pixels(f->image);
    const int32_t position = f->TrackBarStrength->Position();
    // No draw is called after this line: the comparison relies on the bar's change handler
    // redrawing the image. If the handler stopped doing so, both pictures would be equal and the
    // case would fail.
    f->TrackBarStrength->SetPosition(1);
    const bool differs = blurred != Pixels(f->image);
    // The strength goes back to what the case had set, so that looking at the sample leaves the
    // dialog as the user script left it.
    f->TrackBarStrength->SetPosition(position);
    return differs;
}

// The noise sample drawn twice with noise is the same pattern, and not the plain layer.
bool NoiseSampleNoisy() {
    TFormFilterNoise* f = FormFilterNoise;
    f->DrawPaintBox(false);
    const std::vector<uint32_t> plain = Pixels(f->sample);
    f->DrawPaintBox(true);
    const std::vector<uint32_t> noisy = Pixels(f->sample);
    f->DrawPaintBox(true);
    // The first comparison fails if the noise is drawn from a fresh random sequence each time. The
    // second fails if the sample shows no noise at all.
    return noisy == Pixels(f->sample) && noisy != plain;
}

// Covers the dialogs whose effect can be checked at a single probe pixel. Filters that also take
// 8-bit layers appear a second time with kind 1, because each depth has its own grid and may take
// another path through the kernel. Colour reduction, binarisation and the line effects have tests
// of their own below.
std::vector<TDialogCase> Cases() {
    return {
        {"levels32", 2, [] { ShowFilterLevelDialog(-1); }, [] { return FormFilterLevel; },
         [] { return FormFilterLevel->BitBtnOk; }, [] { return FormFilterLevel->BitBtnCancel; },
         [] {
             // Drag the white input thumb from 255 to 150.
             TFormFilterLevel* f = FormFilterLevel;
             // One slider unit is one pixel, so offset 255 from kSliderX is the white end and 150
             // is level 150. The extra 10 puts the pointer inside the slider's row.
             const int y = TFormFilterLevel::kInputY + 10, x = TFormFilterLevel::kSliderX;
             test::MouseDown(f, x + 255, y);
             test::MouseMove(f, x + 150, y);
             test::MouseUp(f, x + 150, y);
         },
         "Filter (Level)"},
        {"levels8", 1, [] { ShowFilterLevelDialog(-1); }, [] { return FormFilterLevel; },
         [] { return FormFilterLevel->BitBtnOk; }, [] { return FormFilterLevel->BitBtnCancel; },
         [] {
             TFormFilterLevel* f = FormFilterLevel;
             // The press lands one pixel in from the left end of the output row and is carried to
             // 90, so it is the lowest output level that rises.
             const int y = TFormFilterLevel::kOutputY + 10, x = TFormFilterLevel::kSliderX;
             test::MouseDown(f, x + 1, y);
             test::MouseMove(f, x + 90, y);
             test::MouseUp(f, x + 90, y);
         },
         "Filter (Level)"},
        {"poster", 2, [] { FormFilterPoster->Execute(); }, [] { return FormFilterPoster; },
         [] { return FormFilterPoster->BitBtnOk; }, [] { return FormFilterPoster->BitBtnCancel; },
         [] { FormFilterPoster->UpDownStep->ClickArrow(btNext); }, "Filter (Poster)"},
        {"poster8", 1, [] { FormFilterPoster->Execute(); }, [] { return FormFilterPoster; },
         [] { return FormFilterPoster->BitBtnOk; }, [] { return FormFilterPoster->BitBtnCancel; },
         [] { FormFilterPoster->UpDownStep->ClickArrow(btNext); }, "Filter (Poster)"},
        {"channel", 2, [] { FormFilterChannel->Execute(); }, [] { return FormFilterChannel; },
         [] { return FormFilterChannel->BitBtnOk; }, [] { return FormFilterChannel->BitBtnCancel; },
         [] { FormFilterChannel->TrackBarR->SetPosition(20); }, "Filter (Channel)"},
        {"hsv", 2, [] { FormFilterHSV->Execute(); }, [] { return FormFilterHSV; },
         [] { return FormFilterHSV->BitBtnOk; }, [] { return FormFilterHSV->BitBtnCancel; },
         [] { FormFilterHSV->TrackBarH->SetPosition(120); }, "Filter (HSV)"},
        {"balance", 2, [] { FormFilterBalance->Execute(); }, [] { return FormFilterBalance; },
         [] { return FormFilterBalance->BitBtnOk; }, [] { return FormFilterBalance->BitBtnCancel; },
         [] {
             TFormFilterBalance* f = FormFilterBalance;
             // The drag runs 100 pixels to the right along the topmost slider, from offset 100 to
             // offset 200.
             const int y = TFormFilterBalance::kSliderTop + 10, x = TFormFilterBalance::kSliderX;
             test::MouseDown(f, x + 100, y);
             test::MouseMove(f, x + 200, y);
             test::MouseUp(f, x + 200, y);
         },
         "Filter (Balance)"},
        {"tonecurve", 2, [] { FormFilterTonecurve->Execute(); }, [] { return FormFilterTonecurve; },
         [] { return FormFilterTonecurve->BitBtnOk; }, [] { return FormFilterTonecurve->BitBtnCancel; },
         [] {
             // Pull the middle of the RGB curve up by 60.
             TFormFilterTonecurve* f = FormFilterTonecurve;
             // Levels grow upwards while y grows downwards, so level 128 sits 255 - 128 = 127
             // pixels below the top of the view. Dragging it up by 60 turns an output of 128 into
             // 188.
             const int x = TFormFilterTonecurve::kViewX + 128, y = TFormFilterTonecurve::kViewY + 255 - 128;
             test::MouseDown(f, x, y);
             test::MouseMove(f, x, y - 60);
             test::MouseUp(f, x, y - 60);
         },
         "Filter (Tonecurve)"},
        {"gauss", 2, [] { FormFilterGauss->Execute(); }, [] { return FormFilterGauss; },
         [] { return FormFilterGauss->BitBtnOk; }, [] { return FormFilterGauss->BitBtnCancel; },
         [] {
             FormFilterGauss->TrackBarValue->SetPosition(10);
             // Setting the position only records the time of the change. The clock then has to
             // move by more than 500 ms before the tick may render, and 600 does that without any
             // real waiting.
             g_clock += 600;
             FormFilterGauss->TimerUpdate->Tick();
         },
         "Filter (Gauss)"},
        {"gauss8", 1, [] { FormFilterGauss->Execute(); }, [] { return FormFilterGauss; },
         [] { return FormFilterGauss->BitBtnOk; }, [] { return FormFilterGauss->BitBtnCancel; },
         [] {
             FormFilterGauss->TrackBarValue->SetPosition(10);
             g_clock += 600;
             FormFilterGauss->TimerUpdate->Tick();
         },
         "Filter (Gauss)"},
        {"mosaic", 2, [] { FormFilterMosaic->Execute(); }, [] { return FormFilterMosaic; },
         [] { return FormFilterMosaic->BitBtnOk; }, [] { return FormFilterMosaic->BitBtnCancel; },
         [] {
             // Six steps enlarge the cell beyond its starting size, so that the probe pixel takes
             // its colour from a cell that really mixes neighbours.
             for (int i = 0; i < 6; ++i) FormFilterMosaic->UpDownX->ClickArrow(btNext);
             g_clock += 600;
             FormFilterMosaic->TimerUpdate->Tick();
         },
         "Filter (Mosaic)"},
        {"motion", 2, [] { FormFilterMotion->Execute(); }, [] { return FormFilterMotion; },
         [] { return FormFilterMotion->BitBtnOk; }, [] { return FormFilterMotion->BitBtnCancel; },
         [] {
             // Tick the preview, drag the dial to 45 degrees, and let the controls rest.
             TFormFilterMotion* f = FormFilterMotion;
             test::Click(f->CheckBoxPreview, 5, 5);
             // Press and release fall on the same spot with no move between them, so a plain click
             // on the dial has to set the angle.
             test::MouseDown(f->PaintBoxDir, 52, 52);
             test::MouseUp(f->PaintBoxDir, 52, 52);
             // The literal falls short of pi by about 3.6e-9, and a quarter of that is 0.9e-9,
             // just inside the tolerance. With fewer digits the check would fail.
             EXPECT_NEAR(f->GetAngle(), 3.14159265 / 4, 1e-9);
             f->TrackBarStrength->SetPosition(20);
             g_clock += 600;
             f->Timer->Tick();
             EXPECT_EQ(f->LabelStrengthValue->Caption(), "20");
         },
         "Filter (MotionBlur)"},
        {"motion8", 1, [] { FormFilterMotion->Execute(); }, [] { return FormFilterMotion; },
         [] { return FormFilterMotion->BitBtnOk; }, [] { return FormFilterMotion->BitBtnCancel; },
         [] {
             // Ticks the box through its property and not by a click, so this case also shows that
             // the preview does not depend on the mouse.
             FormFilterMotion->CheckBoxPreview->SetChecked(true);
             FormFilterMotion->TrackBarStrength->SetPosition(20);
             g_clock += 600;
             FormFilterMotion->Timer->Tick();
         },
         "Filter (MotionBlur)"},
        {"radial", 2, [] { FormFilterRadial->Execute(); }, [] { return FormFilterRadial; },
         [] { return FormFilterRadial->BitBtnOk; }, [] { return FormFilterRadial->BitBtnCancel; },
         [] {
             // Drag the centre to the thumbnail's top-left corner and raise the strength.
             TFormFilterRadial* f = FormFilterRadial;
             test::MouseDown(f->PaintBox, f->thumbX + 30, f->thumbY + 20);
             // ssLeft tells the move handler that the button is held. The thumbnail's corner
             // stands for the layer's origin, so ending there must give the centre (0, 0) whatever
             // the thumbnail's scale.
             test::MouseMove(f->PaintBox, f->thumbX, f->thumbY, ssLeft);
             test::MouseUp(f->PaintBox, f->thumbX, f->thumbY);
             EXPECT_EQ(f->centreX, 0);
             EXPECT_EQ(f->centreY, 0);
             f->TrackBarStrength->SetPosition(100);
             EXPECT_EQ(f->LabelStrengthValue->Caption(), "100");
         },
         "Filter (RadialBlur)", RadialSampleBlurred},
        {"radial8", 1, [] { FormFilterRadial->Execute(); }, [] { return FormFilterRadial; },
         [] { return FormFilterRadial->BitBtnOk; }, [] { return FormFilterRadial->BitBtnCancel; },
         [] { FormFilterRadial->TrackBarStrength->SetPosition(100); }, "Filter (RadialBlur)", RadialSampleBlurred},
        {"noise", 2, [] { FormFilterNoise->Execute(); }, [] { return FormFilterNoise; },
         [] { return FormFilterNoise->BitBtnOk; }, [] { return FormFilterNoise->BitBtnCancel; },
         [] {
             TFormFilterNoise* f = FormFilterNoise;
             // The choice in this box is open on a colour layer and closed on an 8-bit one, which
             // the noise8 case checks from the other side.
             EXPECT_TRUE(f->ComboBox->Enabled());
             test::ChooseComboItem(f->ComboBox, 1);
             f->TrackBar->SetPosition(64);
             EXPECT_EQ(f->LabelValue->Caption(), "64");
         },
         "Filter (Noise)", NoiseSampleNoisy},
        {"noise8", 1, [] { FormFilterNoise->Execute(); }, [] { return FormFilterNoise; },
         [] { return FormFilterNoise->BitBtnOk; }, [] { return FormFilterNoise->BitBtnCancel; },
         [] { EXPECT_FALSE(FormFilterNoise->ComboBox->Enabled()); }, "Filter (Noise)", NoiseSampleNoisy},
    };
}

TEST_F(FilterDialogs, EachPreviewsCancelsAndAppliesWithOneUndoStep) {
    // The cases share one document window. Page gives each a fresh document and an empty history,
    // and SCOPED_TRACE puts the case's name on a failure.
    for (const TDialogCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        Page(c.kind);
        const std::string before = LayerState();
        // Preview, then Cancel: the preview grid shows the change, the layer and history do not.
        bool previewed = false;
        // `previewed` starts false and is set only inside the script, so a dialog that never opens
        // fails the check afterwards and does not pass unnoticed.
        Run(c.entry, c.form(), c.cancel(), [&] {
            c.user();
            CMangaView& v = child_->view;
            // For these dialogs the effect must appear in the sample while the canvas copy still
            // equals the layer at the probe point. The other dialogs must show the opposite: a
            // canvas copy that differs.
            if (c.samplePreview) {
                previewed = v.previewActive && c.samplePreview() &&
                            (c.kind == 2 ? v.previewTiles32.GetPixel(50, 50) == Layer()->tiles32.GetPixel(50, 50)
                                         : v.previewTiles8.GetPixel(50, 50) == Layer()->tiles8.GetPixel(50, 50));
                // This leaves only the script. Run still clicks the button afterwards.
                return;
            }
            // Both grids are read at the same coordinates, which holds only because the view is at
            // full size. On a reduced preview level (50, 50) would be another place in the layer.
            previewed = v.previewActive &&
                        (c.kind == 2 ? v.previewTiles32.GetPixel(50, 50) != Layer()->tiles32.GetPixel(50, 50)
                                     : v.previewTiles8.GetPixel(50, 50) != Layer()->tiles8.GetPixel(50, 50));
        });
        EXPECT_TRUE(previewed);
        EXPECT_FALSE(child_->view.previewActive);
        // The state is compared as a whole and not just at the probe, so one pixel written into
        // the layer by a preview is enough to fail.
        EXPECT_EQ(LayerState(), before);
        EXPECT_FALSE(child_->undo.HasUndo());
        EXPECT_FALSE(child_->document->modified);
        // OK: one step under the caption, the document modified, undo back to the same pixels.
        Run(c.entry, c.form(), c.ok(), [&] { c.user(); });
        EXPECT_NE(LayerState(), before);
        // An assertion and not an expectation, because the next line reads through the pointer
        // that PeekUndo returns.
        ASSERT_TRUE(child_->undo.HasUndo());
        EXPECT_EQ(child_->undo.PeekUndo()->caption, c.caption);
        // Exactly one: previews made on the way to OK must leave nothing in the history.
        EXPECT_EQ(child_->undo.count, 1);
        EXPECT_TRUE(child_->document->modified);
        UndoRedo(kUndoModeUndo, child_, child_->document, &child_->view, &child_->undo);
        EXPECT_EQ(LayerState(), before);
    }
}

TEST_F(FilterDialogs, InsideASelectionOnAMovedLayerOnlySelectedPixelsChange) {
    for (const TDialogCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        Page(c.kind);
        CMangaLayer* layer = Layer();
        // From here on layer pixel (x, y) lies at canvas position (x + 7, y - 3). Different
        // amounts with different signs expose a kernel that swaps the axes or adds where it should
        // subtract.
        layer->prop.ofsx = 7;
        layer->prop.ofsy = -3;
        CImageTile8& mask = child_->document->GetActiveSelect()->mask;
        mask.DeleteTiles();
        // In layer coordinates this rectangle covers columns 33 to 142 and rows 63 to 142. All of
        // it lies on the ramp, so each filter has pixels to change.
        for (int32_t y = 60; y < 140; ++y)
            for (int32_t x = 40; x < 150; ++x) mask.SetPixel(x, y, 255);
        CImageTile32 before32;
        CImageTile8 before8;
        // Both grids are copied although a case uses only one. The comparison below picks the grid
        // by the case's kind.
        before32.Copy(layer->tiles32);
        before8.Copy(layer->tiles8);
        // Mosaic's cell-by-cell mode fills whole cells that the selection touches: its
        // pixel-by-pixel mode follows the selection's edge.
        FormFilterMosaic->ComboBoxType->SetItemIndex(0);
        Run(c.entry, c.form(), c.ok(), [&] { c.user(); });
        // The dialog outlives this loop, so it is left in its cell-by-cell mode for whatever runs
        // next.
        FormFilterMosaic->ComboBoxType->SetItemIndex(1);
        int32_t changedInside = 0;
        // The walk covers the whole page, including the blank columns to the right of the ramp,
        // where a filter that ignores the mask could create pixels from nothing.
        for (int32_t y = 0; y < 200; ++y)
            for (int32_t x = 0; x < 300; ++x) {
                const bool selected = mask.GetPixel(x + 7, y - 3) != 0;
                const bool same = c.kind == 2 ? layer->tiles32.GetPixel(x, y) == before32.GetPixel(x, y)
                                              : layer->tiles8.GetPixel(x, y) == before8.GetPixel(x, y);
                // The assertion stops at the first stray pixel, where an expectation could report
                // tens of thousands. The else belongs to the outer if, because the macros of
                // googletest are built to stand in an unbraced if.
                if (!selected) ASSERT_TRUE(same) << x << "," << y;
                else changedInside += !same;
            }
        // Without this a filter that did nothing would pass, since then no pixel outside the
        // selection changes either.
        EXPECT_GT(changedInside, 0);
        // Selection and offset are taken back so that they cannot reach the next case.
        mask.DeleteTiles();
        layer->prop.ofsx = layer->prop.ofsy = 0;
    }
}

TEST_F(FilterDialogs, ColourReductionRecordsTheWholeLayerAndMarksTheDocument) {
    Page(2);
    const std::string before = LayerState();
    Run([] { FormFilterReduction->Execute(); }, FormFilterReduction, FormFilterReduction->BitBtnCancel, [] {});
    EXPECT_FALSE(child_->undo.HasUndo());
    // The number of colours is typed into the box as text, so the dialog's own reading of the
    // field is tested along with the filter.
    Run([] { FormFilterReduction->Execute(); }, FormFilterReduction, FormFilterReduction->BitBtnOk,
        [] { FormFilterReduction->ComboBoxColor->SetText("4"); });
    EXPECT_EQ(child_->undo.PeekUndo()->caption, "Filter (Color Reduction)");
    EXPECT_TRUE(child_->document->modified);
    std::set<uint32_t> colours;
    // Every third pixel both ways gives 67 * 100 = 6700 probes, enough to meet the colours without
    // reading the whole page. The alpha byte is masked off, so two pixels that differ only in
    // opacity count as one colour.
    for (int32_t y = 0; y < 200; y += 3)
        for (int32_t x = 0; x < 300; x += 3) colours.insert(Layer()->tiles32.GetPixel(x, y) & 0xFFFFFFu);
    // An upper bound, since the reduction may get by with fewer colours than it was allowed.
    EXPECT_LE(colours.size(), 4u);
    UndoRedo(kUndoModeUndo, child_, child_->document, &child_->view, &child_->undo);
    EXPECT_EQ(LayerState(), before);
}

// Works in pairs of runs on the same dialog: the first leaves a value behind and the second looks
// at what the entry made of it. The first run ends with Cancel, which shows that keeping a value
// does not depend on OK.
TEST_F(FilterDialogs, DialogsResetOrKeepTheirValuesAsEachEntrySays) {
    Page(2);
    Run([] { FormFilterHSV->Execute(); }, FormFilterHSV, FormFilterHSV->BitBtnCancel,
        [] { FormFilterHSV->TrackBarS->SetPosition(3); });
    // The 3 left by the run before must be gone, in the bar and in the label beside it. A reset
    // that moved only the bar would fail the second check.
    Run([] { FormFilterHSV->Execute(); }, FormFilterHSV, FormFilterHSV->BitBtnCancel, [] {
        EXPECT_EQ(FormFilterHSV->TrackBarS->Position(), 100);
        EXPECT_EQ(FormFilterHSV->Label2->Caption(), "100 %");
    });
    // Posterise keeps its number of levels; the blur starts from position 2 and shows sigma.
    Run([] { FormFilterPoster->Execute(); }, FormFilterPoster, FormFilterPoster->BitBtnCancel,
        [] { FormFilterPoster->UpDownStep->SetPosition(7); });
    Run([] { FormFilterPoster->Execute(); }, FormFilterPoster, FormFilterPoster->BitBtnCancel,
        [] { EXPECT_EQ(FormFilterPoster->Levels(), 7); });
    Run([] { FormFilterGauss->Execute(); }, FormFilterGauss, FormFilterGauss->BitBtnCancel, [] {
        EXPECT_EQ(FormFilterGauss->TrackBarValue->Position(), 2);
        FormFilterGauss->TimerUpdate->Tick();
        EXPECT_EQ(FormFilterGauss->LabelPixel->Caption(), "0.60");
    });
    // The level dialog's gamma: the middle thumb three quarters of the way to white gives 3.00.
    FormFilterLevel->inputSlider.SetValueUnordered(1, 0.75 * 256);
    // The thumb stands at 192 of 256, which is 192 from black and 64 from white, and 192 / 64 is
    // the 3.0 expected.
    EXPECT_DOUBLE_EQ(FormFilterLevel->GetGamma(), 3.0);
    // Mosaic keeps width and height together while "Sync" is checked.
    FormFilterMosaic->UpDownX->ClickArrow(btNext);
    EXPECT_EQ(FormFilterMosaic->UpDownY->Position(), FormFilterMosaic->UpDownX->Position());
}

// The radial blur's centre is a layer position: the canvas centre less the layer's offset, renewed
// at every showing while the strength stays. Noise on a 1-bit layer flips bits inside the
// selection only, in one undo step.
TEST_F(FilterDialogs, RadialCentreFollowsTheLayerOffsetAndNoiseFlipsOneBitPixelsInTheSelection) {
    Page(2);
    Layer()->prop.ofsx = 7;
    Layer()->prop.ofsy = -3;
    Run([] { FormFilterRadial->Execute(); }, FormFilterRadial, FormFilterRadial->BitBtnCancel, [] {
        // The page's centre is (150, 100), so the layer moved by (7, -3) has it at (143, 103).
        EXPECT_EQ(FormFilterRadial->centreX, 150 - 7);
        EXPECT_EQ(FormFilterRadial->centreY, 100 + 3);
        // The press carries the centre away from its starting place. Without it the second showing
        // could pass with a centre that was merely left over.
        test::MouseDown(FormFilterRadial->PaintBox, 5, 5);
        FormFilterRadial->TrackBarStrength->SetPosition(60);
    });
    Run([] { FormFilterRadial->Execute(); }, FormFilterRadial, FormFilterRadial->BitBtnCancel, [] {
        EXPECT_EQ(FormFilterRadial->centreX, 150 - 7);
        EXPECT_EQ(FormFilterRadial->TrackBarStrength->Position(), 60);
    });
    Layer()->prop.ofsx = Layer()->prop.ofsy = 0;

    // The document is made without Page, so the 1-bit layer starts blank. Every set bit counted
    // below must then have come from the noise.
    ASSERT_TRUE(child_->document->NewDocument(300, 200, CMangaLayer::kKind1));
    child_->undo.Clear();
    CImageTile8& mask = child_->document->GetActiveSelect()->mask;
    for (int32_t y = 20; y < 60; ++y)
        for (int32_t x = 30; x < 90; ++x) mask.SetPixel(x, y, 255);
    Run([] { FormFilterNoise->Execute(); }, FormFilterNoise, FormFilterNoise->BitBtnOk,
        [] { FormFilterNoise->TrackBar->SetPosition(128); });
    int32_t inside = 0, outside = 0;
    // The conditional picks one of the two counters and adds the bit, 0 or 1, to it. The layer has
    // no offset here, so mask and layer are read at the same coordinates.
    for (int32_t y = 0; y < 200; ++y)
        for (int32_t x = 0; x < 300; ++x) (mask.GetPixel(x, y) ? inside : outside) += Layer()->tiles1.GetPixel(x, y);
    // The selection holds 60 * 40 = 2400 pixels, so more than 600 of them must be set. The wide
    // margin keeps the check free of the exact random pattern.
    EXPECT_GT(inside, 40 * 60 / 4);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(child_->undo.PeekUndo()->caption, "Filter (Noise)");
    EXPECT_EQ(child_->undo.count, 1);
    mask.DeleteTiles();
}

TEST_F(FilterDialogs, BinarisationDialogStoresSaneLineCountsOnly) {
    Page(0);
    // A settings object of its own keeps the edits away from the shared one that the document
    // window host points to.
    CMangaSystem settings;
    Run([&] { FormDither->EditBinarisation(&settings, child_->document); }, FormDither, FormDither->BitBtnOk, [] {
        FormDither->ComboBoxHalftoneLine->SetText("30");
    });
    EXPECT_EQ(settings.ditherLines, 30);
    // The style was not touched in this run, so halftone is what the dialog offers on fresh
    // settings.
    EXPECT_EQ(settings.ditherStyle, CDither::kHalftone);
    Run([&] { FormDither->EditBinarisation(&settings, child_->document); }, FormDither, FormDither->BitBtnOk, [] {
        FormDither->ComboBoxHalftoneLine->SetText("0");
        // The style constant serves as the item's index, so the order of the items in the box has
        // to follow the values in CDither. Choosing a style other than halftone closes the line
        // count at once.
        test::ChooseComboItem(FormDither->ComboBoxStyle, CDither::kBayer4);
        EXPECT_FALSE(FormDither->ComboBoxHalftoneLine->Enabled());
    });
    EXPECT_EQ(settings.ditherLines, 30);  // refused: the old count stays
    // The refusal covers the line count alone: the style chosen in the same run is still stored.
    EXPECT_EQ(settings.ditherStyle, CDither::kBayer4);
}

struct TLineDialogCase {
    const char* name;
    // Returns the common base class, so a single test body can reach the density bar, the timer
    // and the buttons of each line dialog.
    std::function<TLineEffectDialog*()> form;
};

std::vector<TLineDialogCase> LineDialogs() {
    return {{"concentration", [] { return FormFilterConcent; }},
            {"uni-flash", [] { return FormFilterUni; }},
            {"speed lines", [] { return FormFilterRyusen; }}};
}

// Each line effect at each depth: a slider moved gives a fast preview in the view's copy and the
// timer a full one once the controls rest; Cancel leaves layer and history alone; OK paints the
// foreground colour in one undo step that restores the layer.
TEST_F(FilterDialogs, LineEffectsPreviewAndPaintTheForegroundInOneUndoStep) {
    const std::vector<TLineDialogCase> dialogs = LineDialogs();
    for (const TLineDialogCase& d : dialogs) {
        // The three depths fill different grids, so each dialog runs on all of them, and each
        // round makes a new document so that nothing painted before can count.
        for (const uint8_t kind : {CMangaLayer::kKind32, CMangaLayer::kKind8, CMangaLayer::kKind1}) {
            SCOPED_TRACE(std::string(d.name) + " kind " + std::to_string(kind));
            ASSERT_TRUE(child_->document->NewDocument(300, 200, kind));
            child_->view.RefreshViewCaches(true, 0, -1);
            child_->FormResize(nullptr);
            child_->undo.Clear();
            child_->document->modified = false;
            const std::string before = LayerState();
            TLineEffectDialog* f = d.form();
            bool fast = false, full = false;
            Run([f] { f->Execute(); }, f, f->BitBtnCancel, [&] {
                EXPECT_TRUE(f->Timer->Enabled());
                EXPECT_EQ(f->CheckBoxAADraw->Enabled(), kind != CMangaLayer::kKind1);
                CMangaView& v = child_->view;
                // The new layer is blank, so tiles in the preview can only come from the effect.
                // Asking all three grids spares the test from choosing one by depth.
                const auto drawn = [&] {
                    return v.previewTiles32.HasTiles() || v.previewTiles8.HasTiles() || v.previewTiles1.HasTiles();
                };
                // The bar's handler draws the fast preview at once, before any time has passed.
                // ParamsChanged stays true after it, which marks the full preview as still owed.
                f->TrackBarDensity->SetPosition(60);
                fast = drawn();
                EXPECT_TRUE(f->ParamsChanged());
                g_clock += 900;
                f->Timer->Tick();
                // Tiles alone would not prove the full preview, because the fast one has already
                // left some. The cleared ParamsChanged shows that the timer really drew again.
                full = drawn() && !f->ParamsChanged();
            });
            EXPECT_TRUE(fast);
            EXPECT_TRUE(full);
            // The timer has to stop with the dialog, or it would go on drawing previews for a
            // window that is no longer in preview mode.
            EXPECT_FALSE(f->Timer->Enabled());
            EXPECT_FALSE(child_->view.previewActive);
            EXPECT_EQ(LayerState(), before);
            EXPECT_FALSE(child_->undo.HasUndo());
            // The script is empty: a line effect paints with whatever settings it holds, so OK
            // alone must change the layer.
            Run([f] { f->Execute(); }, f, f->BitBtnOk, [] {});
            EXPECT_NE(LayerState(), before);
            ASSERT_TRUE(child_->undo.HasUndo());
            EXPECT_EQ(child_->undo.PeekUndo()->caption, "Filter (Line)");
            EXPECT_EQ(child_->undo.count, 1);
            EXPECT_TRUE(child_->document->modified);
            UndoRedo(kUndoModeUndo, child_, child_->document, &child_->view, &child_->undo);
            EXPECT_EQ(LayerState(), before);
            // The reset is checked against the 60 set above. It also prepares the next depth,
            // where moving the bar to 60 must again be a real change to trigger the fast preview.
            f->ButtonResetClick();
            EXPECT_EQ(f->TrackBarDensity->Position(), 25);
        }
    }
}

// The canvas preview of a line effect inside a selection shows what OK paints: nothing outside the
// selection, and inside it the pixels the layer gets, at each depth and on a moved layer.
TEST_F(FilterDialogs, LineEffectPreviewsStayInsideTheSelectionAsTheResultDoes) {
    const std::vector<TLineDialogCase> dialogs = LineDialogs();
    for (const TLineDialogCase& d : dialogs) {
        for (const uint8_t kind : {CMangaLayer::kKind32, CMangaLayer::kKind8, CMangaLayer::kKind1}) {
            for (const int32_t offset : {0, 9}) {
                SCOPED_TRACE(std::string(d.name) + " kind " + std::to_string(kind) + " offset " +
                             std::to_string(offset));
                ASSERT_TRUE(child_->document->NewDocument(300, 200, kind));
                CMangaLayer* layer = Layer();
                layer->prop.ofsx = offset;
                // The minus applies before the division, which rounds towards zero, so an offset
                // of 9 gives -9 / 2 = -4.
                layer->prop.ofsy = -offset / 2;
                CMangaSelect* select = child_->document->GetActiveSelect();
                for (int32_t y = 60; y < 140; ++y)
                    for (int32_t x = 90; x < 210; ++x) select->mask.SetPixel(x, y, 255);
                // The mask was filled pixel by pixel, so the selection is told which area changed
                // before the zoomed-out view relies on it.
                select->UpdateRect(0, 0, 300, 200);
                TLineEffectDialog* f = d.form();
                // Zoomed out the preview is drawn on a reduced level, inside the selection's level.
                child_->SetZoom(0.5);
                child_->view.RefreshViewCaches(true, 0, -1);
                child_->FormResize(nullptr);
                int32_t reducedInside = 0;
                Run([f] { f->Execute(); }, f, f->BitBtnCancel, [&] {
                    g_clock += 900;
                    f->Timer->Tick();
                    CMangaView& v = child_->view;
                    // Both assertions guard the loop below: it reads through the mask pointer, and
                    // at full scale it would test nothing that the second half of this test does
                    // not cover.
                    ASSERT_NE(v.previewMask, nullptr);
                    ASSERT_LT(v.previewScale, 1.0);
                    int32_t ox = 0, oy = 0;
                    // This is the layer's offset measured at the preview level and not in
                    // full-size pixels. Added to a preview position it gives the place in the mask
                    // of that level.
                    v.GetPreviewLayerOffset(&ox, &oy);
                    // At half size the page of 300 x 200 becomes 150 x 100.
                    for (int32_t y = 0; y < 100; ++y)
                        for (int32_t x = 0; x < 150; ++x) {
                            // A 1-bit layer is read from the 8-bit grid here: its reduced preview
                            // is kept in grey levels, whereas at full size it is in previewTiles1.
                            const bool shown = kind == CMangaLayer::kKind32 ? v.previewTiles32.GetPixel(x, y) != 0
                                                                            : v.previewTiles8.GetPixel(x, y) != 0;
                            if (v.previewMask->GetPixel(x + ox, y + oy) == 0)
                                ASSERT_FALSE(shown) << "the reduced preview spills out at " << x << "," << y;
                            else
                                reducedInside += shown;
                        }
                });
                // An empty preview would also stay inside the selection, so some of it has to be
                // visible.
                EXPECT_GT(reducedInside, 0);
                // Back at full size a preview pixel and a layer pixel with the same coordinates
                // are the same spot, which the exact comparison below depends on.
                child_->SetZoom(1.0);
                child_->view.RefreshViewCaches(true, 0, -1);
                child_->FormResize(nullptr);
                child_->undo.Clear();
                // The preview as the view shows it, in layer pixels.
                std::vector<uint32_t> preview;
                const auto value = [&](const CMangaView& v, int32_t x, int32_t y) -> uint32_t {
                    if (kind == CMangaLayer::kKind32) return v.previewTiles32.GetPixel(x, y);
                    if (kind == CMangaLayer::kKind8) return v.previewTiles8.GetPixel(x, y);
                    return v.previewTiles1.GetPixel(x, y);
                };
                const auto layerValue = [&](int32_t x, int32_t y) -> uint32_t {
                    if (kind == CMangaLayer::kKind32) return layer->tiles32.GetPixel(x, y);
                    if (kind == CMangaLayer::kKind8) return layer->tiles8.GetPixel(x, y);
                    return layer->tiles1.GetPixel(x, y);
                };
                // The preview is recorded while the dialog is still open, because OK ends it and
                // only then is the layer's result there to compare.
                Run([f] { f->Execute(); }, f, f->BitBtnOk, [&] {
                    g_clock += 900;
                    f->Timer->Tick();
                    // The order of the loops fixes the layout: rows one after another, so pixel
                    // (10, 2) lands at index 2 * 300 + 10 = 610, which is how it is read back
                    // below.
                    for (int32_t y = 0; y < 200; ++y)
                        for (int32_t x = 0; x < 300; ++x) preview.push_back(value(child_->view, x, y));
                });
                int32_t inside = 0;
                for (int32_t y = 0; y < 200; ++y)
                    for (int32_t x = 0; x < 300; ++x) {
                        const uint32_t shown = preview[size_t(y * 300 + x)];
                        // The layer was blank, so any value other than 0 outside the selection was
                        // put there by the effect.
                        if (select->mask.GetPixel(x + layer->prop.ofsx, y + layer->prop.ofsy) == 0)
                            ASSERT_EQ(shown, 0u) << "the preview spills out at " << x << "," << y;
                        else
                            inside += shown != 0;
                        // Compared at each pixel, inside and outside, so the preview has to match
                        // the result exactly and not just in outline.
                        ASSERT_EQ(shown, layerValue(x, y)) << "preview and result differ at " << x << "," << y;
                    }
                EXPECT_GT(inside, 0);
                // The selection is emptied, so that the next round starts without one.
                select->mask.DeleteTiles();
            }
        }
    }
}

TEST_F(FilterDialogs, LineEffectDialogsTakeTheirFocusAndAngleFromTheMouse) {
    ASSERT_TRUE(child_->document->NewDocument(400, 300, CMangaLayer::kKind8));
    child_->FormResize(nullptr);
    TFormFilterConcent* c = FormFilterConcent;
    Run([c] { c->Execute(); }, c, c->BitBtnCancel, [c] {
        // The focus starts at the canvas centre and follows a drag over the thumbnail.
        EXPECT_DOUBLE_EQ(c->focusX, 200);
        EXPECT_DOUBLE_EQ(c->focusY, 150);
        // The canvas of 400 x 300 is shown as 200 x 150, so one thumbnail pixel stands for two
        // canvas pixels.
        EXPECT_DOUBLE_EQ(c->thumbScale, 0.5);
        c->DrawPaintBox();
        // The mouse events go to the form, so the paint box's position is added to the
        // thumbnail's. The point 20 right and 30 down in the thumbnail is 20 / 0.5 = 40 and 30 /
        // 0.5 = 60 on the canvas.
        const int x = c->PaintBox->Left() + c->thumbX + 20, y = c->PaintBox->Top() + c->thumbY + 30;
        test::MouseDown(c, x, y);
        test::MouseMove(c, x, y, ssLeft);
        test::MouseUp(c, x, y);
        EXPECT_DOUBLE_EQ(c->focusX, 40);
        EXPECT_DOUBLE_EQ(c->focusY, 60);
        EXPECT_TRUE(c->ParamsChanged()) << "a released drag asks for a full preview";
    });
    TFormFilterRyusen* r = FormFilterRyusen;
    Run([r] { r->Execute(); }, r, r->BitBtnCancel, [r] {
        // The dial's centre lies at (100, 146) within the paint box, given in form coordinates as
        // above. A point 40 to its right means 0 degrees and one 40 above it means -90, so angles
        // grow clockwise on the screen.
        const int cx = r->PaintBox->Left() + 100, cy = r->PaintBox->Top() + 146;
        test::MouseDown(r, cx + 40, cy);
        test::MouseMove(r, cx + 40, cy, ssLeft);
        // Read before the button is released, so the field has to follow the drag while it is
        // still going on.
        EXPECT_EQ(r->ComboBoxRad->Text(), "0");
        test::MouseMove(r, cx, cy - 40, ssLeft);
        test::MouseUp(r, cx, cy - 40);
        EXPECT_EQ(r->ComboBoxRad->Text(), "-90");
        // A text that is no whole number keeps the angle the field held.
        r->ComboBoxRad->SetText("abc");
        // The -90 from the drag is still in force, and GetAngle returns it in radians.
        EXPECT_DOUBLE_EQ(r->GetAngle(), -std::numbers::pi / 2);
        // The second preset: long even bars at 0 degrees, no taper.
        test::ChooseComboItem(r->ComboBoxType, 1);
        EXPECT_EQ(r->TrackBarLen->Position(), 100);
        EXPECT_EQ(r->TrackBarWidth->Position(), 25);
        EXPECT_EQ(r->ComboBoxRad->Text(), "0");
        EXPECT_FALSE(r->CheckBoxNuki->Checked());
        // Going back to the first preset has to restore its values too, so choosing a preset sets
        // the controls each time and does not only fill them once.
        test::ChooseComboItem(r->ComboBoxType, 0);
        EXPECT_EQ(r->TrackBarLen->Position(), 75);
        EXPECT_EQ(r->ComboBoxRad->Text(), "90");
        // The two figures belong together at 600 dots per inch: 16.5 / 600 * 25.4 = 0.6985, shown
        // as 0.70.
        EXPECT_EQ(r->LabelWidthValue->Caption(), "16.50 px / 0.70 mm");
    });
}

}  // namespace
