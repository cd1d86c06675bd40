// File > New driven as a user drives it: the new-image dialog's size page, its paper types, recent
// sizes, resolution, background and refusals, its template page, its kept choices, and the grid
// settings dialog reaching the canvas's grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/shell_fixture.h"
#include "commands/grid_dialog.h"
#include "document/manga_layer.h"
#include "image/runtime_info.h"
#include "platform/forms_edit.h"
#include "platform/forms_list_box.h"
#include "platform/forms_paint_box.h"
#include "platform/forms_status_bar.h"
#include "platform/forms_strings.h"
#include "platform/forms_up_down.h"
#include "platform/services_color_dialog.h"
#include "settings/new_image_preview.h"
#include "support/config_file.h"
#include "support/file_services.h"
#include "support/manga_styles.h"
#include "support/textcode/sjis_utf8.h"
#include "vector/manga_vector.h"
#include "view/manga_view.h"
#include "view/view_info.h"

namespace tavu {
namespace {

using namespace platform;

// Every opening uses the same dialog object, which keeps its page, units and texts from one
// opening to the next. A test therefore sets whatever it depends on first, and some tests rely on
// choices kept from their own earlier opening.
class FileNew : public ShellFixture {
protected:
    TFormNew& form = NewImageForm();

    // A test that stops halfway in English must not hand that language on. The switch back needs
    // the main window, so it comes before the base class's teardown.
    void TearDown() override {
        if (GetRuntimeInfo().language == 1) main_->SelectJapanese();
        ShellFixture::TearDown();
    }

