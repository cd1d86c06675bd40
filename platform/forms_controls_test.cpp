// The control semantics forms rely on: which property setters fire events and which do not, the
// scroll-bar range rule, the up-down kept in step with its edit, captions that widen their control,
// and memos' scroll bars.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/forms_check_box.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_edit.h"
#include "platform/forms_form.h"
#include "platform/forms_label.h"
#include "platform/forms_memo.h"
#include "platform/forms_page_control.h"
#include "platform/forms_scroll_bar.h"
#include "platform/forms_string_grid.h"
#include "platform/forms_tool_bar.h"
#include "platform/forms_track_bar.h"
#include "platform/forms_up_down.h"
#include "platform/test_app.h"
#include "platform/test_driver.h"
#include "platform/test_tools.h"

using namespace platform;

namespace {

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApp();
        form = std::make_unique<TForm>("TControlsTestForm");
        form->SetClientSize(300, 200);
        form->Show();
        test::Pump();
    }
    std::unique_ptr<TForm> form;
    std::vector<std::string> log;
};

TEST_F(ControlsTest, SettingCheckedFiresOnClickOnlyWhenTheStateChanges) {
    auto* box = new TCheckBox(form.get(), "CheckBoxLock");
    box->SetBounds(10, 10, 100, 20);
    box->OnClick = [&](TObject*) { log.push_back(box->Checked() ? "on" : "off"); };
    box->SetChecked(true);
    box->SetChecked(true);
    box->SetChecked(false);
    EXPECT_EQ(log, (std::vector<std::string>{"on", "off"}));

    log.clear();
    test::Click(form.get(), 20, 20);  // the user's click toggles and fires once
    EXPECT_EQ(log, (std::vector<std::string>{"on"}));
    EXPECT_TRUE(box->Checked());
}

TEST_F(ControlsTest, ComboSettersFireNothingAndTheUsersChoiceFiresSelect) {
    auto* combo = new TComboBox(form.get(), "ComboBoxMode");
    combo->OnSelect = [&](TObject*) { log.push_back("select " + std::to_string(combo->ItemIndex())); };
    combo->OnChange = [&](TObject*) { log.push_back("change"); };
    for (const char* s : {"Normal", "Multiply", "Add"}) combo->Items().Add(s);
    combo->SetItemIndex(2);
    combo->SetText("Normal");
    EXPECT_EQ(combo->ItemIndex(), 0);
    // Refilling the list as the language switch does keeps the index and fires nothing.
    const int kept = combo->ItemIndex();
    combo->Items().Clear();
    for (const char* s : {"N", "M", "A"}) combo->Items().Add(s);
    combo->SetItemIndex(kept);
    EXPECT_TRUE(log.empty());

    test::ChooseComboItem(combo, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"select 1"}));

    // Without OnSelect the user's choice reaches OnChange.
    log.clear();
    combo->OnSelect = nullptr;
    test::ChooseComboItem(combo, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"change"}));
}

TEST_F(ControlsTest, SettingEditTextFiresOnChangeWhenItDiffers) {
    auto* edit = new TEdit(form.get(), "EditFillWidth");
    int changes = 0;
    edit->OnChange = [&](TObject*) { ++changes; };
    edit->SetText("15");
    edit->SetText("15");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(edit->Text(), "15");
}

TEST_F(ControlsTest, TrackBarPositionFiresOnChangeAlsoWhenTheRangeMovesIt) {
    auto* bar = new TTrackBar(form.get(), "TrackBarBrushRedraw");
    std::vector<int> seen;
    bar->OnChange = [&](TObject*) { seen.push_back(bar->Position()); };
    bar->SetMax(3);
    bar->SetPosition(3);
    bar->SetPosition(3);
    bar->SetMax(2);  // clamps the position
    bar->SetPosition(-5);
    EXPECT_EQ(seen, (std::vector<int>{3, 2, 0}));
}

