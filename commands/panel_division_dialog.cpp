/*
 * Builds and runs the dialog that asks for a grid, and passes the answer to the controller, which
 * does the dividing. One form is reused for each run, so its fields keep their contents after it
 * closes and are read from it then. Counts go from the text through the arrows' position, which
 * holds the last valid number; gaps are read from the text with that position as the fallback.
 * Both commands end by refreshing the view caches, the canvas and the panels.
 */
#include "commands/panel_division_dialog.h"

#include <cerrno>
#include <cstdlib>
#include <tuple>

#include "commands/command_context.h"
#include "commands/command_host.h"
#include "commands/dialog_util.h"
#include "platform/app_application.h"
#include "platform/field_number.h"
#include "platform/forms_button.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_edit.h"
#include "platform/forms_label.h"
#include "platform/forms_paint_box.h"
#include "platform/forms_panel.h"
#include "platform/forms_up_down.h"
#include "support/manga_system.h"
#include "widgets/form_texts.h"
#include "widgets/wait_cursor.h"

namespace tavu {

using namespace platform;

namespace {

// The shared form handed out by KomaDivForm; its destructor sets this back to null.
TFormKomaDiv* g_komaDivForm = nullptr;

// clang-format off
const TFormTextRow kFormKomaDivTexts[] = {
    {"", u8"コマ分割", nullptr},
    {"GroupBoxDiv", u8"分割数", nullptr},
    {"LabelRow", u8"横", nullptr},
    {"EditRow", u8"2", nullptr},
    {"LabelColumn", u8"縦", nullptr},
    {"EditColumn", u8"1", nullptr},
    {"GroupBoxMargin", u8"マージン", nullptr},
    {"LabelMarginX", u8"左右", nullptr},
    {"EditFrameMarginX", u8"3", nullptr},
    {"LabelMarginY", u8"上下", nullptr},
    {"EditFrameMarginY", u8"3", nullptr},
    {"LabelUnit", u8"単位", nullptr},
    {"ComboBoxFrameMarginUnit", nullptr, u8"mm\npixel"},
    {"ButtonInit", u8"初期化", nullptr},
};
// clang-format on

void RefreshAfterDivision(CMangaEvent& c) {
    // The view's caches are renewed before the canvas is redrawn from them. This runs after a
    // refused division as well, since the commands return no result.
    if (c.view) c.view->RefreshViewCaches(true, 0, -1);
    if (CCommandHost* host = GetCommandHost()) {
        host->RedrawCanvas();
        host->RefreshPanels(kPanelObjectResize | kPanelLayerResize | kPanelNaviResize);
    }
}

}  // namespace

// The order matters: the controls exist before texts are applied to them by name, ranges and start
// values are set before the change handlers are attached, and FormCreate comes last because it
// needs the unit list and the size of the paint box.
TFormKomaDiv::TFormKomaDiv() : TForm("TFormKomaDiv", TFormStyle::Normal, TBorderStyle::Dialog) {
    SetBorderIcons(0);
    SetFormPosition(TPosition::ScreenCenter);
    // The fields stand clear of the longest label of either language.
    SetClientSize(285, 235);
    GroupBoxDiv = Place(new TGroupBox(this, "GroupBoxDiv"), 8, 4, 170, 72);
    LabelRow = Place(new TLabel(this, "LabelRow"), 16, 24, 30, 13);
    EditRow = Place(new TEdit(this, "EditRow"), 92, 20, 50, 21);
    UpDownRow = Place(new TUpDown(this, "UpDownRow"), 142, 20, 16, 21);
    LabelColumn = Place(new TLabel(this, "LabelColumn"), 16, 50, 30, 13);
    EditColumn = Place(new TEdit(this, "EditColumn"), 92, 46, 50, 21);
    UpDownColumn = Place(new TUpDown(this, "UpDownColumn"), 142, 46, 16, 21);
    GroupBoxMargin = Place(new TGroupBox(this, "GroupBoxMargin"), 8, 100, 269, 96);
    LabelMarginX = Place(new TLabel(this, "LabelMarginX"), 16, 120, 30, 13);
    EditFrameMarginX = Place(new TEdit(this, "EditFrameMarginX"), 92, 116, 50, 21);
    UpDownFrameMarginX = Place(new TUpDown(this, "UpDownFrameMarginX"), 142, 116, 16, 21);
    LabelMarginY = Place(new TLabel(this, "LabelMarginY"), 16, 146, 30, 13);
    EditFrameMarginY = Place(new TEdit(this, "EditFrameMarginY"), 92, 142, 50, 21);
    UpDownFrameMarginY = Place(new TUpDown(this, "UpDownFrameMarginY"), 142, 142, 16, 21);
    LabelUnit = Place(new TLabel(this, "LabelUnit"), 16, 172, 30, 13);
    ComboBoxFrameMarginUnit =
        Place(new TComboBox(this, "ComboBoxFrameMarginUnit", TComboBoxStyle::DropDownList), 92, 168, 72, 21);
    ButtonInit = Place(new TButton(this, "ButtonInit"), 180, 166, 84, 23);
    PaintBox = Place(new TPaintBox(this, "PaintBox"), 192, 13, 75, 80);
    // Hidden on purpose: it only marks the place and size of the preview, which DrawPreview puts
    // straight on the form's window.
    PaintBox->SetVisible(false);
    BitBtnOk = Place(new TBitBtn(this, "BitBtnOk", TBitBtnKind::OK), 116, 204, 75, 25);
    BitBtnCancel = Place(new TBitBtn(this, "BitBtnCancel", TBitBtnKind::Cancel), 200, 204, 75, 25);
    ApplyFormTexts(this, kFormKomaDivTexts, int(sizeof(kFormKomaDivTexts) / sizeof(kFormKomaDivTexts[0])));
    // Counts start at 1 and gaps at 0, all up to 100. The start positions 2, 1, 3 and 3 match the
    // texts in the table above, so text and arrows agree from the outset.
    for (auto [edit, upDown, lo, position] :
         {std::tuple{EditRow, UpDownRow, 1, 2}, std::tuple{EditColumn, UpDownColumn, 1, 1},
          std::tuple{EditFrameMarginX, UpDownFrameMarginX, 0, 3}, std::tuple{EditFrameMarginY, UpDownFrameMarginY, 0, 3}}) {
        upDown->SetMin(lo);
        upDown->SetMax(100);
        upDown->SetAssociate(edit);
        upDown->SetPosition(position);
    }
    EditFrameMarginX->SetImeEnabled(false);
    EditFrameMarginY->SetImeEnabled(false);
    // A typed count counts at once, as a key release would take it.
    EditRow->OnChange = [this](TObject*) { UpdateOkButton(); };
    EditColumn->OnChange = [this](TObject*) { UpdateOkButton(); };
    // Unlike the change handlers, the key and mouse releases also redraw the preview.
    EditRow->OnKeyUp = [this](TObject* s, uint16_t& k, TShiftState sh) { EditRowKeyUp(s, k, sh); };
    EditColumn->OnKeyUp = [this](TObject* s, uint16_t& k, TShiftState sh) { EditColumnKeyUp(s, k, sh); };
    UpDownRow->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        UpDownRowMouseUp(s, b, sh, x, y);
    };
    UpDownColumn->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        UpDownColumnMouseUp(s, b, sh, x, y);
    };
    ButtonInit->OnClick = [this](TObject* s) { ButtonInitClick(s); };
    // Showing and activating share one handler, so it can run more than once for one opening; the
    // firstActivation flag keeps it from resetting the gaps again.
    OnActivate = [this](TObject* s) { FormActivate(s); };
    OnShow = [this](TObject* s) { FormActivate(s); };
    OnPaint = [this](TObject* s) { FormPaint(s); };
    FormCreate(this);
}