    // File > New with the user's steps run inside the dialog; answers the window made, if any.
    TMDIChild* ChooseFileNew(std::function<void(TFormNew&)> steps) {
        // The number of windows tells whether a document was made. Without it, a cancelled dialog
        // would answer whichever older window happens to be active.
        const int before = main_->MDIChildCount();
        // Queued before the menu command, because the modal dialog holds that command until it
        // closes.
        test::RunSoon([this, steps] {
            // The dialog has its activation (which refreshes the template list) before the user acts.
            test::Activate(&form);
            test::Pump();
            steps(form);
            // Steps that never press OK, whose OK is refused, or that return early from a failed
            // ASSERT leave the dialog open. Cancelling it here lets the menu command return.
            if (form.ModalResult() == mrNone) form.BitBtnCancel->Click();
        });
        EXPECT_TRUE(main_->ChooseMenuItem("FileNewItem"));
        test::Pump();
        return main_->MDIChildCount() > before ? main_->GetActiveChild() : nullptr;
    }
    // Setting the text alone is not typing: the key-up that follows is what tells the dialog the
    // field has changed. The '0' is only the event's key and adds nothing to the text.
    static void Type(TEdit* edit, const std::string& text) {
        edit->SetText(text);
        test::KeyUp(edit, '0');
    }
    static void TypeDpi(TFormNew& f, const std::string& text) {
        f.ComboBoxDpi->SetText(text);
        test::KeyUp(f.ComboBoxDpi, '0');
    }
    // The change handler is called explicitly, so the page's state is brought up to date whether
    // or not setting the index does it.
    static void SizePage(TFormNew& f) {
        f.PageControl->SetActivePageIndex(0);
        f.PageControlChange(f.PageControl);
    }
};

// A4 is 21.0 x 29.7 cm: 21 / 2.54 * 600 = 4960.63 and 29.7 / 2.54 * 600 = 7015.75, rounded to 4961
// and 7016 pixels.
TEST_F(FileNew, A4At600DpiMakesA4961By7016DocumentInANewWindow) {
    TMDIChild* child = ChooseFileNew([](TFormNew& f) {
        SizePage(f);
        test::ChooseComboItem(f.ComboBoxDpi, 2);  // "600"
        f.ComboBoxAlpha->SetItemIndex(0);
        test::ChooseComboItem(f.ComboBoxLayer, 1);
        test::ChooseComboItem(f.ComboBoxType, 9);  // A4
        EXPECT_EQ(f.EditWidth->Text(), "21");
        EXPECT_EQ(f.ComboBoxX->ItemIndex(), kUnitCm);
        EXPECT_EQ(f.StatusBar->SimpleText(), "4961 * 7016 pixel");
        // The page fills the preview's height, centred on grey, with a centimetre line at its left edge.
        EXPECT_EQ(*f.PreviewImage.GetPixelPtr(2, 76), kPreviewBackdrop);
        EXPECT_NE(*f.PreviewImage.GetPixelPtr(60, 76), kPreviewBackdrop);
        // The mask keeps the red byte only. White paper would give 0xFF there, so a value under
        // 0xE0 shows that the line was drawn.
        EXPECT_LT(*f.PreviewImage.GetPixelPtr(6, 77) & 0xFF0000, 0xE00000u);
        f.BitBtnOk->Click();
    });
    ASSERT_NE(child, nullptr);
    // Position 0 means the caption begins with "Untitled"; whatever follows is left open.
    EXPECT_EQ(child->Caption().find("Untitled"), 0u);
    EXPECT_EQ(child->document->width, 4961);
    EXPECT_EQ(child->document->height, 7016);
    EXPECT_EQ(child->document->GetDpi(), 600);
    ASSERT_EQ(child->document->GetLayerCount(), 1);
    EXPECT_EQ(child->document->GetActiveLayer()->kind, CMangaLayer::kKind8);
    // The confirmed size heads the recent sizes as typed.
    EXPECT_EQ(FormatStyleLine(form.Styles.Get(0)), "21.00 cm * 29.70 cm / 600 dpi");
}

// Help > English keeps every paper type on the list, at its place, and the type chosen stays chosen
// through a switch either way, with the dialog closed or open.
TEST_F(FileNew, EveryPaperTypeStaysOnTheListAndChosenInEitherLanguage) {
    // The list holds Shift_JIS text, which is converted to UTF-8 so that it can be compared with
    // this file's literals and printed in a failure.
    const auto papers = [](const TFormNew& f) {
        std::vector<std::string> out;
        for (int i = 0; i < f.ComboBoxType->Items().Count(); ++i)
            out.push_back(SjisToUtf8(f.ComboBoxType->Items().Strings(i)));
        return out;
    };
    // Filled inside the first dialog and kept outside it, as the second dialog compares its own
    // lists with this one.
    std::vector<std::string> japanese;
    TMDIChild* a4 = ChooseFileNew([&](TFormNew& f) {
        SizePage(f);
        japanese = papers(f);
        test::ChooseComboItem(f.ComboBoxType, 9);
        f.BitBtnOk->Click();
    });
    ASSERT_NE(a4, nullptr);
    ASSERT_EQ(japanese.size(), 23u);
    EXPECT_EQ(japanese[9], "A4 ( 21.0 x 29.7 cm )");

    ASSERT_TRUE(main_->ChooseMenuItem("HelpEnglishItem"));
    // This switch happened while the dialog was closed; the chosen index and the displayed text
    // must both have survived it.
    EXPECT_EQ(form.ComboBoxType->ItemIndex(), 9);
    EXPECT_EQ(form.ComboBoxType->Text(), "A4 ( 21.0 x 29.7 cm )");
    TMDIChild* b5 = ChooseFileNew([&](TFormNew& f) {
        SizePage(f);
        // The resolution is fixed before the paper is chosen, since the pixel size checked at the
        // end depends on it.
        TypeDpi(f, "600");
        const std::vector<std::string> english = papers(f);
        ASSERT_EQ(english.size(), japanese.size());
        EXPECT_EQ(english[0], "Comic Contest ( 25.8 x 36.4 cm )");
        EXPECT_EQ(english[4], "Postcard ( 10.0 x 14.8 cm )");
        // The A and B sizes read the same in both languages.
        for (size_t i = 5; i < english.size(); ++i) EXPECT_EQ(english[i], japanese[i]) << i;
        test::ChooseComboItem(f.ComboBoxType, 19);
        const std::string width = f.EditWidth->Text(), height = f.EditHeight->Text();
        // Only the first four characters are compared, so further decimals in the field do not
        // matter. The whole text is kept to show that the language switches leave it untouched.
        EXPECT_EQ(width.substr(0, 4), "18.2");
        // Japanese and English again while the dialog is open: B5 stays chosen, the size as it was.
        main_->SelectJapanese();
        EXPECT_EQ(papers(f), japanese);
        EXPECT_EQ(f.ComboBoxType->ItemIndex(), 19);
        ASSERT_TRUE(main_->ChooseMenuItem("HelpEnglishItem"));
        EXPECT_EQ(papers(f), english);
        EXPECT_EQ(f.ComboBoxType->Text(), "B5 ( 18.2 x 25.7 cm )");
        EXPECT_EQ(f.EditWidth->Text(), width);
        EXPECT_EQ(f.EditHeight->Text(), height);
        f.BitBtnOk->Click();
    });
    ASSERT_NE(b5, nullptr);
    // B5 at 600 dpi: 18.2 / 2.54 * 600 = 4299.2 and 25.7 / 2.54 * 600 = 6070.9, rounded to 4299
    // and 6071.
    EXPECT_EQ(b5->document->width, 4299);
    EXPECT_EQ(b5->document->height, 6071);
}

TEST_F(FileNew, WithFitOnAPageLargerThanTheWindowOpensOneZoomStepBelowTheFittingScale) {
    // The fit setting is on only while the window is made and is put back before the first ASSERT,
    // so a failure cannot leave it changed for other tests.
    const uint8_t fit = main_->system.fitZoom;
    main_->system.fitZoom = 1;
    TMDIChild* child = NewWindow();  // 1200 x 1700 pixels
    main_->system.fitZoom = fit;
    ASSERT_NE(child, nullptr);
    // The smaller of the two ratios is the scale at which both sides fit. The check after it makes
    // sure the view really is smaller than the page, or the case would not arise.
    const double scale =
        std::min(double(child->view.GetWidth()) / 1200, double(child->view.GetHeight()) / 1700);
    ASSERT_LT(scale, 1.0);
    // The zoom steps below 1: 1/64, 1.33/64, ... 1/2, 1.33/2, each power of one half held as a float.
    double below = 0;
    // The steps are visited in rising order, so the last one under the scale is the largest such
    // step. For a scale of 0.4, 0.25 and then 0.3325 are taken, while 0.5 is too large. The
    // comparison is strict: a scale equal to a step gives the step before it.
    for (int k = 6; k >= 1; --k) {
        const double power = double(1.0f / float(1 << k));
        for (const double step : {power, power * 1.33})
            if (step < scale) below = step;
    }
    // Compared exactly, which works only because the expected step is computed with the same float
    // power and the same factor as the zoom.
    EXPECT_EQ(child->view.info->zoom, below);
    // Centred: the page's middle lies in the middle of the view.
    double wx = 0, wy = 0;
    // Half of 1200 x 1700 is the point 600, 850. Two pixels of tolerance absorb rounding in the
    // centring.
    child->view.CanvasToWindow(600, 850, &wx, &wy);
    EXPECT_NEAR(wx, child->view.GetWidth() / 2.0, 2.0);
    EXPECT_NEAR(wy, child->view.GetHeight() / 2.0, 2.0);
}

TEST_F(FileNew, ATypedSizeStaysInItsUnitInTheRecentSizes) {
    TMDIChild* child = ChooseFileNew([](TFormNew& f) {
        SizePage(f);
        TypeDpi(f, "600");
        test::ChooseComboItem(f.ComboBoxX, kUnitCm);
        test::ChooseComboItem(f.ComboBoxY, kUnitCm);
        Type(f.EditWidth, "25.8");
        Type(f.EditHeight, "36.4");
        f.ComboBoxAlpha->SetItemIndex(0);
        f.BitBtnOk->Click();
    });
    ASSERT_NE(child, nullptr);
    // 25.8 / 2.54 * 600 = 6094.49, so the document gets 6094 pixels, while the recent size must
    // keep the 25.8 cm that was typed rather than a value worked back from the pixels.
    EXPECT_EQ(child->document->width, 6094);
    // Reopened, the size just confirmed heads the list in centimetres; choosing it brings them back.
    ChooseFileNew([](TFormNew& f) {
        ASSERT_GE(f.ListBoxStyle->Items().Count(), 1);
        EXPECT_EQ(f.ListBoxStyle->Items().Strings(0), "25.80 cm * 36.40 cm / 600 dpi");
        EXPECT_EQ(f.Styles.Get(0).width, 25.8);
        EXPECT_FALSE(f.ButtonDelete->Enabled());
        // Units and resolution are moved away from the stored ones first; otherwise the fields
        // would already agree and choosing the style would prove nothing.
        test::ChooseComboItem(f.ComboBoxX, kUnitPixel);
        test::ChooseComboItem(f.ComboBoxY, kUnitInch);
        TypeDpi(f, "300");
        test::Click(f.ListBoxStyle, 20, 6);
        EXPECT_EQ(f.ListBoxStyle->ItemIndex(), 0);
        EXPECT_TRUE(f.ButtonDelete->Enabled());
        EXPECT_EQ(f.ComboBoxDpi->Text(), "600");
        EXPECT_EQ(f.ComboBoxX->ItemIndex(), kUnitCm);
        EXPECT_EQ(f.ComboBoxY->ItemIndex(), kUnitCm);
        EXPECT_EQ(f.EditWidth->Text(), "25.8");
        // Compared as a number, since the height's exact spelling is not what matters here.
        EXPECT_DOUBLE_EQ(std::atof(f.EditHeight->Text().c_str()), 36.4);
        // The Delete key removes the chosen style.
        const int count = f.Styles.Count();
        // Key 46 is the virtual key code of Delete.
        test::KeyDown(f.ListBoxStyle, 46);
        EXPECT_EQ(f.Styles.Count(), count - 1);
        EXPECT_FALSE(f.ButtonDelete->Enabled());
        test::KeyDown(f.ListBoxStyle, 46);  // nothing chosen: nothing removed
        EXPECT_EQ(f.Styles.Count(), count - 1);
    });
}

// The steps build on one another: each resolution change starts from the texts and units the one
// before it left. The dialog is never confirmed, so no document comes of it.
TEST_F(FileNew, ResolutionChangesKeepPhysicalSizesInCmAndPixelsInPixels) {
    ChooseFileNew([](TFormNew& f) {
        SizePage(f);
        TypeDpi(f, "600");
        test::ChooseComboItem(f.ComboBoxType, 9);
        // The centimetres stay and the pixels follow: 21 / 2.54 * 300 = 2480.3 and 29.7 / 2.54 *
        // 300 = 3507.9. The paper type is no longer selected after the change, hence the index of
        // -1.
        TypeDpi(f, "300");
        EXPECT_EQ(f.EditWidth->Text(), "21");
        EXPECT_EQ(f.StatusBar->SimpleText(), "2480 * 3508 pixel");
        EXPECT_EQ(f.ComboBoxType->ItemIndex(), -1);
        // A width that is not a number keeps its pixels and is written again in cm.
        Type(f.EditWidth, "x");
        TypeDpi(f, "150");
        // The width kept from 300 dpi is 2480.31 pixels, and 2480.31 / 150 * 2.54 = 42 cm: half
        // the resolution makes the same pixels twice as wide.
        EXPECT_EQ(f.EditWidth->Text(), "42");
        test::ChooseComboItem(f.ComboBoxX, kUnitPixel);
        test::ChooseComboItem(f.ComboBoxY, kUnitPixel);
        Type(f.EditWidth, "2000");
        TypeDpi(f, "600");
        EXPECT_EQ(f.EditWidth->Text(), "2000");
        // A resolution that is not a usable number changes nothing.
        TypeDpi(f, "0");
        EXPECT_EQ(f.EditWidth->Text(), "2000");
        test::ChooseComboItem(f.ComboBoxX, kUnitCm);
        // With no usable resolution there is nothing to convert by, so the unit changes while the
        // number stays as it was.
        EXPECT_EQ(f.EditWidth->Text(), "2000");
        TypeDpi(f, "600");
    });
}

// The cases cover a width that is no number, a resolution spelt with the letter O, a zero
// resolution, too many pixels, less than one pixel, and a number far beyond any integer type.
TEST_F(FileNew, ValuesThatCannotMakeACanvasAreRefusedAndNothingIsBuilt) {
    const struct {
        const char *width, *dpi;
    } cases[] = {{"abc", "600"}, {"2000", "6OO"}, {"2000", "0"}, {"40000", "600"}, {"0.4", "600"}, {"1e300", "600"}};
    const int styles = form.Styles.Count();
    for (const auto& c : cases) {
        ClearShownMessageBoxes();
        // One answer is queued for each case, and the count after the dialog checks that exactly
        // one message was shown.
        PushScriptedMessageBoxAnswer(1);
        TMDIChild* child = ChooseFileNew([&c](TFormNew& f) {
            SizePage(f);
            test::ChooseComboItem(f.ComboBoxX, kUnitPixel);
            TypeDpi(f, c.dpi);
            Type(f.EditWidth, c.width);
            f.BitBtnOk->Click();
            // No modal result after the click means the refusal left the dialog open with its
            // values, so the user can correct them.
            EXPECT_EQ(f.ModalResult(), mrNone) << c.width << " " << c.dpi;
            // Usable values go back into the fields, as the dialog keeps its texts for the next
            // opening; ChooseFileNew then cancels it.
            TypeDpi(f, "600");
            Type(f.EditWidth, "2000");
        });
        EXPECT_EQ(child, nullptr) << c.width << " " << c.dpi;
        EXPECT_EQ(ShownMessageBoxes().size(), 1u) << c.width << " " << c.dpi;
    }
    // A refused size must not enter the recent sizes either.
    EXPECT_EQ(form.Styles.Count(), styles);
}

// A side in pixels typed while the resolution field is cleared to be typed anew is the side the
// document gets: the resolution's keys do not write the side's former size back over it.
TEST_F(FileNew, ASideTypedWhileTheResolutionIsRetypedIsKept) {
    TMDIChild* child = ChooseFileNew([](TFormNew& f) {
        SizePage(f);
        test::ChooseComboItem(f.ComboBoxX, kUnitPixel);
        test::ChooseComboItem(f.ComboBoxY, kUnitPixel);
        TypeDpi(f, "600");
        Type(f.EditWidth, "2000");
        // The empty resolution is the state between deleting the old number and typing the new
        // one. If the former side were written back when 300 arrives, the document would be 2000
        // pixels wide instead of 900.
        TypeDpi(f, "");
        Type(f.EditWidth, "900");
        TypeDpi(f, "300");
        f.BitBtnOk->Click();
    });
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->document->width, 900);
    EXPECT_EQ(child->document->GetDpi(), 300);
}

TEST_F(FileNew, TransparentAndColouredBackgrounds) {
    TMDIChild* clear = ChooseFileNew([](TFormNew& f) {
        SizePage(f);
        TypeDpi(f, "600");
        test::ChooseComboItem(f.ComboBoxX, kUnitPixel);
        test::ChooseComboItem(f.ComboBoxY, kUnitPixel);
        Type(f.EditWidth, "300");
        Type(f.EditHeight, "200");
        test::ChooseComboItem(f.ComboBoxLayer, 2);
        test::ChooseComboItem(f.ComboBoxAlpha, 0);
        EXPECT_EQ(*f.ColorImage.GetPixelPtr(1, 1), 0xFFFFFFFFu);  // the checkerboard's white corner
        f.BitBtnOk->Click();
    });
    ASSERT_NE(clear, nullptr);
    ASSERT_EQ(clear->document->GetLayerCount(), 1);
    // A transparent background leaves the new layer without a single pixel tile.
    EXPECT_FALSE(clear->document->GetActiveLayer()->tiles32.HasTiles());

    // A click on the swatch chooses the colour and switches the background to it.
    PushScriptedColorAnswer(TScriptedColorAnswer{true, 0x00996633u, -1});
    // No size or layer type is set in this opening: the 300 x 200 pixels and the layer choice are
    // still those of the opening before.
    TMDIChild* coloured = ChooseFileNew([](TFormNew& f) {
        // The mouse events go to the tab sheet, at a point five pixels inside the swatch's corner,
        // and reach the paint box from there.
        test::MouseDown(f.TabSheetSize, f.PaintBoxColor->Left() + 5, f.PaintBoxColor->Top() + 5);
        test::MouseUp(f.TabSheetSize, f.PaintBoxColor->Left() + 5, f.PaintBoxColor->Top() + 5);
        // The colour dialog's answer has blue in its high byte and red in its low one, so
        // 0x00996633 becomes 0xFF336699 once red and blue are exchanged and full opacity is added.
        EXPECT_EQ(f.BackColor, 0xFF336699u);
        EXPECT_EQ(f.ComboBoxAlpha->ItemIndex(), 1);
        EXPECT_EQ(*f.ColorImage.GetPixelPtr(5, 5), 0xFF336699u);
        EXPECT_EQ(*f.PreviewImage.GetPixelPtr(60, 76), 0xFF336699u);
        f.BitBtnOk->Click();
    });
    ASSERT_NE(coloured, nullptr);
    CMangaEngine* doc = coloured->document;
    // The coloured background is a layer of its own: a vector layer at the bottom holding one
    // object in that colour, with the layer to draw on above it and active.
    ASSERT_EQ(doc->GetLayerCount(), 2);
    const CMangaLayer* back = doc->layers.Get(0);
    ASSERT_EQ(back->kind, CMangaLayer::kKindVector);
    ASSERT_EQ(back->objects.Count(), 1);
    EXPECT_EQ(back->objects.Get(0)->prop.color, 0xFF336699u);
    EXPECT_EQ(doc->GetActiveLayer()->kind, CMangaLayer::kKind32);
}

TEST_F(FileNew, ATemplateOpensAsANewUntitledDocument) {
    // Two templates, one in a subfolder, saved from documents of the program.
    const std::string folder = main_->templateFolder;
    // With -p the command also succeeds when the folder is already there; the quotes keep a path
    // with spaces in one piece.
    std::system(("mkdir -p '" + folder + "sub'").c_str());
    TMDIChild* source = NewWindow();
    ASSERT_TRUE(source->SaveToFile(folder + "page.svk"));
    source->Close();
    test::Pump();
    TMDIChild* other = NewWindow();
    ASSERT_TRUE(other->SaveToFile(folder + "sub/inner.svk"));
    other->Close();
    test::Pump();
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the dialog lists the folder.
    std::ofstream(folder + "broken.svk") << "not a document";

    TMDIChild* child = ChooseFileNew([](TFormNew& f) {
        f.PageControl->SetActivePageIndex(1);
        f.PageControlChange(f.PageControl);
        // Nothing is chosen yet on the template page, so there is nothing OK could open.
        EXPECT_FALSE(f.BitBtnOk->Enabled());
        const TStrings& items = f.ListBoxTemplate->Items();
        const int page = items.IndexOf("page.svk"), inner = items.IndexOf("sub/inner.svk");
        const int broken = items.IndexOf("broken.svk");
        ASSERT_GE(page, 0);
        ASSERT_GE(inner, 0);
        ASSERT_GE(broken, 0);
        // A file whose thumbnail cannot be read shows no picture.
        f.ListBoxTemplate->SetItemIndex(broken);
        // The click handler is called after each index set by the test, since it is what loads the
        // thumbnail and updates the status line.
        f.ListBoxTemplateClick(f.ListBoxTemplate);
        EXPECT_EQ(f.TemplateImage.pixels, nullptr);
        f.ListBoxTemplate->SetItemIndex(page);
        f.ListBoxTemplateClick(f.ListBoxTemplate);
        EXPECT_TRUE(f.BitBtnOk->Enabled());
        EXPECT_EQ(f.StatusBar->SimpleText(), "1200 * 1700 pixel");
        EXPECT_NE(f.TemplateImage.pixels, nullptr);
        f.ListBoxTemplate->SetItemIndex(inner);
        f.ListBoxTemplateClick(f.ListBoxTemplate);
        EXPECT_FALSE(f.GetTemplatePath().empty());
        // A double-click confirms the dialog by itself; no step here presses OK.
        f.ListBoxTemplateDblClick(f.ListBoxTemplate);
    });
    ASSERT_NE(child, nullptr);
    // The document does not take the template's name, so a later save has to ask for one instead
    // of writing over the template.
    EXPECT_EQ(child->document->GetName(), "Untitled");
    EXPECT_EQ(child->document->width, 1200);
    EXPECT_EQ(child->document->rev, 0);
    EXPECT_TRUE(PathExists(folder + "sub/inner.svk"));
    // Back to the size page for the other tests.
    ChooseFileNew([](TFormNew& f) { SizePage(f); });
}

TEST_F(FileNew, ChoicesAndStylesWrittenAtCloseReadBackEqual) {
    ChooseFileNew([](TFormNew& f) {
        SizePage(f);
        TypeDpi(f, "600");
        test::ChooseComboItem(f.ComboBoxType, 9);  // A4: 4960.63 pixels wide
        test::ChooseComboItem(f.ComboBoxLayer, 3);
        f.ComboBoxAlpha->SetItemIndex(1);
        f.BackColor = 0xFF102030u;
        f.BitBtnOk->Click();
    });
    // The close handler is called directly: it writes the settings while the main window lives on.
    // The timers are then started again for that window's further use.
    TCloseAction action = TCloseAction::Hide;
    main_->OnClose(main_, action);
    main_->StartTimers();
    CMangaStyles back;
    // Zero is the loader's answer for success.
    ASSERT_EQ(LoadCanvasPresets(&back, main_->settingsFolder + "style.xml"), 0);
    ASSERT_EQ(back.Count(), form.Styles.Count());
    for (int i = 0; i < back.Count(); ++i)
        EXPECT_TRUE(CMangaStyles::IsSameStyle(back.Get(i), form.Styles.Get(i))) << i;

    // A dialog made from the saved settings shows the same size, units and choices.
    CConfigFile saved;
    ASSERT_TRUE(saved.Load(main_->settingsFolder + "config.xml"));
    int32_t width = 0;
    ASSERT_TRUE(saved.GetNum("NewWindow", "Width", width));
    EXPECT_EQ(width, 4961);
    auto* again = new TFormNew();
    again->Setup(&saved, main_->settingsFolder, main_->templateFolder);
    // The config holds whole pixels, so the width is worked back from them: 4961 / 600 * 2.54 =
    // 21.0016, written as "21.00" and not as the "21" that choosing A4 gives.
    EXPECT_EQ(again->EditWidth->Text(), "21.00");
    EXPECT_EQ(again->ComboBoxX->ItemIndex(), kUnitCm);
    EXPECT_EQ(again->StatusBar->SimpleText(), "4961 * 7016 pixel");
    EXPECT_EQ(again->ComboBoxLayer->ItemIndex(), 3);
    EXPECT_EQ(again->ComboBoxAlpha->ItemIndex(), 1);
    EXPECT_EQ(again->BackColor, 0xFF102030u);
    EXPECT_EQ(again->Styles.Count(), form.Styles.Count());
    delete again;
}

// Runs without the shell: the dialog is set up from a config made here and a folder of its own, so
// the defaults seen are not another test's choices.
TEST(NewImageDialog, DefaultsAndAnUnreadableStyleFileLeftAsItIs) {
    EnsureTestApp();
    const std::string folder = GetPrivateTempFolder() + "/new_image_settings/";
    // The folder is emptied first, so that a style file from an earlier run cannot take part.
    std::system(("rm -rf '" + folder + "' && mkdir -p '" + folder + "'").c_str());
    // The text stops inside a tag, so it cannot be parsed as XML.
    const std::string broken = "<Styles><Style width=\"1\"";
    std::ofstream(folder + "style.xml") << broken;
    CConfigFile config;
    config.SetNum("NewWindow", "Layer", 9);  // no such item: passed over
    config.SetNum("NewWindow", "Dpi", -5);
    auto* form = new TFormNew();
    form->Setup(&config, folder, folder);
    EXPECT_EQ(form->EditWidth->Text(), "2000");
    EXPECT_EQ(form->EditHeight->Text(), "2000");
    // The resolution of -5 is passed over like the layer number, and both fields fall back to
    // their defaults.
    EXPECT_EQ(form->ComboBoxDpi->Text(), "600");
    EXPECT_EQ(form->ComboBoxLayer->ItemIndex(), 2);
    EXPECT_EQ(form->ComboBoxAlpha->ItemIndex(), 0);
    EXPECT_EQ(form->Styles.Count(), 0);
    EXPECT_TRUE(form->stylesUnreadable);
    // A style is added so that there is something to save. SaveSettings still reports success but
    // leaves the unreadable file alone, as writing it would destroy whatever the user might yet
    // recover from it.
    form->Styles.AddStyle(TMangaStyle{});
    EXPECT_TRUE(form->SaveSettings());
    std::ifstream in(folder + "style.xml");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, broken);
    delete form;
}