TEST_F(ControlsTest, ScrollBarRangeFollowsMaxAndPage) {
    auto* bar = new TScrollBar(form.get(), "ScrollBarY", true);
    bar->SetBounds(280, 0, 17, 200);
    std::vector<std::string> events;
    bar->OnChange = [&](TObject*) { events.push_back("change " + std::to_string(bar->Position())); };
    bar->OnScroll = [&](TObject*, TScrollCode code, int& pos) {
        events.push_back("scroll " + std::to_string(int(code)) + " " + std::to_string(pos));
    };
    bar->SetMax(500);
    bar->SetRawPage(101);
    bar->SetLargeChange(32);
    EXPECT_EQ(bar->UserMax(), 400);  // Max - page + 1
    bar->SetPosition(1000);          // code may go up to Max; the Parts clamp themselves
    EXPECT_EQ(bar->Position(), 500);
    EXPECT_EQ(events, (std::vector<std::string>{"change 500"}));

    events.clear();
    bar->SetPosition(0);
    events.clear();
    bar->UserScroll(scPageDown);  // a page click moves by LargeChange, not by the page
    EXPECT_EQ(events, (std::vector<std::string>{"scroll 3 32", "change 32"}));

    // A page of 0 lets the user reach Max.
    bar->SetRawPage(0);
    EXPECT_EQ(bar->UserMax(), 500);
    // PageSize refuses a page larger than the range; the raw page does not check.
    bar->SetPageSize(1000);
    EXPECT_EQ(bar->PageSize(), 0);
}

TEST_F(ControlsTest, UpDownStaysInStepWithItsEdit) {
    auto* edit = new TEdit(form.get(), "EditFillAlpha");
    auto* ud = new TUpDown(form.get(), "UpDownFillAlpha");
    ud->SetMin(1);
    ud->SetMax(100);
    ud->SetAssociate(edit);
    ud->SetPosition(100);
    EXPECT_EQ(edit->Text(), "100");

    struct Case {
        const char* typed;
        int position;
    };
    for (const Case& c : {Case{"42", 42}, Case{"150", 42}, Case{"abc", 42}, Case{" 7 ", 7}, Case{"0", 7}}) {
        edit->SetText(c.typed);
        EXPECT_EQ(ud->Position(), c.position) << c.typed;
    }
    // Setting a position out of range brings it in and rewrites the edit.
    ud->SetPosition(150);
    EXPECT_EQ(ud->Position(), 100);
    EXPECT_EQ(edit->Text(), "100");

    // Arrows: OnClick after the change; Wrap goes round.
    std::vector<int> clicks;
    ud->OnClick = [&](TObject*, TUDBtnType) { clicks.push_back(ud->Position()); };
    ud->ClickArrow(btNext);
    ud->SetWrap(true);
    ud->ClickArrow(btNext);
    EXPECT_EQ(clicks, (std::vector<int>{100, 1}));
    EXPECT_EQ(edit->Text(), "1");

    // Positions are signed 16-bit.
    ud->SetMin(-32768);
    ud->SetMax(32767);
    ud->SetPosition(-2);
    EXPECT_EQ(ud->Position(), -2);
}

