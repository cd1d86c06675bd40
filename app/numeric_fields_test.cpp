// Fields that size or place something, cleared or filled with what is no number, as a user may leave
// them before OK: the sizing dialogs and File > New refuse such a text with New's message, the other
// dialogs keep the value the field held, so that nothing becomes 0 or 1 pixel, or 600 dpi, by an
// empty or foreign text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell_fixture.h"
#include "commands/canvas_dialogs.h"
#include "commands/canvas_size_check.h"
#include "commands/grid_dialog.h"
#include "commands/panel_division_dialog.h"
#include "commands/selection_dialogs.h"
#include "document_objects/form_move.h"
#include "filter_dialogs/form_filter_ryusen.h"
#include "panels/layers/form_layer.h"
#include "platform/forms_button.h"
#include "platform/forms_check_box.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_edit.h"
#include "platform/forms_up_down.h"
#include "platform/services_message_box.h"
#include "platform/test_driver.h"
#include "settings/preferences_exchange.h"
#include "shortcuts/form_env.h"
#include "support/manga_system.h"
#include "support/textcode/sjis_utf8.h"

using namespace tavu;
using namespace platform;

namespace {

// What a user may leave in a field: nothing, letters, full-width digits, a sign alone, a number
// beyond any double, blanks.
std::vector<std::string> GarbledTexts() {
    return {"", "abc", Utf8ToSjis("１２"), "-", "1e400", " "};
}


// The number fields of the three sizing dialogs and of File > New, each given a text as a user may
// leave it: what File > New cannot read as a number is refused with its message in every one of
// them, as are sides and resolutions out of range, and in every case the dialog stays open with the
// refused field focused and its text selected (what the user types next replaces it), the page as it
// was; what File > New reads as a number is taken as it reads it.
enum class ESizingDialog { kCanvasSize, kResolution, kLayerScaling, kNew };
enum class ENumberKind { kSide, kResolution };

struct TNumberCase {
    ENumberKind kind;
    const char* text;
    // What the page's side or resolution becomes; 0 where the text is refused with the message.
    int32_t taken;
    const TLanguageText* refusal;
};

const TNumberCase kNumberCases[] = {
    {ENumberKind::kSide, "abc", 0, &kNumberRefused},
    {ENumberKind::kSide, "", 0, &kNumberRefused},
    {ENumberKind::kSide, "12.5", 13, nullptr},
    {ENumberKind::kSide, " 12", 12, nullptr},
    {ENumberKind::kSide, "0", 0, &kCanvasSizeRefused},
    {ENumberKind::kResolution, "abc", 0, &kNumberRefused},
    {ENumberKind::kResolution, "", 0, &kNumberRefused},
    {ENumberKind::kResolution, "12.5", 0, &kNumberRefused},
    {ENumberKind::kResolution, " 12", 12, nullptr},
    {ENumberKind::kResolution, "0", 0, &kResolutionRefused},
    {ENumberKind::kResolution, "10001", 0, &kResolutionRefused},
    {ENumberKind::kResolution, "-3", 0, &kResolutionRefused},
    {ENumberKind::kResolution, "99999999", 0, &kResolutionRefused},
};

// A dialog's number fields and buttons, and how the user opens it.
struct TSizingForm {
    TForm* form;
    TEdit* width;
    TEdit* height;
    TControl* resolution;  // null where the user cannot type one
    TBitBtn* ok;
    TBitBtn* cancel;
};

TSizingForm SizingForm(ESizingDialog dialog) {
    TFormResize2& resize = Resize2Form();
    TFormResample& resample = ResampleForm();
    TFormNew& created = NewImageForm();
    switch (dialog) {
        case ESizingDialog::kCanvasSize:
            return {&resize, resize.EditWidth, resize.EditHeight, nullptr, resize.BitBtnOk, resize.BitBtnCancel};
        case ESizingDialog::kResolution:
        case ESizingDialog::kLayerScaling:
            return {&resample,
                    resample.EditWidth,
                    resample.EditHeight,
                    dialog == ESizingDialog::kResolution ? resample.EditDpi : nullptr,
                    resample.BitBtnOk,
                    resample.BitBtnCancel};
        case ESizingDialog::kNew:
            break;
    }
    return {&created, created.EditWidth, created.EditHeight, created.ComboBoxDpi, created.BitBtnOk,
            created.BitBtnCancel};
}

class NumericFields : public ShellFixture {
protected:
    static bool OpenSizingDialog(ESizingDialog dialog);
};

bool NumericFields::OpenSizingDialog(ESizingDialog dialog) {
    switch (dialog) {
        case ESizingDialog::kCanvasSize:
            return main_->ChooseMenuItem("EditResizeItem");
        case ESizingDialog::kResolution:
            return main_->ChooseMenuItem("EditResampleItem");
        case ESizingDialog::kLayerScaling:
            test::OpenMenu(FormLayer->Item("EditItem"));
            if (!FormLayer->Item("EditZoomItem")->Enabled()) return false;
            test::ChooseMenuItem(FormLayer->Item("EditZoomItem"));
            return true;
        case ESizingDialog::kNew:
            break;
    }
    return main_->ChooseMenuItem("FileNewItem");
}

std::string NumberFieldText(TControl* field) {
    if (auto* edit = dynamic_cast<TEdit*>(field)) return edit->Text();
    return static_cast<TComboBox*>(field)->Text();
}

// The user types the text into the field: the field changes, then the key comes up.
void TypeInto(TControl* field, const std::string& text) {
    if (auto* edit = dynamic_cast<TEdit*>(field)) edit->SetText(text);
    else static_cast<TComboBox*>(field)->SetText(text);
    test::KeyUp(field, 'A');
}

// What a page shows of the sizes: its canvas, its active layer and its resolution.
struct TPageSizes {
    int32_t width, height, layerWidth, layerHeight, dpi;
    bool operator==(const TPageSizes&) const = default;
};

TPageSizes SizesOf(const TMDIChild* child) {
    const CMangaEngine& doc = *child->document;
    const CMangaLayer* layer = doc.GetActiveLayer();
    return {doc.width, doc.height, layer->GetWidth(), layer->GetHeight(), doc.GetDpi()};
}

TEST_F(NumericFields, EverySizingDialogAndFileNewRefuseWhatNewCannotReadAndFocusTheRefusedField) {
    const char* const dialogNames[] = {"canvas size", "resolution", "layer scaling", "File > New"};
    const char* const fieldNames[] = {"width", "height", "resolution"};
    // Each side typed on its own: with the aspect kept, a side refused would take the other with it.
    const bool resizeAspect = Resize2Form().CheckBoxAspect->Checked();
    const bool resampleAspect = ResampleForm().CheckBoxAspect->Checked();
    Resize2Form().CheckBoxAspect->SetChecked(false);
    ResampleForm().CheckBoxAspect->SetChecked(false);
    const auto closeEveryPage = [] {
        while (main_->MDIChildCount() > 0) {
            main_->DiscardDocumentWindow(static_cast<TMDIChild*>(main_->MDIChildren(0)));
            test::Pump();
        }
    };
    for (const ESizingDialog dialog : {ESizingDialog::kCanvasSize, ESizingDialog::kResolution,
                                       ESizingDialog::kLayerScaling, ESizingDialog::kNew}) {
        const TSizingForm f = SizingForm(dialog);
        // A page at 600 dpi smaller than the sides typed, so that a layer scaled to them grows to
        // their size (made smaller, it keeps its grid); a new one after each case that changed it.
        TMDIChild* page = nullptr;
        for (const TNumberCase& c : kNumberCases) {
            for (int which = 0; which < 3; ++which) {
                TControl* field = which == 0 ? f.width : which == 1 ? f.height : f.resolution;
                if ((which == 2) != (c.kind == ENumberKind::kResolution) || !field) continue;
                SCOPED_TRACE(std::string(dialogNames[int(dialog)]) + ", " + fieldNames[which] + " \"" + c.text + "\"");
                if (!page) page = NewWindow(10, 8);
                ASSERT_NE(page, nullptr);
                const TPageSizes before = SizesOf(page);
                const int windows = main_->MDIChildCount();
                ClearShownMessageBoxes();
                bool widthFocusedFirst = false, stayedOpen = false;
                std::string mended;
                test::RunSoon([&] {
                    test::Activate(f.form);
                    widthFocusedFirst = f.width->Focused();
                    if (dialog == ESizingDialog::kNew) {
                        NewImageForm().ComboBoxDpi->SetText("600");
                        NewImageForm().SizeEdit.SetSize(kUnitPixel, kUnitPixel, 10, 8, 600);
                    }
                    TypeInto(field, c.text);
                    PushScriptedMessageBoxAnswer(1);  // the refusal's OK, or the larger page's
                    f.ok->Click();
                    test::Pump();
                    stayedOpen = f.form->Visible() && f.form->ModalResult() == mrNone;
                    if (!stayedOpen) return;
                    // The message gone, the dialog is active again and the user types on.
                    test::ActivationLeavesAndReturns(f.form);
                    test::TypeInFocus("7");
                    mended = NumberFieldText(field);
                    f.cancel->Click();
                });
                ASSERT_TRUE(OpenSizingDialog(dialog));
                test::Pump();
                ClearScriptedMessageBoxAnswers();
                EXPECT_TRUE(widthFocusedFirst) << "a dialog opened anew starts at the width";
                if (c.refusal) {
                    EXPECT_TRUE(stayedOpen);
                    EXPECT_EQ(mended, "7") << "the refused field has the focus, its text selected";
                    ASSERT_EQ(ShownMessageBoxes().size(), 1u);
                    EXPECT_EQ(ShownMessageBoxes()[0].text, InLanguage(*c.refusal));
                    EXPECT_EQ(main_->MDIChildCount(), windows);
                    EXPECT_TRUE(SizesOf(page) == before);
                    EXPECT_FALSE(page->CanUndo());
                } else {
                    EXPECT_FALSE(stayedOpen);
                    for (const TShownMessageBox& box : ShownMessageBoxes())
                        for (const TLanguageText* refusal : {&kNumberRefused, &kCanvasSizeRefused, &kResolutionRefused})
                            EXPECT_NE(box.text, InLanguage(*refusal));
                    if (dialog == ESizingDialog::kNew) {
                        ASSERT_EQ(main_->MDIChildCount(), windows + 1) << "no document was made";
                    }
                    const TPageSizes after = SizesOf(dialog == ESizingDialog::kNew ? main_->GetActiveChild() : page);
                    const int32_t shown = which == 2                                  ? after.dpi
                                          : dialog == ESizingDialog::kLayerScaling ? (which == 0 ? after.layerWidth
                                                                                                  : after.layerHeight)
                                          : which == 0                                ? after.width
                                                                                      : after.height;
                    EXPECT_EQ(shown, c.taken);
                    closeEveryPage();
                    page = nullptr;
                }
            }
        }
        closeEveryPage();
    }
    Resize2Form().CheckBoxAspect->SetChecked(resizeAspect);
    ResampleForm().CheckBoxAspect->SetChecked(resampleAspect);
}

// The other dialogs that size or place something, each read as its command reads it after OK.
TEST_F(NumericFields, EveryPlacingDialogKeepsTheValueItsFieldHeld) {
    NewWindow(800, 600);
    for (const std::string& text : GarbledTexts()) {
        SCOPED_TRACE("\"" + text + "\"");
        TFormSelectExtend& extend = SelectExtendForm();
        extend.UpDownPixel->SetPosition(7);
        TypeInto(extend.Edit, text);
        EXPECT_EQ(extend.Pixels(), 7) << "selection grow and shrink";

        TFormSelectBorder& border = SelectBorderForm();
        border.UpDownPixel->SetPosition(9);
        TypeInto(border.Edit, text);
        EXPECT_EQ(border.UpDownPixel->Position(), 9) << "selection border";

        TFormKomaDiv& division = KomaDivForm();
        division.UpDownFrameMarginX->SetPosition(4);
        division.UpDownFrameMarginY->SetPosition(6);
        TypeInto(division.EditFrameMarginX, text);
        int32_t gapX = -1, gapY = -1;
        division.ReadMargins(&gapX, &gapY);
        EXPECT_EQ(gapX, 4) << "panel division";
        EXPECT_EQ(gapY, 6) << "panel division";

        TFormGridSet& grid = GridSetForm();
        CMangaSystem settings;
        settings.gridPixelX = 40;
        settings.gridPixelY = 50;
        grid.Load(settings);
        grid.PageControl->SetActivePageIndex(0);
        TypeInto(grid.EditWidthPixel, text);
        grid.Store(&settings);
        EXPECT_EQ(settings.gridPixelX, 40) << "grid";
        EXPECT_EQ(settings.gridPixelY, 50) << "grid";

        ASSERT_NE(FormMove, nullptr);
        FormMove->Reset(600);
        TypeInto(FormMove->EditX, "30");
        TypeInto(FormMove->EditX, text);
        EXPECT_EQ(FormMove->size.widthPixels, 30) << "move by an amount";

        ASSERT_NE(FormFilterRyusen, nullptr);
        FormFilterRyusen->ComboBoxRad->SetText("45");
        const double angle = FormFilterRyusen->GetAngle();
        FormFilterRyusen->ComboBoxRad->SetText(text);
        EXPECT_EQ(FormFilterRyusen->GetAngle(), angle) << "speed lines' angle";

        ASSERT_NE(FormEnv, nullptr);
        TPreferenceValues preferences;
        preferences.thumbWidth = 300;
        FormEnv->ComboBoxLong->SetText(text);
        ReadPreferences(*FormEnv, preferences);
        EXPECT_EQ(preferences.thumbWidth, 300) << "thumbnail size";
    }
}

}  // namespace
