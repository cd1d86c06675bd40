// The text object dialog used as a user uses it through the object panel's calling orders: typing,
// styling, the delayed preview on the live object, the size warning, the faces and recent faces, the
// colours, the stored settings, and Cancel putting the object back while OK keeps the edits.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "document_objects/form_object_text.h"
#include "document_objects/object_dialog_host.h"
#include "image/runtime_info.h"
#include "image/time_ms.h"
#include "platform/forms_button.h"
#include "platform/forms_check_box.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_edit.h"
#include "platform/forms_label.h"
#include "platform/forms_memo.h"
#include "platform/forms_menus.h"
#include "platform/forms_paint_box.h"
#include "platform/forms_panel.h"
#include "platform/forms_status_bar.h"
#include "platform/forms_timer.h"
#include "platform/forms_up_down.h"
#include "platform/gdi_device_context.h"
#include "platform/services_color_dialog.h"
#include "platform/test_app.h"
#include "platform/test_driver.h"
#include "platform/toolkit_language.h"
#include "support/config_file.h"
#include "support/textcode/sjis_utf8.h"
#include "vector/font_list.h"

namespace tavu {
namespace {

using namespace platform;

// Captions and item lists are compared in Shift-JIS, so the UTF-8 literals in the expectations go
// through this first.
std::string J(const char* utf8) {
    return Utf8ToSjis(utf8);
}

// Gives a face just what the tests need: the same text as family and full name, plus the character
// set. Choosing the face in the dialog later writes that character set into the text object, which
// is why the vertical preview test expects 128 with "@Gothic".
TEnumLogFontEx Face(const std::string& name, int charSet) {
    TEnumLogFontEx r;
    r.elfLogFont.faceName = name;
    r.elfLogFont.charSet = charSet;
    r.elfFullName = name;
    return r;
}

// Holds a document with one rendered text object and wires the dialog's host to the fixture: the
// faces, the stored settings, the recent faces and the redraw callbacks all come from members
// here. A test can therefore close the document, change the recent faces or count redraws by
// touching a field.
class ObjectTextDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApp();
        // The order is relied on: the tests choose faces by index, 0 for "Gothic", 1 for its
        // vertical twin "@Gothic" and 2 for "Serif", which has no twin.
        for (const auto& [name, charSet] :
             std::vector<std::pair<std::string, int>>{{"Gothic", 128}, {"@Gothic", 128}, {"Serif", 0}}) {
            fonts_.AddFont(name, Face(name, charSet));
        }
        doc_ = std::make_unique<CMangaEngine>(nullptr, nullptr);
        ASSERT_TRUE(doc_->NewDocument(400, 300, 2));
        int32_t index = 0;
        layer_ = doc_->AddVectorLayer(&index);
        ASSERT_NE(layer_, nullptr);
        object_ = doc_->InsertVectorObject(layer_, 0);
        ASSERT_NE(object_, nullptr);
        object_->InitText("Hi");
        object_->text.SetFont("Serif", 0);
        object_->text.AddLine("Hi");
        object_->text.cs = 12;
        ASSERT_TRUE(object_->RenderText());

        // The host is shared by the whole program and now holds pointers to this fixture and
        // lambdas capturing it. TearDown must clear it, or a later user of the host would reach a
        // fixture that is gone.
        TObjectDialogHost& host = ObjectDialogHost();
        host.config = &config_;
        host.fonts = &fonts_;
        host.recentFont = [this](int i) { return recent_[i]; };
        // Returning null makes the dialog see no open document while doc_ itself stays alive, so a
        // test can switch back and forth.
        host.activeDocument = [this] { return documentOpen_ ? doc_.get() : nullptr; };
        host.redrawDocument = [this] { ++redraws_; };
        host.refreshObjectPanel = [this] { ++panelRefreshes_; };
        // Comes last because creating the form already reads the stored size and last face through
        // the host.
        Create();
    }
    // The form goes first, while the host and everything it points to still exist; only then is
    // the host emptied.
    void TearDown() override {
        form_.reset();
        ObjectDialogHost() = TObjectDialogHost();
    }

    // Replaces the dialog by a fresh one, which reads the stored settings again and has its face
    // list still to fill. The old form is reset first, since a plain assignment would build the
    // new one while the old one still lives.
    void Create() {
        form_.reset();
        form_ = std::make_unique<TFormObjectText>();
        form_->DoCreate();
    }

    // Edit one text object, as the object panel does; OK applies the dialog to the object restored
    // from the backup, Cancel restores it.
    int EditOne(const std::function<void(TFormObjectText&)>& user) {
        TFormObjectText& f = *form_;
        // The faces must be listed before the object is loaded, because loading can only select a
        // face that is in the list.
        f.LoadFontList();
        f.LoadFromObject(*object_);
        // The copy has to be taken before the dialog opens, as previews write into the live
        // object.
        f.backupObject.Assign(*object_, doc_.get());
        f.CheckBoxPreview->SetEnabled(true);
        f.Memo->SetVisible(true);
        // ShowModal returns only when the dialog closes, so the user's steps are queued beforehand
        // and run inside its event loop.
        test::RunSoon([&f, user] {
            user(f);
            // Steps that press no button end in Cancel. This also catches a failed ASSERT inside
            // the steps: it only returns from that lambda, and without this click ShowModal would
            // wait for ever.
            if (f.ModalResult() == mrNone) test::Click(f.BitBtnCancel, 10, 10);
        });
        const int result = f.ShowModal();
        // Done for OK as well: whatever the previews left behind is dropped, and the final state
        // comes from the controls alone. The result thus does not depend on whether the last
        // delayed preview had run.
        object_->Assign(f.backupObject, doc_.get());
        if (result == mrOk) {
            f.ApplyToObject(*object_, true);
            // ApplyToObject writes settings and lines but leaves the raster as it was, so the
            // picture is rebuilt here.
            object_->RenderText();
        }
        return result;
    }

