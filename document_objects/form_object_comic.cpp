/*
 * Runs the dialog that edits a comic page guide. A preset or ShowComicPage fills the fields, and
 * ReadComicPage turns them back into page settings, so the two must agree on units and rounding.
 * The loaded positions and values they share let an untouched bleed or offset return exactly as it
 * came. PrepareAdd must run before the dialog serves a new guide, so that nothing remembered from
 * an earlier object slips in. OK only checks the sizes; storing them is left to the caller.
 */
#include "document_objects/form_object_comic.h"

#include <cstdio>
#include <iterator>

#include "document_objects/form_object_comic_texts.h"
#include "image/safe_math.h"
#include "platform/field_number.h"
#include "platform/forms_button.h"
#include "platform/forms_check_box.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_edit.h"
#include "platform/forms_label.h"
#include "platform/forms_status_bar.h"
#include "platform/forms_up_down.h"
#include "support/textcode/sjis_utf8.h"
#include "vector/manga_vector.h"
#include "widgets/form_texts.h"
#include "widgets/place_control.h"

namespace tavu {

using namespace platform;

// Set at the end of the constructor and cleared by the destructor, so it is null while no dialog
// exists.
TFormObjectComic* FormObjectComic = nullptr;

namespace {

// clang-format off
const TFormTextRow kFormObjectComicTexts[] = {
    {"", u8"漫画補助線のプロパティ", nullptr},
    {"LabelName", u8"名前", nullptr},
    {"EditName", u8"Custom", nullptr},
    {"LabelTemplate", u8"自動設定", nullptr},
    {"ComboBoxTemplate", u8"", u8"投稿用\n同人誌用\n投稿用 (見開き)\n同人誌用 (見開き)"},
    {"LabelInner", u8"基本枠", nullptr},
    {"LabelInnerWidth", u8"幅", nullptr},
    {"EditInnerWidth", u8"10", nullptr},
    {"LabelInnerHeight", u8"高さ", nullptr},
    {"EditInnerHeight", u8"10", nullptr},
    {"LabelOuter", u8"仕上がり枠", nullptr},
    {"LabelOuterWidth", u8"幅", nullptr},
    {"EditOuterWidth", u8"12", nullptr},
    {"LabelOuterHeight", u8"高さ", nullptr},
    {"EditOuterHeight", u8"12", nullptr},
    {"LabelCut", u8"塗り足し幅", nullptr},
    {"LabelCutMm", u8"mm", nullptr},
    {"CheckBoxOpen", u8"見開き", nullptr},
    {"LabelOpenOffset", u8"見開きオフセット", nullptr},
    {"LabelOpenMm", u8"mm", nullptr},
};
// clang-format on

// The presets in the order of the preset list, whose item is also the name the object is given.
struct TTemplate {
    // The sizes are kept as text because they go into the edits unchanged: "18.0" shows as 18.0,
    // with no formatting step between.
    const char* innerW;
    const char* innerH;
    const char* outerW;
    const char* outerH;
    bool open;
};
// The list index picks the row directly, so rows and list items must keep the same order and
// number in both languages. Index 2, for example, is the third item and takes the sizes of index 0
// with the spread switched on.
const TTemplate kTemplates[] = {
    {"18.0", "27.0", "22.0", "31.0", false},
    {"15.0", "22.0", "18.2", "25.7", false},
    {"18.0", "27.0", "22.0", "31.0", true},
    {"15.0", "22.0", "18.2", "25.7", true},
};

std::string Fixed2(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

}  // namespace

// Creates the controls, then their texts, then the up-down limits and start values, and connects
// the handlers last, so the setup runs before any handler is in place.
TFormObjectComic::TFormObjectComic() : TForm("TFormObjectComic", TFormStyle::Normal, TBorderStyle::Dialog) {
    SetBorderIcons(0);
    SetFormPosition(TPosition::ScreenCenter);
    SetClientSize(255, 321);
    LabelName = Place(new TLabel(this, "LabelName"), 12, 12, 60, 13);
    EditName = Place(new TEdit(this, "EditName"), 80, 8, 160, 21);
    LabelTemplate = Place(new TLabel(this, "LabelTemplate"), 12, 40, 60, 13);
    ComboBoxTemplate =
        Place(new TComboBox(this, "ComboBoxTemplate", TComboBoxStyle::DropDownList), 80, 36, 160, 21);
    LabelInner = Place(new TLabel(this, "LabelInner"), 12, 70, 80, 13);
    LabelInnerWidth = Place(new TLabel(this, "LabelInnerWidth"), 24, 92, 30, 13);
    EditInnerWidth = Place(new TEdit(this, "EditInnerWidth"), 62, 88, 54, 21);
    LabelInnerHeight = Place(new TLabel(this, "LabelInnerHeight"), 124, 92, 30, 13);
    EditInnerHeight = Place(new TEdit(this, "EditInnerHeight"), 170, 88, 56, 21);
    LabelOuter = Place(new TLabel(this, "LabelOuter"), 12, 122, 80, 13);
    LabelOuterWidth = Place(new TLabel(this, "LabelOuterWidth"), 24, 144, 30, 13);
    EditOuterWidth = Place(new TEdit(this, "EditOuterWidth"), 62, 140, 54, 21);
    LabelOuterHeight = Place(new TLabel(this, "LabelOuterHeight"), 124, 144, 30, 13);
    EditOuterHeight = Place(new TEdit(this, "EditOuterHeight"), 170, 140, 56, 21);
    LabelCut = Place(new TLabel(this, "LabelCut"), 12, 176, 80, 13);
    EditCut = Place(new TEdit(this, "EditCut"), 100, 172, 50, 21);
    UpDownCut = Place(new TUpDown(this, "UpDownCut"), 150, 172, 16, 21);
    LabelCutMm = Place(new TLabel(this, "LabelCutMm"), 172, 176, 30, 13);
    CheckBoxOpen = Place(new TCheckBox(this, "CheckBoxOpen"), 12, 204, 120, 17);
    LabelOpenOffset = Place(new TLabel(this, "LabelOpenOffset"), 24, 230, 100, 13);
    EditOpen = Place(new TEdit(this, "EditOpen"), 130, 226, 50, 21);
    UpDownOpen = Place(new TUpDown(this, "UpDownOpen"), 180, 226, 16, 21);
    LabelOpenMm = Place(new TLabel(this, "LabelOpenMm"), 202, 230, 30, 13);
    BitBtnOk = Place(new TBitBtn(this, "BitBtnOk", TBitBtnKind::OK), 88, 262, 75, 25);
    BitBtnCancel = Place(new TBitBtn(this, "BitBtnCancel", TBitBtnKind::Cancel), 170, 262, 75, 25);
    StatusBar = new TStatusBar(this, "StatusBar");
    StatusBar->SetAlign(TAlign::Bottom);
    StatusBar->SetSimplePanel(true);
    ApplyFormTexts(this, kFormObjectComicTexts, int(std::size(kFormObjectComicTexts)));
    // Both up-downs count whole millimetres while the page stores centimetres, so the start
    // position 3 stands for a stored 0.3. The offset may be negative, the bleed is at least 1 mm.
    UpDownCut->SetMin(1);
    UpDownCut->SetMax(100);
    UpDownCut->SetAssociate(EditCut);
    UpDownCut->SetPosition(3);
    UpDownOpen->SetMin(-100);
    UpDownOpen->SetMax(100);
    UpDownOpen->SetAssociate(EditOpen);
    UpDownOpen->SetPosition(0);

    ComboBoxTemplate->OnSelect = [this](TObject* s) { ComboBoxTemplateSelect(s); };
    EditInnerWidth->OnKeyUp = [this](TObject* s, uint16_t& k, TShiftState sh) { EditInnerWidthKeyUp(s, k, sh); };
    EditInnerHeight->OnKeyUp = [this](TObject* s, uint16_t& k, TShiftState sh) { EditInnerHeightKeyUp(s, k, sh); };
    EditOuterWidth->OnKeyUp = [this](TObject* s, uint16_t& k, TShiftState sh) { EditOuterWidthKeyUp(s, k, sh); };
    EditOuterHeight->OnKeyUp = [this](TObject* s, uint16_t& k, TShiftState sh) { EditOuterHeightKeyUp(s, k, sh); };
    CheckBoxOpen->OnClick = [this](TObject* s) { CheckBoxOpenClick(s); };
    BitBtnOk->OnClick = [this](TObject* s) { BitBtnOkClick(s); };
    // Brings the offset controls in line with the check box before the first display.
    UpdateSpreadControls();
    FormObjectComic = this;
}

// The global is cleared only if it still points here, so destroying an older dialog does not
// unregister a newer one. The components go while this class's members still exist, since their
// handlers capture this object.
TFormObjectComic::~TFormObjectComic() {
    if (FormObjectComic == this) FormObjectComic = nullptr;
    DestroyComponents();
}

// Copies a preset into the fields; bleed and offset are not part of a preset and keep their
// values. The index is -1 when nothing is chosen, which the range check turns away.
void TFormObjectComic::ComboBoxTemplateSelect(TObject*) {
    const int i = ComboBoxTemplate->ItemIndex();
    if (i < 0 || i >= int(std::size(kTemplates))) return;
    const TTemplate& t = kTemplates[i];
    // The name is the preset as the list shows it, in the interface language.
    EditName->SetText(ComboBoxTemplate->Items().Strings(i));
    // The preset choice is dropped on key release, not on a text change, so filling the edits here
    // leaves the chosen item selected.
    EditInnerWidth->SetText(t.innerW);
    EditInnerHeight->SetText(t.innerH);
    EditOuterWidth->SetText(t.outerW);
    EditOuterHeight->SetText(t.outerH);
    CheckBoxOpen->SetChecked(t.open);
    UpdateSpreadControls();
}

// A typed size may no longer match the preset, so the list goes back to no selection (-1). The key
// is not looked at, so any key released in the field does this. The three handlers below follow
// the same rule.
void TFormObjectComic::EditInnerWidthKeyUp(TObject*, uint16_t&, TShiftState) {
    ComboBoxTemplate->SetItemIndex(-1);
}
void TFormObjectComic::EditInnerHeightKeyUp(TObject*, uint16_t&, TShiftState) {
    ComboBoxTemplate->SetItemIndex(-1);
}
void TFormObjectComic::EditOuterWidthKeyUp(TObject*, uint16_t&, TShiftState) {
    ComboBoxTemplate->SetItemIndex(-1);
}
void TFormObjectComic::EditOuterHeightKeyUp(TObject*, uint16_t&, TShiftState) {
    ComboBoxTemplate->SetItemIndex(-1);
}

void TFormObjectComic::CheckBoxOpenClick(TObject*) {
    UpdateSpreadControls();
}

// Disabling only greys the offset out: its position stays, and ReadComicPage stores it even when
// the spread is off.
void TFormObjectComic::UpdateSpreadControls() {
    const bool open = CheckBoxOpen->Checked();
    LabelOpenOffset->SetEnabled(open);
    EditOpen->SetEnabled(open);
    UpDownOpen->SetEnabled(open);
    LabelOpenMm->SetEnabled(open);
}

// The marker -100000 lies outside both up-down ranges, so no position can equal it and
// ReadComicPage takes both values from the controls. Without it, a bleed of 0.35 loaded earlier
// and shown as 4 would enter the new guide as 0.35 instead of 0.4.
void TFormObjectComic::PrepareAdd() {
    EditName->SetText("Custom");
    loadedCut_ = loadedOpen_ = -100000;
}

void TFormObjectComic::ShowComicPage(const CMangaVector& object) {
    const TComicPageProp& page = object.prop.comicPage;
    ComboBoxTemplate->SetItemIndex(-1);
    EditInnerWidth->SetText(Fixed2(page.innerWidth));
    EditInnerHeight->SetText(Fixed2(page.innerHeight));
    EditOuterWidth->SetText(Fixed2(page.outerWidth));
    EditOuterHeight->SetText(Fixed2(page.outerHeight));
    CheckBoxOpen->SetChecked(page.open);
    // Centimetres become the nearest whole millimetre, halves going away from zero: 0.25 gives 2.5
    // and shows as 3.
    UpDownCut->SetPosition(TruncToInt32(RoundHalfAway(page.cutSize * 10)));
    UpDownOpen->SetPosition(TruncToInt32(RoundHalfAway(page.openOffset * 10)));
    // The positions are read back from the controls, not taken from the sums above, because a
    // control held to its limits can show another number. ReadComicPage compares against what is
    // really shown.
    loadedCut_ = UpDownCut->Position();
    loadedOpen_ = UpDownOpen->Position();
    loadedCutSize_ = page.cutSize;
    loadedOpenOffset_ = page.openOffset;
    UpdateSpreadControls();
}

// All four sizes are parsed into a local array before the page is touched, so a failure at the
// last one still leaves the caller's settings whole.
bool TFormObjectComic::ReadComicPage(TComicPageProp& page) const {
    double v[4] = {};
    TEdit* const edits[4] = {EditInnerWidth, EditInnerHeight, EditOuterWidth, EditOuterHeight};
    for (int i = 0; i < 4; ++i) {
        if (!platform::ReadFieldReal(edits[i]->Text(), &v[i]) || v[i] <= 0) return false;
    }
    page.innerWidth = v[0];
    page.innerHeight = v[1];
    page.outerWidth = v[2];
    page.outerHeight = v[3];
    page.open = CheckBoxOpen->Checked();
    const int cut = UpDownCut->Position(), open = UpDownOpen->Position();
    // An unmoved position returns the stored value, not its rounded form. A bleed of 0.25 shown as
    // 3 comes back as 0.25; moved to 4 it becomes 0.4, and moved back to 3 it is 0.25 again.
    page.cutSize = cut == loadedCut_ ? loadedCutSize_ : cut * 0.1;
    page.openOffset = open == loadedOpen_ ? loadedOpenOffset_ : open * 0.1;
    return true;
}

// A size that is no number above 0 keeps the dialog open with nothing applied.
void TFormObjectComic::BitBtnOkClick(TObject*) {
    // The page is scratch: it serves only to test the fields and is dropped on return.
    TComicPageProp page;
    if (ReadComicPage(page)) return;
    // Takes back the result the OK button gives, which would otherwise end the modal loop.
    SetModalResult(mrNone);
    StatusBar->SetSimpleText(InLanguage(kFormObjectComicBadSize));
}

}  // namespace tavu