TEST_F(ControlsTest, ToolButtonsActOnThePressAndGridsHoldTheirCells) {
    auto* bar = new TToolBar(form.get(), "ToolBar");
    auto* images = new TImageList(form.get(), "ImageList", 2, 2);
    const uint32_t pic[4] = {0xFF000000u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFF000000u};
    images->Add(pic);
    bar->SetImages(images);
    bar->SetButtonHeight(24);
    auto* first = new TToolButton(bar, "ToolButtonZoom");
    new TToolButton(bar, "ToolButtonSep", true);
    auto* third = new TToolButton(bar, "ToolButtonHand");
    third->SetImageIndex(0);
    EXPECT_EQ(bar->Top(), 0);
    EXPECT_EQ(bar->Width(), 300);
    EXPECT_EQ(third->Left(), 23 + 8);
    EXPECT_EQ(first->Height(), 24);
    third->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { log.push_back("pressed"); };
    test::MouseDown(form.get(), third->Left() + 5, 5);
    EXPECT_EQ(log, (std::vector<std::string>{"pressed"}));
    test::MouseUp(form.get(), third->Left() + 5, 5);

    auto* grid = new TStringGrid(form.get(), "StringGrid");
    grid->SetColCount(3);
    grid->SetRowCount(64);
    grid->SetCell(0, 1, "Brush");
    grid->SetCell(2, 63, "12 ms");
    grid->SetCell(3, 0, "outside");
    EXPECT_EQ(grid->Cell(0, 1), "Brush");
    EXPECT_EQ(grid->Cell(2, 63), "12 ms");
    EXPECT_EQ(grid->Cell(3, 0), "");
}