    // Typing ends with the release of the last key.
    static void Type(TFormObjectText& f, const std::string& text) {
        f.Memo->SetText(text);
        test::KeyUp(f.Memo, 'A');
    }
    // The typing pause: the next timer tick finds the last edit more than half a second old.
    static void Pause(TFormObjectText& f) {
        // Moves the time stamp back 600 ms instead of sleeping, which is past the 500 ms wait. The
        // time is unsigned, so even a clock below 600 wraps round and the difference still comes
        // out as 600.
        f.lastEditTime = GetTimeMs() - 600;
        f.Timer->Tick();
    }
    // Clicks the box as a user would and so toggles it. It is unrelated to the Tick of the
    // dialog's timer, which runs the timer handler once.
    static void Tick(TCheckBox* box) { test::Click(box, 6, 8); }

    CFontList fonts_;
    CConfigFile config_;
    // Ten slots, as many as the dialog has recent-face items. A slot left unset counts as no face:
    // its item stays hidden.
    std::string recent_[10];
    std::unique_ptr<CMangaEngine> doc_;
    // Both come from doc_ and are usable only while it lives; the fixture does not free them.
    CMangaLayer* layer_ = nullptr;
    CMangaVector* object_ = nullptr;
    std::unique_ptr<TFormObjectText> form_;
    bool documentOpen_ = true;
    // Counts calls of the host's redraw callback. One preview adds one here and one to
    // panelRefreshes_.
    int redraws_ = 0;
    int panelRefreshes_ = 0;
};

TEST_F(ObjectTextDialogTest, CaptionsInJapaneseAndEnglish) {
    TFormObjectText& f = *form_;
    const struct {
        const char* name;
        const char* japanese;
        const char* english;  // null: the language switch leaves it
    } rows[] = {
        {"LabelFont", "フォント名", "Font"},
        {"SpeedButton", ">>", nullptr},
        {"LabelSize", "サイズ", "Size"},
        {"LabelUnit", "単位", "Unit"},
        {"CheckBoxBold", "太字", "Bold"},
        {"CheckBoxItalic", "イタリック", "Italic"},
        {"CheckBoxUnder", "下線", "Under"},
        {"CheckBoxStrike", "打ち消し", "Strike"},
        {"CheckBoxAA", "AntiAliasing", "AA"},
        {"CheckBoxColumn", "縦書き", "Column"},
        {"CheckBoxEdge", "ふち取り", "Bordering"},
        {"LabelColor", "文字色", "Color"},
        {"LabelCharMargin", "字間", "CharM"},
        {"LabelLineMargin", "行間", "LineM"},
        {"LabelAlign", "文字揃え", "Text Align"},
        {"LabelRot", "回転", "Rotate"},
        {"LabelDeg", "度", "deg"},
        {"BitBtnOk", "OK", "OK"},
        {"BitBtnCancel", "キャンセル", "Cancel"},
        {"CheckBoxPreview", "プレビュー", "Preview"},
        {"LabelEdgeColor", "ふち色", "B-Color"},
        {"LabelEdgeWidth", "ふち幅", "B-Width"},
        {"Label3", "pixel", nullptr},
    };
    // Looks a control up by its component name. A name that is unknown, or belongs to something
    // other than a control, gives "<missing>", so the comparison fails readably instead of
    // following a null pointer.
    auto caption = [&f](const char* name) {
        auto* c = dynamic_cast<TControl*>(f.FindComponent(name));
        return c ? c->Caption() : std::string("<missing>");
    };
    EXPECT_EQ(f.Caption(), J("テキストオブジェクト"));
    for (const auto& row : rows) EXPECT_EQ(caption(row.name), J(row.japanese)) << row.name;
    EXPECT_EQ(f.ComboBoxAlign->Items().Items(),
              (std::vector<std::string>{J("左揃え"), J("中央揃え"), J("右揃え")}));
    EXPECT_EQ(f.ComboBoxUnit->Items().Items(), (std::vector<std::string>{"pt", "pixel"}));
    EXPECT_EQ(f.ComboBoxSize->Items().Count(), 15);
    EXPECT_EQ(f.ComboBoxSize->Items().Strings(14), "72");
    EXPECT_EQ(f.ComboBoxCharMargin->Items().Items(),
              (std::vector<std::string>{"0", "1", "2", "3", "4", "5"}));
    EXPECT_EQ(f.ComboBoxLineMargin->Items().Count(), 9);
    EXPECT_EQ(f.ComboBoxSize->Text(), "10");
    EXPECT_EQ(f.EditRot->Text(), "0");
    EXPECT_EQ(f.EditEdge->Text(), "1");

    // Chosen before the language switch because replacing the item list could lose the selection;
    // the last check of the test expects index 1 to survive.
    test::ChooseComboItem(f.ComboBoxAlign, 1);
    // The toolkit's words (the Cancel button's) switch with the texts, as Help > English switches them.
    ApplyFormObjectTextEnglish(&f);
    SetToolkitLanguage(TToolkitLanguage::English);
    // The toolkit language outlives the form, so the destructor sets it back however the test
    // ends, and later tests find Japanese again.
    struct BackToJapanese {
        ~BackToJapanese() { SetToolkitLanguage(TToolkitLanguage::Japanese); }
    } back;
    EXPECT_EQ(f.Caption(), "Text Object");
    // Rows without an English text must still show the Japanese column's caption, here ">>" and
    // "pixel".
    for (const auto& row : rows)
        EXPECT_EQ(caption(row.name), row.english ? row.english : J(row.japanese)) << row.name;
    EXPECT_EQ(f.ComboBoxAlign->Items().Items(), (std::vector<std::string>{"Left", "Center", "Right"}));
    EXPECT_EQ(f.ComboBoxAlign->ItemIndex(), 1);  // the chosen alignment stays chosen
}

