/*
 * Builds the grid settings dialog in code and moves values between its controls and the settings
 * record. The constructor creates the controls, applies the Japanese texts by control name and
 * connects the handlers. Load fills both pages from the settings and selects the page of the saved
 * unit; Store passes the texts of the page then showing, with the zoom interval, to
 * ApplyGridSettings. The form is shared through g_gridSetForm, which GridSetForm hands to FormOnce
 * and the destructor clears.
 */
#include "commands/grid_dialog.h"

#include <cstdio>

#include "commands/dialog_util.h"
#include "commands/output_commands.h"
#include "platform/app_application.h"
#include "platform/forms_button.h"
#include "platform/forms_edit.h"
#include "platform/forms_label.h"
#include "platform/forms_page_control.h"
#include "platform/forms_status_bar.h"
#include "platform/forms_up_down.h"
#include "support/manga_system.h"
#include "widgets/form_texts.h"

namespace tavu {

using namespace platform;

namespace {

// Must not outlive the form it points to; the destructor resets it.
TFormGridSet* g_gridSetForm = nullptr;

// clang-format off
const TFormTextRow kFormGridSetTexts[] = {
    {"", u8"グリッド設定", nullptr},
    {"TabSheetPixel", u8"Pixel", nullptr},
    {"TabSheetCm", u8"Cm", nullptr},
    {"LabelWidth", u8"幅", nullptr},
    {"Label2", u8"pixel", nullptr},
    {"LabelHeight", u8"高さ", nullptr},
    {"Label4", u8"pixel", nullptr},
    {"EditWidthPixel", u8"100", nullptr},
    {"EditHeightPixel", u8"100", nullptr},
    {"ButtonResetPixel", u8"リセット", nullptr},
    {"LabelWidth2", u8"幅", nullptr},
    {"Label7", u8"cm", nullptr},
    {"LabelHeight2", u8"高さ", nullptr},
    {"Label8", u8"cm", nullptr},
    {"EditWidthCm", u8"1.0", nullptr},
    {"EditHeightCm", u8"1.0", nullptr},
    {"ButtonResetCm", u8"リセット", nullptr},
    {"LabelZoom", u8"拡大時", nullptr},
    {"EditZoom", u8"8", nullptr},
    {"LabelPixel", u8"pixel ごとに強調", nullptr},
};
// clang-format on

}  // namespace

// The order matters: the tab sheets need the page control, the controls need their sheets, and the
// texts are applied only once the controls they name exist.
TFormGridSet::TFormGridSet() : TForm("TFormGridSet", TFormStyle::Normal, TBorderStyle::Dialog) {
    SetBorderIcons(0);
    SetFormPosition(TPosition::ScreenCenter);
    SetClientSize(248, 196);
    StatusBar = new TStatusBar(this, "StatusBar");
    StatusBar->SetAlign(TAlign::Bottom);
    StatusBar->SetSimplePanel(true);
    PageControl = Place(new TPageControl(this, "PageControl"), 0, 0, 248, 96);
    TabSheetPixel = new TTabSheet(PageControl, "TabSheetPixel");
    TabSheetCm = new TTabSheet(PageControl, "TabSheetCm");
    // Lays out one page; both pages share it, so they look alike. Names come in threes per row
    // (caption, edit, unit) with the reset button seventh: row 1 uses names 3 to 5 and labels 2
    // and 3, and its edit sits at y = 8 + 28 = 36. The double pointers let the lambda assign the
    // form's own members.
    auto rows = [](TTabSheet* sheet, const char* const* names, TLabel** const* labels, TEdit** const* edits,
                   TButton** reset) {
        for (int r = 0; r < 2; ++r) {
            *labels[2 * r] = Place(new TLabel(sheet, names[3 * r]), 8, 12 + 28 * r, 36, 13);
            *edits[r] = Place(new TEdit(sheet, names[3 * r + 1]), 54, 8 + 28 * r, 60, 21);
            *labels[2 * r + 1] = Place(new TLabel(sheet, names[3 * r + 2]), 118, 12 + 28 * r, 32, 13);
            (*edits[r])->SetImeEnabled(false);
        }
        *reset = Place(new TButton(sheet, names[6]), 160, 22, 72, 25);
    };
    // The order here must match what the lambda expects, and the names must match the text tables,
    // which find controls by them.
    const char* pixelNames[7] = {"LabelWidth", "EditWidthPixel", "Label2", "LabelHeight", "EditHeightPixel",
                                 "Label4", "ButtonResetPixel"};
    TLabel** pixelLabels[4] = {&LabelWidth, &Label2, &LabelHeight, &Label4};
    TEdit** pixelEdits[2] = {&EditWidthPixel, &EditHeightPixel};
    rows(TabSheetPixel, pixelNames, pixelLabels, pixelEdits, &ButtonResetPixel);
    const char* cmNames[7] = {"LabelWidth2", "EditWidthCm", "Label7", "LabelHeight2", "EditHeightCm", "Label8",
                              "ButtonResetCm"};
    TLabel** cmLabels[4] = {&LabelWidth2, &Label7, &LabelHeight2, &Label8};
    TEdit** cmEdits[2] = {&EditWidthCm, &EditHeightCm};
    rows(TabSheetCm, cmNames, cmLabels, cmEdits, &ButtonResetCm);
    LabelZoom = Place(new TLabel(this, "LabelZoom"), 8, 112, 48, 13);
    EditZoom = Place(new TEdit(this, "EditZoom"), 64, 108, 40, 21);
    UpDownZoom = Place(new TUpDown(this, "UpDownZoom"), 104, 108, 16, 21);
    LabelPixel = Place(new TLabel(this, "LabelPixel"), 128, 112, 116, 13);
    BitBtnOk = Place(new TBitBtn(this, "BitBtnOk", TBitBtnKind::OK), 40, 140, 75, 25);
    BitBtnCancel = Place(new TBitBtn(this, "BitBtnCancel", TBitBtnKind::Cancel), 132, 140, 75, 25);
    // Also gives the edits their starting values, such as 100 pixels and 1.0 cm, which hold until
    // Load replaces them.
    ApplyFormTexts(this, kFormGridSetTexts, int(sizeof(kFormGridSetTexts) / sizeof(kFormGridSetTexts[0])));
    EditZoom->SetImeEnabled(false);
    // The range is set before the position, so that 8 is judged against 2 to 256 and not against
    // the control's initial limits.
    UpDownZoom->SetMin(2);
    UpDownZoom->SetMax(256);
    UpDownZoom->SetAssociate(EditZoom);
    // Matches the text that the table gives EditZoom.
    UpDownZoom->SetPosition(8);
    PageControl->SetActivePageIndex(0);
    // The handlers capture this, so they must not be called after the form is gone.
    OnActivate = [this](TObject* s) { FormActivate(s); };
    ButtonResetPixel->OnClick = [this](TObject* s) { ButtonResetPixelClick(s); };
    ButtonResetCm->OnClick = [this](TObject* s) { ButtonResetCmClick(s); };
}

TFormGridSet::~TFormGridSet() {
    // Only the shared form clears the pointer; destroying another instance leaves it alone.
    if (g_gridSetForm == this) g_gridSetForm = nullptr;
    // Called while this class's members still exist, as they are gone once the destructor has
    // finished.
    DestroyComponents();
}

void TFormGridSet::FormActivate(TObject*) {
    TEdit* edit = PageControl->ActivePageIndex() == 0 ? EditWidthPixel : EditWidthCm;
    edit->SetFocus();
    edit->SelectAll();
}

// Repeats the starting values of the text table, so a change of default has to be made in both
// places.
void TFormGridSet::ButtonResetPixelClick(TObject*) {
    EditWidthPixel->SetText("100");
    EditHeightPixel->SetText("100");
}

void TFormGridSet::ButtonResetCmClick(TObject*) {
    EditWidthCm->SetText("1.0");
    EditHeightCm->SetText("1.0");
}

// Fills both pages whatever the saved unit, so switching pages before OK shows stored values and
// not leftovers.
void TFormGridSet::Load(const CMangaSystem& s) {
    UpDownZoom->SetPosition(s.gridZoom);
    EditWidthPixel->SetText(std::to_string(s.gridPixelX));
    EditHeightPixel->SetText(std::to_string(s.gridPixelY));
    char text[64];
    // Two decimals are shown, so a finer value is rounded: 0.127 appears as 0.13, and Store would
    // pass on that text.
    std::snprintf(text, sizeof text, "%.2f", s.gridCmX);
    EditWidthCm->SetText(text);
    std::snprintf(text, sizeof text, "%.2f", s.gridCmY);
    EditHeightCm->SetText(text);
    // Any unit other than 1 selects the pixel page.
    PageControl->SetActivePageIndex(s.gridUnit == 1 ? 1 : 0);
}

// Edits on the hidden page are dropped. The texts go on unparsed, so handling empty or malformed
// input is up to ApplyGridSettings.
void TFormGridSet::Store(CMangaSystem* s) {
    const int32_t page = PageControl->ActivePageIndex();
    ApplyGridSettings(s, page, page == 0 ? EditWidthPixel->Text() : EditWidthCm->Text(),
                      page == 0 ? EditHeightPixel->Text() : EditHeightCm->Text(), UpDownZoom->Position());
}

// Every caller shares the form tracked by g_gridSetForm.
TFormGridSet& GridSetForm() {
    return FormOnce(g_gridSetForm);
}

}  // namespace tavu