TEST_F(ControlsTest, MemoLoadsAndSavesThroughShiftJisPathsWithCrLfLines) {
    tavu::testtools::ScratchFolder dir;
    ASSERT_FALSE(dir.Path().empty());
    // "表紙.lua" on the disk in UTF-8, named in Shift-JIS by the program.
    const std::string onDisk = dir.Path() + "/\xE8\xA1\xA8\xE7\xB4\x99.lua";
    const std::string sjis = dir.Path() + "/\x95\x5C\x8E\x86.lua";
    ASSERT_TRUE(tavu::testtools::WriteWholeFile(onDisk, {'a', '\n', 'b', '\r', '\n', 'c'}));
    auto* memo = new TMemo(form.get(), "Memo");
    int changes = 0;
    memo->OnChange = [&](TObject*) { ++changes; };
    ASSERT_TRUE(memo->LoadFromFile(sjis));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(memo->Lines().Count(), 3);
    EXPECT_EQ(memo->Lines().Strings(2), "c");

    memo->Lines().Add("d");
    ASSERT_TRUE(memo->SaveToFile(sjis));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(tavu::testtools::ReadWholeFile(onDisk, &bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "a\r\nb\r\nc\r\nd\r\n");

    // A missing file or a name that is not Shift-JIS changes nothing; a failed save keeps the old file.
    EXPECT_FALSE(memo->LoadFromFile(dir.Path() + "/missing.lua"));
    EXPECT_FALSE(memo->LoadFromFile(dir.Path() + "/\x81"));
    EXPECT_EQ(memo->Lines().Count(), 4);
    EXPECT_FALSE(memo->SaveToFile(dir.Path() + "/no folder/x.lua"));
    EXPECT_FALSE(memo->SaveToFile(dir.Path() + "/\x81.lua"));
}

TEST_F(ControlsTest, CaptionsWidenTheirControlWithoutMovingOthers) {
    // "Preview" in Japanese, laid out for narrower glyphs than the installed fonts draw.
    auto* box = new TCheckBox(form.get(), "CheckBoxPreview");
    box->SetBounds(10, 10, 30, 17);
    auto* next = new TCheckBox(form.get(), "CheckBoxNext");
    next->SetBounds(44, 10, 60, 17);
    auto* radio = new TRadioButton(form.get(), "RadioButton");
    radio->SetBounds(10, 40, 30, 17);
    box->SetCaption("\x83\x76\x83\x8C\x83\x72\x83\x85\x81\x5B(&P)");
    radio->SetCaption("\x83\x76\x83\x8C\x83\x72\x83\x85\x81\x5B");
    next->SetCaption("A");
    for (TControl* c : {static_cast<TControl*>(box), static_cast<TControl*>(radio)}) {
        EXPECT_GE(c->Width(), c->Widget()->sizeHint().width()) << c->Name();
        EXPECT_GT(c->Width(), 30) << c->Name();
        EXPECT_EQ(c->Left(), 10) << c->Name();
    }
    // A short caption keeps the width the form gave; other controls stay where they were.
    EXPECT_EQ(next->Left(), 44);
    EXPECT_EQ(next->Width(), 60);

    // A larger font needs more room again, for labels too.
    auto* label = new TLabel(form.get(), "Label");
    label->SetBounds(10, 70, 10, 13);
    label->SetCaption("\x83\x76\x83\x8C\x83\x72\x83\x85\x81\x5B");
    const int boxBefore = box->Width(), labelBefore = label->Width();
    EXPECT_GE(labelBefore, label->Widget()->sizeHint().width());
    form->SetFont("MS UI Gothic", 24);
    test::Pump();
    EXPECT_GT(box->Width(), boxBefore);
    EXPECT_GE(box->Width(), box->Widget()->sizeHint().width());
    EXPECT_GT(label->Width(), labelBefore);
    EXPECT_EQ(next->Left(), 44);
}

TEST_F(ControlsTest, MemoScrollBarsShowAsAskedWhateverTheText) {
    auto* memo = new TMemo(form.get(), "Memo");
    memo->SetBounds(0, 0, 200, 100);
    auto* area = qobject_cast<QAbstractScrollArea*>(memo->Widget());
    ASSERT_NE(area, nullptr);
    const auto shown = [&] {
        test::Pump();
        return std::make_pair(area->horizontalScrollBar()->isVisible(),
                              area->verticalScrollBar()->isVisible());
    };
    memo->SetScrollBars(TScrollStyle::Both);
    EXPECT_EQ(shown(), std::make_pair(true, true));  // an empty memo shows them too
    memo->SetScrollBars(TScrollStyle::Horizontal);
    EXPECT_EQ(shown(), std::make_pair(true, false));
    memo->SetScrollBars(TScrollStyle::None);
    for (int i = 0; i < 40; ++i) memo->Lines().Add(std::string(80, 'x'));
    EXPECT_EQ(shown(), std::make_pair(false, false));
}

// Six tabs in a narrow page control fitted to its width: each tab lies whole inside the bar, with room
// for its whole caption, and no scroll arrows appear.
TEST_F(ControlsTest, TabsFittedToTheWidthShowEveryCaptionWhole) {
    const std::vector<std::string> captions[] = {
        {"AutoSave", "Pen", "Shortcut", "Label", "Layer", "Others"},
        // The Japanese captions, in Shift-JIS.
        {"\x8e\xa9\x93\xae\x95\xdb\x91\xb6", "\x82\xbb\x82\xcc\x91\xbc 2",
         "\x83\x56\x83\x87\x81\x5b\x83\x67\x83\x4a\x83\x62\x83\x67",
         "\x83\x89\x83\x78\x83\x8b", "\x83\x8c\x83\x43\x83\x84\x81\x5b", "\x82\xbb\x82\xcc\x91\xbc"},
    };
    for (const auto& names : captions) {
        auto* pages = new TPageControl(form.get(), "PageControl" + std::to_string(&names - captions));
        pages->SetBounds(4, 4, 315, 262);
        for (size_t i = 0; i < names.size(); ++i) {
            auto* sheet = new TTabSheet(pages, "TabSheet" + std::to_string(i));
            sheet->SetCaption(names[i]);
        }
        pages->SetTabsFitWidth(true);
        test::Pump();
        auto* tabs = static_cast<QTabWidget*>(pages->Widget());
        QTabBar* bar = tabs->tabBar();
        EXPECT_FALSE(bar->usesScrollButtons());
        const QFontMetrics metrics(bar->font());
        for (int i = 0; i < bar->count(); ++i) {
            const QRect r = bar->tabRect(i);
            EXPECT_LE(r.right(), tabs->width()) << i;
            EXPECT_GE(r.width(), metrics.horizontalAdvance(bar->tabText(i))) << i;
        }
    }
}

}  // namespace