TEST_F(ObjectTextDialogTest, LoadingShowsEverySettingWithoutPreviewing) {
    CTextBalloon& t = object_->text;
    // The fields are set straight on the object and it is not rendered again, since loading reads
    // only the settings. Italic and underline stay off, so a mix-up between the style boxes would
    // show.
    t.bold = t.strike = t.column = true;
    t.unitPixel = true;
    t.cs = 12.5;
    t.cm = -1;
    t.lm = 0.25;
    t.align = 2;
    t.edgePixel = 0;
    t.edgeColor = 0xFF00FF00;
    // -0.5 rad is about -28.65 degrees. Truncation gives -28 where rounding or flooring would give
    // -29, so the value tells them apart.
    t.rotRad = -0.5;
    t.lines = {"one", "", "three"};
    object_->prop.aa = true;
    object_->prop.color = 0xFF112233;
    TFormObjectText& f = *form_;
    f.LoadFontList();
    // A stale width from an earlier object. The "1" expected below must then come from loading an
    // object without an edge, not from the box's initial text.
    f.UpDownEdge->SetPosition(9);
    f.LoadFromObject(*object_);

    EXPECT_TRUE(f.CheckBoxBold->Checked());
    EXPECT_FALSE(f.CheckBoxItalic->Checked());
    EXPECT_TRUE(f.CheckBoxStrike->Checked());
    EXPECT_TRUE(f.CheckBoxColumn->Checked());
    EXPECT_TRUE(f.CheckBoxAA->Checked());
    EXPECT_EQ(f.ComboBoxUnit->ItemIndex(), 1);
    EXPECT_EQ(f.ComboBoxSize->Text(), "12.5");
    EXPECT_EQ(f.ComboBoxCharMargin->Text(), "-1");
    EXPECT_EQ(f.ComboBoxLineMargin->Text(), "0.25");
    EXPECT_EQ(f.ComboBoxAlign->ItemIndex(), 2);
    EXPECT_EQ(f.textColor, 0xFF112233u);
    EXPECT_EQ(f.edgeColor, 0xFF00FF00u);
    EXPECT_FALSE(f.CheckBoxEdge->Checked());  // no edge: unticked, width 1
    EXPECT_EQ(f.EditEdge->Text(), "1");
    EXPECT_EQ(f.EditRot->Text(), "-28");  // -28.6 degrees, truncated
    EXPECT_EQ(f.ComboBoxFont->Text(), "Serif");
    EXPECT_EQ(f.Memo->Lines().Items(), (std::vector<std::string>{"one", "", "three"}));
    // Filling the controls runs their change handlers too. The loading flag has to keep those from
    // marking an edit or previewing, or merely opening the dialog would alter the object.
    EXPECT_FALSE(f.previewPending);
    EXPECT_EQ(redraws_, 0);

    // A face that is not installed keeps the box's face, and applying writes that face.
    object_->text.SetFont("Missing", 0);
    f.LoadFromObject(*object_);
    EXPECT_EQ(f.ComboBoxFont->Text(), "Serif");
    f.ApplyToObject(*object_, true);
    EXPECT_EQ(object_->text.font, "Serif");
    EXPECT_EQ(object_->text.charSet, 0);
}