TEST_F(FileNew, GridDialogValuesReachTheCanvasGrid) {
    TMDIChild* child = NewWindow();
    ASSERT_NE(child, nullptr);
    TFormGridSet& grid = GridSetForm();
    test::RunSoon([&grid] {
        grid.ButtonResetPixelClick(grid.ButtonResetPixel);
        EXPECT_EQ(grid.EditWidthPixel->Text(), "100");
        // The page that is open at OK decides the unit: page 0 gives pixels, which arrives below
        // as a `gridUnit` of 0.
        grid.PageControl->SetActivePageIndex(0);
        grid.EditWidthPixel->SetText("40");
        // Below the smallest spacing: the 3 arrives as 5, while the width of 40 is within range
        // and arrives unchanged.
        grid.EditHeightPixel->SetText("3");
        // The zoom control clamps at once, 300 becoming 256, whereas the typed spacings are only
        // checked after OK.
        grid.UpDownZoom->SetPosition(300);
        EXPECT_EQ(grid.UpDownZoom->Position(), 256);
        grid.UpDownZoom->SetPosition(5);
        grid.BitBtnOk->Click();
    });
    ASSERT_TRUE(main_->ChooseMenuItem("ViewGridSetItem"));
    EXPECT_EQ(main_->system.gridUnit, 0);
    EXPECT_EQ(main_->system.gridPixelX, 40);
    EXPECT_EQ(main_->system.gridPixelY, 5);
    EXPECT_EQ(main_->system.gridZoom, 5);

    // The canvas draws its lines 40 pixels apart at zoom 1.
    main_->system.gridShow = 1;
    // At zoom 1 a canvas pixel is a picture pixel, so the spacing of 40 can be measured directly
    // in the picture.
    child->view.info->SetZoomClamped(1.0);
    CImage32 picture;
    ASSERT_TRUE(picture.Resize(600, 400));
    picture.Fill(0xFFFFFFFFu);
    child->view.DrawGrid(&picture, NRECT(0, 0, 600, 400), false);
    std::vector<int> columns;
    for (int x = 0; x < 600; ++x) {
        bool line = true;
        // A column counts as a grid line only if ten pixels in a row down it are not white. The
        // horizontal lines, 5 pixels apart, cross every column but do not fill it.
        for (int y = 100; y < 110; ++y) line = line && *picture.GetPixelPtr(x, y) != 0xFFFFFFFFu;
        if (line) columns.push_back(x);
    }
    // Three lines give at least two gaps to compare; with fewer, the loop below would check little
    // or nothing.
    ASSERT_GE(columns.size(), 3u);
    for (size_t i = 1; i < columns.size(); ++i) EXPECT_EQ(columns[i] - columns[i - 1], 40);

    // Reopened on the cm page; values outside the range are clamped, reset and cancel keep them.
    main_->system.gridUnit = 1;
    test::RunSoon([&grid] {
        // The dialog opens on the page of the unit in use, here centimetres.
        EXPECT_EQ(grid.PageControl->ActivePageIndex(), 1);
        EXPECT_EQ(grid.EditWidthCm->Text(), "1.00");
        grid.EditWidthCm->SetText("0.05");
        grid.EditHeightCm->SetText("250");
        grid.BitBtnOk->Click();
    });
    ASSERT_TRUE(main_->ChooseMenuItem("ViewGridSetItem"));
    // The range is 0.1 to 100 cm: 0.05 is raised to the lower end and 250 is brought down to the
    // upper one.
    EXPECT_EQ(main_->system.gridCmX, 0.1);
    EXPECT_EQ(main_->system.gridCmY, 100.0);
    // Reset changes only the field on the page; the grid takes values at OK, so cancelling keeps
    // the 100 cm.
    test::RunSoon([&grid] {
        grid.ButtonResetCmClick(grid.ButtonResetCm);
        EXPECT_EQ(grid.EditHeightCm->Text(), "1.0");
        grid.BitBtnCancel->Click();
    });
    ASSERT_TRUE(main_->ChooseMenuItem("ViewGridSetItem"));
    EXPECT_EQ(main_->system.gridCmY, 100.0);
    main_->system.gridUnit = 1;
    main_->system.gridPixelX = main_->system.gridPixelY = 100;
    main_->system.gridZoom = 8;
}

}  // namespace
}  // namespace tavu
