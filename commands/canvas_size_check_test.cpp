// The canvas size and resolution dialogs hold what the user types to the ranges File > New holds it
// to: a side or a resolution out of range, in any field and any unit, is refused with New's message,
// the dialog stays open for the field to be mended, and the page is as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "commands/canvas_commands.h"
#include "commands/canvas_dialogs.h"
#include "commands/canvas_size_check.h"
#include "commands/command_host_test_util.h"
#include "image/runtime_info.h"
#include "platform/forms_button.h"
#include "platform/forms_check_box.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_edit.h"
#include "platform/services_message_box.h"
#include "platform/test_driver.h"
#include "support/textcode/sjis_utf8.h"

using namespace tavu;
using testing_util::TCommandBench;
using testing_util::TTestHost;

namespace {

enum class ESizingDialog { kCanvasSize, kResolution };
enum class ESizingField { kWidth, kHeight, kDpi };

struct TSizingTyped {
    ESizingDialog dialog;
    ESizingField field;
    int32_t unit;
    std::string text;
};

std::string SizingCaseName(const TSizingTyped& t) {
    const char* fields[] = {"width", "height", "dpi"};
    return std::string(t.dialog == ESizingDialog::kCanvasSize ? "canvas size " : "resolution ") + fields[int(t.field)] +
           " unit " + std::to_string(t.unit) + " \"" + t.text + "\"";
}

// Opens the dialog through its menu command, types the text into the field in the unit (the other
// side left as it is), presses OK (the warning answered) and then, the dialog still open, Cancel.
// Answers the texts of the message boxes shown, whether the dialog stayed open after OK and whether
// the field typed into had the focus then.
std::vector<std::string> TypeIntoSizingDialogAndOk(const TSizingTyped& t, bool* stayedOpen, bool* focused) {
    platform::ClearShownMessageBoxes();
    TFormResize2& resize = Resize2Form();
    TFormResample& resample = ResampleForm();
    const bool canvas = t.dialog == ESizingDialog::kCanvasSize;
    platform::TForm* form = canvas ? static_cast<platform::TForm*>(&resize) : &resample;
    platform::TComboBox* units = t.field == ESizingField::kHeight ? (canvas ? resize.ComboBoxY : resample.ComboBoxY)
                                                            : (canvas ? resize.ComboBoxX : resample.ComboBoxX);
    platform::TEdit* edit = t.field == ESizingField::kDpi      ? resample.EditDpi
                            : t.field == ESizingField::kHeight ? (canvas ? resize.EditHeight : resample.EditHeight)
                            : canvas                     ? resize.EditWidth
                                                         : resample.EditWidth;
    platform::TBitBtn* ok = canvas ? resize.BitBtnOk : resample.BitBtnOk;
    platform::TBitBtn* cancel = canvas ? resize.BitBtnCancel : resample.BitBtnCancel;
    const bool aspect = resample.CheckBoxAspect->Checked();
    resample.CheckBoxAspect->SetChecked(false);
    platform::test::RunSoon([&] {
        if (t.field != ESizingField::kDpi) platform::test::ChooseComboItem(units, t.unit);
        edit->SetText(t.text);
        platform::test::KeyUp(edit, '0');
        platform::PushScriptedMessageBoxAnswer(1);
        ok->Click();
        platform::test::Pump();
        *stayedOpen = form->Visible();
        // The window system gives the dialog the activation back once the message has gone.
        platform::test::ActivationLeavesAndReturns(form);
        *focused = edit->Focused();
        platform::test::ChooseComboItem(units, 0);
        cancel->Click();
    });
    if (canvas)
        CmdResizeCanvas();
    else
        CmdChangeResolution();
    resample.CheckBoxAspect->SetChecked(aspect);
    platform::ClearScriptedMessageBoxAnswers();
    std::vector<std::string> texts;
    for (const platform::TShownMessageBox& box : platform::ShownMessageBoxes()) texts.push_back(box.text);
    return texts;
}

TEST(CanvasSizeCheck, SizesAndResolutionsOutOfRangeAreRefusedInEveryFieldAndUnit) {
    TCommandBench b(300, 200, CMangaLayer::kKind32);
    TTestHost host(&b);
    const std::string sizeRefused = InLanguage(kCanvasSizeRefused);
    const std::string dpiRefused = InLanguage(kResolutionRefused);
    std::vector<TSizingTyped> cases;
    for (const char* text : {"-5", "0", "32761", "99999999"}) {
        cases.push_back({ESizingDialog::kCanvasSize, ESizingField::kWidth, kUnitPixel, text});
        cases.push_back({ESizingDialog::kCanvasSize, ESizingField::kHeight, kUnitPixel, text});
        cases.push_back({ESizingDialog::kResolution, ESizingField::kWidth, kUnitPixel, text});
        cases.push_back({ESizingDialog::kResolution, ESizingField::kHeight, kUnitPixel, text});
        cases.push_back({ESizingDialog::kResolution, ESizingField::kDpi, kUnitPixel, text});
    }
    // At 600 dpi 139 cm and 55 inches are more than 32760 pixels, 0.001 cm rounds to no pixel, and
    // 16500 % of 200 pixels is 33000; beyond int32 a resolution is still a number out of range.
    cases.push_back({ESizingDialog::kCanvasSize, ESizingField::kWidth, kUnitCm, "139"});
    cases.push_back({ESizingDialog::kCanvasSize, ESizingField::kHeight, kUnitPercent, "16500"});
    cases.push_back({ESizingDialog::kResolution, ESizingField::kWidth, kUnitInch, "55"});
    cases.push_back({ESizingDialog::kResolution, ESizingField::kHeight, kUnitCm, "0.001"});
    cases.push_back({ESizingDialog::kResolution, ESizingField::kDpi, kUnitPixel, "99999999999"});
    for (const TSizingTyped& t : cases) {
        SCOPED_TRACE(SizingCaseName(t));
        bool stayedOpen = false, focused = false;
        const std::vector<std::string> said = TypeIntoSizingDialogAndOk(t, &stayedOpen, &focused);
        EXPECT_TRUE(stayedOpen);
        EXPECT_TRUE(focused) << "the field to mend";
        ASSERT_EQ(said.size(), 1u);
        EXPECT_EQ(said[0], t.field == ESizingField::kDpi ? dpiRefused : sizeRefused);
        EXPECT_EQ(b.doc->width, 300);
        EXPECT_EQ(b.doc->height, 200);
        EXPECT_EQ(b.doc->GetDpi(), 600);
        EXPECT_FALSE(b.undo.HasUndo());
    }
}

TEST(CanvasSizeCheck, ARefusedSizeMendedInTheOpenDialogIsTakenAndTheMessageFollowsTheLanguage) {
    TCommandBench b(300, 200, CMangaLayer::kKind32);
    TTestHost host(&b);
    TFormResize2& form = Resize2Form();
    GetRuntimeInfo().language = 1;
    platform::ClearShownMessageBoxes();
    platform::test::RunSoon([&] {
        form.EditWidth->SetText("-5");
        platform::test::KeyUp(form.EditWidth, '5');
        platform::PushScriptedMessageBoxAnswer(1);
        form.BitBtnOk->Click();
        platform::test::Pump();
        form.EditWidth->SetText("250");
        platform::test::KeyUp(form.EditWidth, '0');
        form.BitBtnOk->Click();
    });
    CmdResizeCanvas();
    GetRuntimeInfo().language = 0;
    ASSERT_EQ(platform::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(platform::ShownMessageBoxes()[0].text, "Enter a width and a height from 1 to 32760 pixels.");
    EXPECT_EQ(b.doc->width, 250);
    EXPECT_EQ(b.doc->height, 200);
    EXPECT_EQ(b.LastCaption(), "Resize");
}

// The sides and resolutions at the ends of the ranges are taken, the sides as the canvas rounds them.
TEST(CanvasSizeCheck, TheEndsOfTheRangesAreTaken) {
    EXPECT_TRUE(IsCanvasSide(1));
    EXPECT_TRUE(IsCanvasSide(0.5));
    EXPECT_TRUE(IsCanvasSide(32760.4));
    EXPECT_FALSE(IsCanvasSide(0.49));
    EXPECT_FALSE(IsCanvasSide(32760.5));
    EXPECT_FALSE(IsCanvasSide(std::nan("")));
    EXPECT_TRUE(IsDocumentResolution(1));
    EXPECT_TRUE(IsDocumentResolution(10000));
    EXPECT_FALSE(IsDocumentResolution(0));
    EXPECT_FALSE(IsDocumentResolution(10001));
}

}  // namespace