TEST_F(ObjectTextDialogTest, TypingPreviewsAfterAPauseAndCancelPutsTheObjectBack) {
    // A copy by value, because the preview changes the object's own rectangle.
    const NRECT before = object_->rect;
    // Without anti-aliasing the text has a one-bit raster; the start value matters for the change
    // to 32 bits and back checked below.
    ASSERT_EQ(object_->rasterDepth, 1);
    const int result = EditOne([this, before](TFormObjectText& f) {
        Type(f, "Hello\r\nWorld");
        f.lastEditTime = GetTimeMs() - 400;  // a pause shorter than half a second
        f.Timer->Tick();
        EXPECT_EQ(object_->text.lines, std::vector<std::string>{"Hi"});
        test::KeyDown(f.Memo, 'B');  // another key stroke renews the wait
        EXPECT_LT(GetTimeMs() - f.lastEditTime, 500u);
        Pause(f);
        EXPECT_EQ(object_->text.lines, (std::vector<std::string>{"Hello", "World"}));
        // The object's name follows the first line of the text.
        EXPECT_EQ(object_->prop.name, "Hello");
        EXPECT_GT(object_->rect.height, before.height);  // the raster was laid out again: two lines
        EXPECT_EQ(object_->rect.x, before.x);
        // Two timer ticks have passed, but the one after 400 ms was too early, so just one preview
        // reached the host.
        EXPECT_EQ(redraws_, 1);
        EXPECT_EQ(panelRefreshes_, 1);
        EXPECT_FALSE(f.previewPending);

        // Boxes and lists preview at once.
        Tick(f.CheckBoxBold);
        EXPECT_TRUE(object_->text.bold);
        Tick(f.CheckBoxAA);
        EXPECT_EQ(object_->rasterDepth, 32);  // anti-aliased text needs the 32-bit raster
        test::ChooseComboItem(f.ComboBoxAlign, 1);
        EXPECT_EQ(object_->text.align, 1);
        test::ChooseComboItem(f.ComboBoxFont, 1);  // "@Gothic": vertical writing
        EXPECT_TRUE(f.CheckBoxColumn->Checked());
        EXPECT_TRUE(object_->text.column);
        Pause(f);
        EXPECT_EQ(object_->text.font, "@Gothic");
        EXPECT_EQ(object_->text.charSet, 128);

        // Sizes and spacing wait for the pause like typing.
        f.UpDownSize->ClickArrow(btNext);
        f.ComboBoxLineMargin->SetText("-5");
        test::KeyUp(f.ComboBoxLineMargin, '5');
        EXPECT_EQ(f.ComboBoxSize->Text(), "12.5");
        EXPECT_EQ(object_->text.cs, 12);
        Pause(f);
        EXPECT_EQ(object_->text.lm, -5);
    });
    // The steps press no button, so EditOne cancels. The backup must bring back more than the
    // settings: the rectangle and the one-bit raster return as well.
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(object_->text.lines, std::vector<std::string>{"Hi"});
    EXPECT_EQ(object_->prop.name, "Hi");
    EXPECT_FALSE(object_->text.bold);
    EXPECT_FALSE(object_->text.column);
    EXPECT_EQ(object_->text.font, "Serif");
    EXPECT_EQ(object_->text.lm, 0);
    EXPECT_EQ(object_->rect.height, before.height);
    EXPECT_EQ(object_->rasterDepth, 1);
}

TEST_F(ObjectTextDialogTest, OkKeepsTheEdits) {
    const int result = EditOne([](TFormObjectText& f) {
        Type(f, "New text");
        Tick(f.CheckBoxItalic);
        test::ChooseComboItem(f.ComboBoxUnit, 1);
        // No key event follows, so this edit is not announced as typing; OK has to read the number
        // from the box itself.
        f.ComboBoxSize->SetText("40");
        f.UpDownRot->ClickArrow(btNext);
        Tick(f.CheckBoxEdge);
        f.UpDownEdge->ClickArrow(btNext);
        test::Click(f.BitBtnOk, 10, 10);
    });
    ASSERT_EQ(result, mrOk);
    const CTextBalloon& t = object_->text;
    EXPECT_EQ(t.lines, std::vector<std::string>{"New text"});
    EXPECT_EQ(object_->prop.name, "New text");
    EXPECT_TRUE(t.italic);
    EXPECT_TRUE(t.unitPixel);
    EXPECT_EQ(t.cs, 40);
    EXPECT_DOUBLE_EQ(t.rotRad, DegToRad(1));
    // Ticking the edge starts from width 1, the box's value for an object without an edge, and one
    // press makes it 2.
    EXPECT_EQ(t.edgePixel, 2);
}

TEST_F(ObjectTextDialogTest, InstalledVerticalFaceWritesTheTextInColumns) {
    // Needs "IPAMincho" installed on the machine. The faces must be enumerated before the dialog
    // fills its list, because a form does that only once; the fresh form makes sure of it.
    fonts_.Enumerate(nullptr, true);  // the installed faces, vertical ones among them
    Create();
    const int result = EditOne([](TFormObjectText& f) {
        const int vertical = f.ComboBoxFont->Items().IndexOf("@IPAMincho");
        // If the face is missing this leaves the steps early, EditOne cancels, and the check for
        // mrOk below ends the test.
        ASSERT_GE(vertical, 0);
        test::ChooseComboItem(f.ComboBoxFont, vertical);
        EXPECT_TRUE(f.CheckBoxColumn->Checked());
        // The memo shows the typed text across, in the face's family.
        EXPECT_EQ(f.Memo->Widget()->font().family(), "IPAMincho");
        Type(f, J("「ちょっと待って！」"));
        Tick(f.CheckBoxAA);
        test::Click(f.BitBtnOk, 10, 10);
    });
    ASSERT_EQ(result, mrOk);
    EXPECT_EQ(object_->text.font, "@IPAMincho");
    EXPECT_EQ(object_->text.charSet, 128);
    EXPECT_TRUE(object_->text.column);
    EXPECT_EQ(object_->rasterDepth, 32);
    // The object shows the vertical balloon its settings lay out: one column, top to bottom.
    CImage32 balloon;
    // A second layout with the object's own settings at the document's resolution serves as the
    // reference, and the object's rectangle must have exactly its size.
    ASSERT_TRUE(object_->text.Render32(balloon, doc_->GetDpi(), true));
    EXPECT_EQ(object_->rect.width, balloon.width);
    EXPECT_EQ(object_->rect.height, balloon.height);
    // Ten characters in one column are far taller than wide; a factor of 4 leaves room for
    // margins, while a text written across would fail clearly.
    EXPECT_GT(balloon.height, 4 * balloon.width);
}