TFormKomaDiv::~TFormKomaDiv() {
    // Cleared only when it points to this form, so that destroying another instance leaves the
    // shared one reachable.
    if (g_komaDivForm == this) g_komaDivForm = nullptr;
    DestroyComponents();
}

void TFormKomaDiv::FormCreate(TObject*) {
    firstActivation = true;
    ComboBoxFrameMarginUnit->SetItemIndex(0);
    // The picture has the paint box's size, 75 by 80, so it is drawn without scaling.
    preview.Resize(PaintBox->Width(), PaintBox->Height());
}

// Gaps are loaded from the settings the first time only; later openings keep what was entered. The
// row count is focused and selected each time, ready to be typed over.
void TFormKomaDiv::FormActivate(TObject*) {
    if (firstActivation) {
        ResetMargins();
        firstActivation = false;
    }
    EditRow->SetFocus();
    EditRow->SelectAll();
    UpdateOkButton();
}

void TFormKomaDiv::FormPaint(TObject*) {
    DrawPreview();
}

void TFormKomaDiv::EditRowKeyUp(TObject*, uint16_t&, TShiftState) {
    DrawPreview();
    UpdateOkButton();
}
void TFormKomaDiv::EditColumnKeyUp(TObject*, uint16_t&, TShiftState) {
    DrawPreview();
    UpdateOkButton();
}
void TFormKomaDiv::UpDownRowMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
    DrawPreview();
    UpdateOkButton();
}
void TFormKomaDiv::UpDownColumnMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
    DrawPreview();
    UpdateOkButton();
}

