// Fields that size or place something, cleared or filled with what is no number, as a user may leave
// them before OK: each keeps the value it held, so that nothing becomes 0 or 1 pixel by an empty or
// foreign text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell_fixture.h"
#include "commands/canvas_dialogs.h"
#include "commands/grid_dialog.h"
#include "commands/panel_division_dialog.h"
#include "commands/selection_dialogs.h"
#include "document_objects/form_move.h"
#include "filter_dialogs/form_filter_ryusen.h"
#include "platform/forms_check_box.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_edit.h"
#include "platform/forms_up_down.h"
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

// The user types the text: the field changes, then the key comes up.
void Type(TEdit* edit, const std::string& text) {
    edit->SetText(text);
    test::KeyUp(edit, 'A');
}

class NumericFields : public ShellFixture {};

TEST_F(NumericFields, TheCanvasSizeAndResolutionKeepTheSizeTheirFieldsHeld) {
    TMDIChild* child = NewWindow(2000, 1500);
    ASSERT_NE(child, nullptr);
    TFormResize2& resize = Resize2Form();
    TFormResample& resample = ResampleForm();
    for (const std::string& text : GarbledTexts()) {
        SCOPED_TRACE("\"" + text + "\"");
        // Both sides of the canvas size.
        test::RunSoon([&] {
            Type(resize.EditWidth, text);
            Type(resize.EditHeight, text);
            resize.BitBtnOk->Click();
        });
        ASSERT_TRUE(main_->ChooseMenuItem("EditResizeItem"));
        test::Pump();
        EXPECT_EQ(child->document->width, 2000);
        EXPECT_EQ(child->document->height, 1500);
        // The width of the resolution dialog with its aspect lock on: the height it shows stays.
        std::string heightShown;
        test::RunSoon([&] {
            resample.CheckBoxAspect->SetChecked(true);
            Type(resample.EditWidth, text);
            heightShown = resample.EditHeight->Text();
            resample.BitBtnOk->Click();
        });
        ASSERT_TRUE(main_->ChooseMenuItem("EditResampleItem"));
        test::Pump();
        EXPECT_EQ(heightShown, "1500");
        EXPECT_EQ(child->document->width, 2000);
        EXPECT_EQ(child->document->height, 1500);
    }
}

TEST_F(NumericFields, TheNewImageDialogRefusesOkAndKeepsItsSize) {
    TFormNew& form = NewImageForm();
    const int windows = main_->MDIChildCount();
    for (const std::string& text : GarbledTexts()) {
        SCOPED_TRACE("\"" + text + "\"");
        ClearShownMessageBoxes();
        bool stayedOpen = false;
        double heldWidth = 0;
        test::RunSoon([&] {
            form.PageControl->SetActivePageIndex(0);
            form.ComboBoxDpi->SetText("600");
            form.SizeEdit.SetSize(kUnitPixel, kUnitPixel, 2000, 1500, 600);
            Type(form.EditWidth, text);
            heldWidth = form.SizeEdit.widthPixels;
            PushScriptedMessageBoxAnswer(1);  // the warning's OK
            form.BitBtnOk->Click();
            test::Pump();
            stayedOpen = test::ModalWindowShown();
            form.BitBtnCancel->Click();
        });
        ASSERT_TRUE(main_->ChooseMenuItem("FileNewItem"));
        test::Pump();
        EXPECT_EQ(heldWidth, 2000);
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(ShownMessageBoxes().size(), 1u) << "the user is told to enter a number";
        EXPECT_EQ(main_->MDIChildCount(), windows);
    }
}

// The other dialogs that size or place something, each read as its command reads it after OK.
TEST_F(NumericFields, EveryPlacingDialogKeepsTheValueItsFieldHeld) {
    NewWindow(800, 600);
    for (const std::string& text : GarbledTexts()) {
        SCOPED_TRACE("\"" + text + "\"");
        TFormSelectExtend& extend = SelectExtendForm();
        extend.UpDownPixel->SetPosition(7);
        Type(extend.Edit, text);
        EXPECT_EQ(extend.Pixels(), 7) << "selection grow and shrink";

        TFormSelectBorder& border = SelectBorderForm();
        border.UpDownPixel->SetPosition(9);
        Type(border.Edit, text);
        EXPECT_EQ(border.UpDownPixel->Position(), 9) << "selection border";

        TFormKomaDiv& division = KomaDivForm();
        division.UpDownFrameMarginX->SetPosition(4);
        division.UpDownFrameMarginY->SetPosition(6);
        Type(division.EditFrameMarginX, text);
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
        Type(grid.EditWidthPixel, text);
        grid.Store(&settings);
        EXPECT_EQ(settings.gridPixelX, 40) << "grid";
        EXPECT_EQ(settings.gridPixelY, 50) << "grid";

        ASSERT_NE(FormMove, nullptr);
        FormMove->Reset(600);
        Type(FormMove->EditX, "30");
        Type(FormMove->EditX, text);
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