TEST_F(ObjectTextDialogTest, TickingColumnTakesTheFacesVerticalTwinAndUntickingGivesItBack) {
    const int result = EditOne([](TFormObjectText& f) {
        test::ChooseComboItem(f.ComboBoxFont, 0);  // "Gothic", whose twin "@Gothic" is listed
        ASSERT_FALSE(f.CheckBoxColumn->Checked());
        Tick(f.CheckBoxColumn);
        EXPECT_TRUE(f.CheckBoxColumn->Checked());
        EXPECT_EQ(f.ComboBoxFont->Text(), "@Gothic");
        // The remembered face moves along with the swap, so the next dialog would start with the
        // vertical twin.
        EXPECT_EQ(f.lastFontIndex, 1);
        Tick(f.CheckBoxColumn);
        EXPECT_FALSE(f.CheckBoxColumn->Checked());
        EXPECT_EQ(f.ComboBoxFont->Text(), "Gothic");
        EXPECT_EQ(f.lastFontIndex, 0);
        // A face without a vertical twin stays, and writes in columns as asked.
        test::ChooseComboItem(f.ComboBoxFont, 2);
        Tick(f.CheckBoxColumn);
        EXPECT_TRUE(f.CheckBoxColumn->Checked());
        EXPECT_EQ(f.ComboBoxFont->Text(), "Serif");
        test::Click(f.BitBtnOk, 10, 10);
    });
    ASSERT_EQ(result, mrOk);
    EXPECT_TRUE(object_->text.column);
    EXPECT_EQ(object_->text.font, "Serif");

    // An object that already writes a plain face in columns opens as it is.
    object_->text.SetFont("Gothic", 128);
    // The column setting is still on from the edit above and "@Gothic" is listed, yet loading must
    // not swap the face. Only ticking the box by hand does; otherwise opening the dialog and
    // pressing OK would change the object's face unasked.
    EditOne([](TFormObjectText& f) {
        EXPECT_TRUE(f.CheckBoxColumn->Checked());
        EXPECT_EQ(f.ComboBoxFont->Text(), "Gothic");
    });
}

// The columns of ink of a picture: the width and the height of what is drawn in it.
void InkExtent(const CImage32& picture, int32_t* width, int32_t* height) {
    // The box starts inside out, so the first inked pixel sets all four sides. With no ink x1
    // stays below x0 and both results are 0; ink in columns 3 to 7 gives 7 - 3 + 1 = 5. The alpha
    // test skips pixels at half cover or less, so a faint anti-aliased rim does not widen the
    // result.
    int32_t x0 = picture.width, y0 = picture.height, x1 = -1, y1 = -1;
    for (int32_t y = 0; y < picture.height; ++y)
        for (int32_t x = 0; x < picture.width; ++x)
            if ((picture.GetPixel(x, y) >> 24) > 128) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    *width = x1 < x0 ? 0 : x1 - x0 + 1;
    *height = y1 < y0 ? 0 : y1 - y0 + 1;
}

TEST_F(ObjectTextDialogTest, ColumnTickedWithAnInstalledFaceStandsJapaneseUpright) {
    fonts_.Enumerate(nullptr, true);
    Create();
    const int result = EditOne([](TFormObjectText& f) {
        const int plain = f.ComboBoxFont->Items().IndexOf("IPAMincho");
        ASSERT_GE(plain, 0);
        test::ChooseComboItem(f.ComboBoxFont, plain);
        Type(f, J("！"));
        // A large size, so that the mark's stroke covers enough pixels for its proportions to be
        // measured.
        f.ComboBoxSize->SetText("48");
        Tick(f.CheckBoxAA);
        Tick(f.CheckBoxColumn);
        EXPECT_EQ(f.ComboBoxFont->Text(), "@IPAMincho");
        test::Click(f.BitBtnOk, 10, 10);
    });
    ASSERT_EQ(result, mrOk);
    EXPECT_EQ(object_->text.font, "@IPAMincho");
    EXPECT_TRUE(object_->text.column);
    // The exclamation mark stands: its stroke runs down the column. The plain face in a column
    // lays it on its side, as the check below shows.
    CImage32 upright, lying;
    // Rendered with the face the dialog chose, before the face is exchanged below. That exchange
    // leaves the column setting on, so the two pictures differ only by the "@" of the face.
    ASSERT_TRUE(object_->text.Render32(upright, doc_->GetDpi(), true));
    int32_t w = 0, h = 0;
    InkExtent(upright, &w, &h);
    EXPECT_GT(h, 2 * w) << w << " x " << h;
    object_->text.SetFont("IPAMincho", 128);
    ASSERT_TRUE(object_->text.Render32(lying, doc_->GetDpi(), true));
    InkExtent(lying, &w, &h);
    EXPECT_GT(w, 2 * h) << w << " x " << h;
}