void TFormKomaDiv::ButtonInitClick(TObject*) {
    ResetMargins();
}

// Position and text are both set, because ReadMargins takes the text and falls back on the
// position. Without a host or settings the fields stay as they are. A unit other than 1 is shown
// as millimetres.
void TFormKomaDiv::ResetMargins() {
    CCommandHost* host = GetCommandHost();
    const CMangaSystem* s = host ? host->GetSettings() : nullptr;
    if (!s) return;
    UpDownFrameMarginX->SetPosition(s->frameMarginX);
    UpDownFrameMarginY->SetPosition(s->frameMarginY);
    EditFrameMarginX->SetText(std::to_string(s->frameMarginX));
    EditFrameMarginY->SetText(std::to_string(s->frameMarginY));
    ComboBoxFrameMarginUnit->SetItemIndex(s->frameMarginUnit == 1 ? 1 : 0);
}

void TFormKomaDiv::UpdateOkButton() {
    BitBtnOk->SetEnabled(int64_t(Rows()) * Columns() > 1);
}

// More than a getter: a typed count from 1 to 100 is first stored in the arrows, then their
// position is returned. After a valid 3, the texts "0", "101" or "abc" still give 3, so callers
// get a usable count while the user is typing.
int32_t TFormKomaDiv::Rows() {
    int32_t v = 0;
    if (platform::ReadFieldInteger(EditRow->Text(), &v) && v >= 1 && v <= 100) UpDownRow->SetPosition(v);
    return UpDownRow->Position();
}

int32_t TFormKomaDiv::Columns() {
    int32_t v = 0;
    if (platform::ReadFieldInteger(EditColumn->Text(), &v) && v >= 1 && v <= 100) UpDownColumn->SetPosition(v);
    return UpDownColumn->Position();
}

void TFormKomaDiv::ReadMargins(int32_t* x, int32_t* y) const {
    // A margin whose text is no number keeps the one the field held, as its arrows last set it.
    *x = UpDownFrameMarginX->Position();
    *y = UpDownFrameMarginY->Position();
    platform::ReadFieldInteger(EditFrameMarginX->Text(), x);
    platform::ReadFieldInteger(EditFrameMarginY->Text(), y);
}

int32_t TFormKomaDiv::Unit() const {
    // No selection (-1) counts as millimetres, the same rule ResetMargins applies to the settings.
    return ComboBoxFrameMarginUnit->ItemIndex() == 1 ? 1 : 0;
}

// Draws the grid without its gaps. Reading the counts may also move the arrows, see Rows.
void TFormKomaDiv::DrawPreview() {
    const int32_t rows = Rows(), columns = Columns();
    if (rows == 0 || columns == 0 || !preview.pixels) return;
    const double w = preview.width, h = preview.height;
    preview.Fill(0xFFFFFFFF);
    preview.DrawRectOutline(0, 0, preview.width, preview.height, 0xFF000000, 255);
    // Only the inner lines are drawn, as the outline already gives the border. Positions are
    // fractional so that rounding does not add up: four columns in 75 pixels put them at 18.75,
    // 37.5 and 56.25.
    for (int32_t i = 1; i < columns; ++i) preview.DrawLine(i * (w / columns), 0, i * (w / columns), h, 0xFF000000, 255);
    for (int32_t i = 1; i < rows; ++i) preview.DrawLine(0, i * (h / rows), w, i * (h / rows), 0xFF000000, 255);
    preview.DrawToWindowAt(this, PaintBox->Left(), PaintBox->Top());
}

TFormKomaDiv& KomaDivForm() {
    return FormOnce(g_komaDivForm);
}

void CmdDivideFrameGrid(int32_t x, int32_t y) {
    CMangaEvent* c = ActiveCommandController();
    if (!c) return;
    TFormKomaDiv& form = KomaDivForm();
    // Cancelling leaves before the wait cursor, the division and the refresh.
    if (form.ShowModal() != mrOk) return;
    {
        // The block ends the wait cursor before the refresh begins.
        CWaitCursorScope wait;
        int32_t gapX = 0, gapY = 0;
        form.ReadMargins(&gapX, &gapY);
        c->CmdDivFrameGrid(nullptr, x, y, form.Rows(), form.Columns(), gapX, gapY, form.Unit());
    }
    RefreshAfterDivision(*c);
}

// Needs no dialog: the gaps come from the settings, inside CmdDivFrameAtPoint.
void CmdDivideFrameAtPoint(int32_t x, int32_t y, bool horizontal) {
    CMangaEvent* c = ActiveCommandController();
    if (!c) return;
    {
        CWaitCursorScope wait;
        c->CmdDivFrameAtPoint(nullptr, x, y, horizontal);
    }
    RefreshAfterDivision(*c);
}

}  // namespace tavu