TEST_F(ObjectTextDialogTest, ControlsFitTheInstalledFonts) {
    TFormObjectText& f = *form_;
    // Shown without ShowModal so the test can go on. Qt reports a scroll bar as visible only when
    // its window is shown, so the checks below need this and the pump after it.
    f.Show();
    test::Pump();
    // The preview box shows its whole caption and the buttons beside it stay in place.
    EXPECT_GE(f.CheckBoxPreview->Width(), f.CheckBoxPreview->Widget()->sizeHint().width());
    // The two positions leave 80 pixels for the preview box, which its caption must fit into
    // without moving the OK button.
    EXPECT_EQ(f.CheckBoxPreview->Left(), 288);
    EXPECT_EQ(f.BitBtnOk->Left(), 368);
    // The memo has both scroll bars all the time.
    auto* memo = qobject_cast<QAbstractScrollArea*>(f.Memo->Widget());
    ASSERT_NE(memo, nullptr);
    EXPECT_TRUE(memo->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(memo->verticalScrollBar()->isVisible());
    f.Hide();
}

TEST_F(ObjectTextDialogTest, OkAndPreviewNeedTextAndTheEdgePanelFollowsItsBox) {
    EditOne([this](TFormObjectText& f) {
        // The object starts without an edge. The panel is checked after a timer tick each time,
        // because its visibility is brought up to date there.
        EXPECT_FALSE(f.PanelEdge->Visible());
        Tick(f.CheckBoxEdge);
        f.Timer->Tick();
        EXPECT_TRUE(f.PanelEdge->Visible());
        Tick(f.CheckBoxEdge);
        f.Timer->Tick();
        EXPECT_FALSE(f.PanelEdge->Visible());

        // Neither an empty memo nor one holding only line breaks counts as text.
        for (const char* text : {"", "\r\n\r\n"}) {
            Type(f, text);
            Pause(f);
            EXPECT_FALSE(f.BitBtnOk->Enabled()) << text;
            EXPECT_EQ(object_->text.lines, std::vector<std::string>{"Hi"});  // no preview either
            // Boxes normally preview at once, but without text even they must leave the object
            // alone. The second click puts the box back, so the next pass starts from the same
            // state.
            Tick(f.CheckBoxBold);
            EXPECT_FALSE(object_->text.bold);
            Tick(f.CheckBoxBold);
        }
        // An empty first line is fine as long as some line has text. A plain tick without the
        // typing pause is enough, as enabling OK does not wait for the half second.
        Type(f, "\r\nx");
        f.Timer->Tick();
        EXPECT_TRUE(f.BitBtnOk->Enabled());
        // Several objects: no memo, OK stays enabled.
        f.Memo->Lines().Clear();
        // A hidden memo is how the dialog is used for several objects; its empty text must then
        // not disable OK.
        f.Memo->SetVisible(false);
        f.Timer->Tick();
        EXPECT_TRUE(f.BitBtnOk->Enabled());
    });
}

TEST_F(ObjectTextDialogTest, PreviewIsSkippedWhereItDoesNotApply) {
    TFormObjectText& f = *form_;
    f.LoadFontList();
    f.LoadFromObject(*object_);
    // Clears the object's flag, then switches the box off and on, so one change to "on" is
    // certain. The flag can only come back true through a preview, and the lambda returns whether
    // that happened.
    auto boldPreviewed = [&] {
        object_->text.bold = false;
        f.CheckBoxBold->SetChecked(false);
        f.CheckBoxBold->SetChecked(true);
        return object_->text.bold;
    };
    EXPECT_TRUE(boldPreviewed());

    f.CheckBoxPreview->SetChecked(false);
    EXPECT_FALSE(boldPreviewed());
    // The bold box is still ticked from the helper's last call, so the preview started here has a
    // visible effect.
    f.CheckBoxPreview->SetChecked(true);  // ticking it again previews at once
    EXPECT_TRUE(object_->text.bold);

    CMangaVector* other = doc_->InsertVectorObject(layer_, 1);
    other->SetRect(0, 0, 10, 10);
    layer_->objects.SetCurrent(0);
    layer_->objects.SetSelected(1, true);  // two selected
    EXPECT_FALSE(boldPreviewed());
    layer_->objects.SetCurrent(1);  // a rectangle is current
    EXPECT_FALSE(boldPreviewed());
    // The skipped preview must not have written text settings into the rectangle either.
    EXPECT_FALSE(other->text.bold);
    // Making the first object current also ends the selection of two; the check that closes the
    // test passes only with one text object selected again.
    layer_->objects.SetCurrent(0);
    documentOpen_ = false;
    EXPECT_FALSE(boldPreviewed());
    documentOpen_ = true;
    EXPECT_TRUE(boldPreviewed());
}

TEST_F(ObjectTextDialogTest, SizeWarningAboveFiveHundredTwelvePixels) {
    TFormObjectText& f = *form_;
    const std::string warning = J("最大文字サイズ(512px) を越えています");
    // A size in points becomes size * dpi / 72 pixels. Without a document the limits match 600
    // dpi: 61.4 pt gives about 511.7 pixels and 61.5 pt gives 512.5. At the document's 300 dpi
    // 122.8 pt and 123 pt give the same two values. The limit itself, 512 pixels, does not warn.
    const struct {
        bool withDocument;
        int unit;
        const char* size;
        bool warns;
    } cases[] = {
        {false, 0, "61.4", false}, {false, 0, "61.5", true}, {false, 1, "512", false},
        {false, 1, "512.5", true}, {false, 0, "big", false},  // not a number: taken as 10
        {true, 0, "122.8", false}, {true, 0, "123", true},    // the document's 300 dpi
    };
    doc_->dpi = 300;
    for (const auto& c : cases) {
        documentOpen_ = c.withDocument;
        f.ComboBoxSize->SetText(c.size);
        test::ChooseComboItem(f.ComboBoxUnit, c.unit);  // choosing the unit checks the size
        EXPECT_EQ(f.StatusBar->SimpleText(), c.warns ? warning : "") << c.size;
    }
    // The size stays as typed, and showing the dialog clears the warning.
    f.ComboBoxSize->SetText("9999");
    f.CheckSize();
    EXPECT_EQ(f.StatusBar->SimpleText(), warning);
    // d is the same form that still shows the warning from the check above, so the empty status
    // line is the work of opening it.
    EditOne([&warning](TFormObjectText& d) {
        EXPECT_EQ(d.StatusBar->SimpleText(), "");
        d.ComboBoxSize->SetText("9999");
        test::ChooseComboItem(d.ComboBoxUnit, 0);
        EXPECT_EQ(d.StatusBar->SimpleText(), warning);
    });
}

TEST_F(ObjectTextDialogTest, NumbersAreAppliedInOrderUntilTheFirstThatIsNoSize) {
    TFormObjectText& f = *form_;
    // The boxes are read as size, character spacing, line spacing, and reading stops at the first
    // bad one: "20", "x", "-2" sets the size to 20 and keeps the spacings 3 and 4. Only the size
    // must be above 0; spacings may be negative. "nan" compares false with every number, so a size
    // check has to ask for "above 0" rather than refuse "0 or less".
    const struct {
        const char* cs;
        const char* cm;
        const char* lm;
        double wantCs, wantCm, wantLm;
    } cases[] = {
        {"20", "1.5", "-2", 20, 1.5, -2}, {"", "1.5", "-2", 12, 3, 4},  // empty size: nothing numeric changes
        {"20", "x", "-2", 20, 3, 4},      {"20", "1.5", "", 20, 1.5, 4},
        {"0", "1.5", "-2", 12, 3, 4},  // no size at all
        {"-8", "1.5", "-2", 12, 3, 4},    {"nan", "1.5", "-2", 12, 3, 4},
    };
    for (const auto& c : cases) {
        // Old values that differ from each other and from what is typed, so a kept value can be
        // told from an applied one.
        object_->text.cs = 12;
        object_->text.cm = 3;
        object_->text.lm = 4;
        object_->text.bold = false;
        f.ComboBoxSize->SetText(c.cs);
        f.ComboBoxCharMargin->SetText(c.cm);
        f.ComboBoxLineMargin->SetText(c.lm);
        f.CheckBoxBold->SetChecked(true);
        f.ApplyToObject(*object_, false);
        EXPECT_EQ(object_->text.cs, c.wantCs) << c.cs << " " << c.cm << " " << c.lm;
        EXPECT_EQ(object_->text.cm, c.wantCm) << c.cs << " " << c.cm << " " << c.lm;
        EXPECT_EQ(object_->text.lm, c.wantLm) << c.cs << " " << c.cm << " " << c.lm;
        EXPECT_TRUE(object_->text.bold);  // the other settings apply whatever the numbers
        EXPECT_EQ(object_->text.lines, std::vector<std::string>{"Hi"});  // without lines
    }
}

TEST_F(ObjectTextDialogTest, HalfPointSteps) {
    TFormObjectText& f = *form_;
    // Each press moves by 0.5. Only the size has a floor: 0.7 - 0.5 would be 0.2 and becomes 0.5,
    // while a spacing goes below zero. Values are not snapped to a grid, so 1.25 becomes 1.75.
    const struct {
        TComboBox* box;
        TUpDown* upDown;
        const char* before;
        TUDBtnType arrow;
        const char* after;
    } cases[] = {
        {f.ComboBoxSize, f.UpDownSize, "0.7", btNext, "1.2"},
        {f.ComboBoxSize, f.UpDownSize, "0.7", btPrev, "0.5"},  // raised to the smallest size
        {f.ComboBoxSize, f.UpDownSize, "12", btPrev, "11.5"},
        {f.ComboBoxSize, f.UpDownSize, "12", btNext, "12.5"},
        {f.ComboBoxSize, f.UpDownSize, "abc", btNext, "abc"},  // ignored
        {f.ComboBoxCharMargin, f.UpDownCM, "0", btPrev, "-0.5"},
        {f.ComboBoxCharMargin, f.UpDownCM, "1.5", btNext, "2"},
        {f.ComboBoxLineMargin, f.UpDownLM, "1.25", btNext, "1.75"},
    };
    for (const auto& c : cases) {
        c.box->SetText(c.before);
        // Cleared after the text is set, so the flag checked below tells about the arrow alone; a
        // press on a box without a number must not announce an edit.
        f.previewPending = false;
        c.upDown->ClickArrow(c.arrow);
        EXPECT_EQ(c.box->Text(), c.after) << c.before;
        EXPECT_EQ(f.previewPending, std::string(c.before) != "abc") << c.before;
    }
}

TEST_F(ObjectTextDialogTest, FacesStepAndRecentFacesAreOffered) {
    TFormObjectText& f = *form_;
    f.LoadFontList();
    f.LoadFontList();  // only once
    EXPECT_EQ(f.ComboBoxFont->Items().Items(), (std::vector<std::string>{"Gothic", "@Gothic", "Serif"}));
    EXPECT_EQ(f.ComboBoxFont->ItemIndex(), 0);
    f.UpDownFont->ClickArrow(btPrev);  // the down arrow: next face
    EXPECT_EQ(f.ComboBoxFont->Text(), "@Gothic");
    EXPECT_TRUE(f.CheckBoxColumn->Checked());
    EXPECT_EQ(f.lastFontIndex, 1);
    f.UpDownFont->ClickArrow(btPrev);
    f.UpDownFont->ClickArrow(btPrev);  // not beyond the last
    EXPECT_EQ(f.ComboBoxFont->Text(), "Serif");
    EXPECT_FALSE(f.CheckBoxColumn->Checked());
    // From index 2 the presses lead to 1, then 0, and the third stays at 0.
    for (int i = 0; i < 3; ++i) f.UpDownFont->ClickArrow(btNext);  // not before the first
    EXPECT_EQ(f.ComboBoxFont->ItemIndex(), 0);

    EXPECT_FALSE(f.HasRecentFonts());
    recent_[0] = "Gothic";
    recent_[1] = "Serif";
    recent_[2] = "Gone";  // no longer installed
    EXPECT_TRUE(f.HasRecentFonts());
    // The answer must be queued before the click opens the menu. The item names count from 0, so
    // this one is the second recent face, "Serif".
    PushScriptedPopupChoice("RecentFontItem1");
    test::Click(f.SpeedButton, 5, 5);
    test::Pump();
    EXPECT_EQ(f.recentItems[0]->Caption(), "Gothic");
    EXPECT_FALSE(f.recentItems[0]->Enabled());  // the current face
    EXPECT_TRUE(f.recentItems[1]->Enabled());
    EXPECT_TRUE(f.recentItems[2]->Visible());
    EXPECT_FALSE(f.recentItems[3]->Visible());
    EXPECT_EQ(f.ComboBoxFont->Text(), "Serif");
    EXPECT_EQ(f.lastFontIndex, 2);
    // "Gone" is offered in the menu but is not in the face list, so choosing it leaves the current
    // face.
    f.SelectRecentFont(2);
    EXPECT_EQ(f.ComboBoxFont->Text(), "Serif");
}

TEST_F(ObjectTextDialogTest, SettingsAreStoredAndReadBack) {
    form_->SetClientSize(600, 400);
    form_->lastFontIndex = 2;
    form_->SaveSettings();
    int32_t v = 0;
    // The value is compared only when the key was found, so a missing key cannot pass on what v
    // held before.
    EXPECT_TRUE(config_.GetNum("ObjectTextWindow", "ClientWidth", v) && v == 600);
    EXPECT_TRUE(config_.GetNum("ObjectTextWindow", "ClientHeight", v) && v == 400);
    EXPECT_TRUE(config_.GetNum("ObjectTextWindow", "LastFontIndex", v) && v == 2);

    Create();
    EXPECT_EQ(form_->ClientWidth(), 600);
    EXPECT_EQ(form_->ClientHeight(), 400);
    // The stored index takes effect when the list is filled: 2 selects "Serif".
    form_->LoadFontList();
    EXPECT_EQ(form_->ComboBoxFont->Text(), "Serif");

    // A negative index would select no face; reading the settings turns it into 0.
    config_.SetNum("ObjectTextWindow", "LastFontIndex", -4);
    Create();
    EXPECT_EQ(form_->lastFontIndex, 0);

    // Without a stored width the stored face is not read either.
    CConfigFile withoutWidth;
    withoutWidth.SetNum("ObjectTextWindow", "ClientHeight", 400);
    withoutWidth.SetNum("ObjectTextWindow", "LastFontIndex", 2);
    ObjectDialogHost().config = &withoutWidth;
    Create();
    EXPECT_EQ(form_->ClientWidth(), 523);
    // The stored height of 400 is ignored as well: the width decides whether the stored settings
    // are read at all.
    EXPECT_EQ(form_->ClientHeight(), 316);
    form_->LoadFontList();
    EXPECT_EQ(form_->ComboBoxFont->ItemIndex(), 0);
    // Must happen before withoutWidth goes out of scope, or the host would keep a pointer to a
    // dead object while the form is torn down.
    ObjectDialogHost().config = &config_;
}

TEST_F(ObjectTextDialogTest, ColoursAreChosenPreviewedAndShownInTheSwatches) {
    EditOne([this](TFormObjectText& f) {
        test::Pump();
        // The chooser speaks 0x00BBGGRR: blue 0xFF, green 0x80, red 0x40.
        PushScriptedColorAnswer({true, 0x00FF8040u, -1});
        // The click goes to the panel at the swatch's position, as the paint box is reached
        // through its parent.
        test::Click(f.PanelTop, f.PaintBoxColor->Left() + 5, f.PaintBoxColor->Top() + 5);
        // Red and blue change places and the alpha is set to full: 0x00FF8040 from the chooser
        // becomes 0xFF4080FF.
        EXPECT_EQ(f.textColor, 0xFF4080FFu);
        EXPECT_EQ(object_->prop.color, 0xFF4080FFu);  // previewed at once
        // A refused choice still carries a colour, which must not reach the dialog.
        PushScriptedColorAnswer({false, 0x000000FFu, -1});
        test::Click(f.PanelTop, f.PaintBoxColor->Left() + 5, f.PaintBoxColor->Top() + 5);
        EXPECT_EQ(f.textColor, 0xFF4080FFu);  // cancelled

        // One point well inside the swatch and one on its red frame. The top byte is masked off,
        // as only the colour is compared.
        uint32_t inside = 0, frame = 0;
        ASSERT_TRUE(ReadWindowPixels(f.PaintBoxColor, 12, 12, 1, 1, &inside));
        ASSERT_TRUE(ReadWindowPixels(f.PaintBoxColor, 1, 12, 1, 1, &frame));
        EXPECT_EQ(inside & 0xFFFFFF, 0x4080FFu);
        EXPECT_EQ(frame & 0xFFFFFF, 0xFF0000u);

        Tick(f.CheckBoxEdge);
        // The edge panel appears only with a timer tick after its box is ticked, and the swatch on
        // it cannot be clicked before.
        f.Timer->Tick();
        PushScriptedColorAnswer({true, 0x000000FFu, -1});
        test::Click(f.PanelEdge, f.PaintBoxEdge->Left() + 5, f.PaintBoxEdge->Top() + 5);
        EXPECT_EQ(f.edgeColor, 0xFFFF0000u);
        EXPECT_EQ(object_->text.edgeColor, 0xFFFF0000u);
        EXPECT_EQ(object_->text.edgePixel, 1);
    });
}

}  // namespace
}  // namespace tavu
