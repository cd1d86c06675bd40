#include "commands/panel_division_dialog.h"

#include <cerrno>
#include <cstdlib>

#include "commands/command_context.h"
#include "commands/command_host.h"
#include "commands/dialog_util.h"
#include "platform/app_application.h"
#include "platform/forms_button.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_edit.h"
#include "platform/forms_label.h"
#include "platform/forms_up_down.h"
#include "support/form_texts.h"
#include "support/manga_system.h"
#include "support/wait_cursor.h"

namespace tavu {

using namespace platform;

namespace {

TFormKomaDiv* g_form = nullptr;

int32_t NumberOf(const TEdit* edit, int32_t fallback) {
    int32_t v;
    return ParseWholeInt(edit->Text(), &v) ? v : fallback;
}

// clang-format off
const TFormTextRow kTexts[] = {
    {"", u8"コマ分割", nullptr},
    {"LabelRow", u8"横", nullptr},
    {"EditRow", u8"1", nullptr},
    {"LabelColumn", u8"縦", nullptr},
    {"EditColumn", u8"1", nullptr},
    {"LabelMarginX", u8"左右", nullptr},
    {"LabelMarginY", u8"上下", nullptr},
    {"ComboBoxUnit", nullptr, u8"mm\npixel"},
    {"ButtonReset", u8"初期化", nullptr},
};
// clang-format on

void RefreshAfterDivision(CMangaEvent& c) {
    if (c.view) c.view->RefreshViewCaches(true, 0, -1);
    if (CCommandHost* host = GetCommandHost()) {
        host->RedrawCanvas();
        host->RefreshPanels(kPanelObjectResize | kPanelLayerResize | kPanelNaviResize);
    }
}

}  // namespace

TFormKomaDiv::TFormKomaDiv() : TForm("TFormKomaDiv", TFormStyle::Normal, TBorderStyle::Dialog) {
    SetBorderIcons(0);
    SetFormPosition(TPosition::ScreenCenter);
    SetClientSize(240, 150);
    LabelRow = Place(new TLabel(this, "LabelRow"), 8, 12, 30, 13);
    EditRow = Place(new TEdit(this, "EditRow"), 40, 8, 40, 21);
    UpDownRow = Place(new TUpDown(this, "UpDownRow"), 80, 8, 16, 21);
    LabelColumn = Place(new TLabel(this, "LabelColumn"), 120, 12, 30, 13);
    EditColumn = Place(new TEdit(this, "EditColumn"), 152, 8, 40, 21);
    UpDownColumn = Place(new TUpDown(this, "UpDownColumn"), 192, 8, 16, 21);
    LabelMarginX = Place(new TLabel(this, "LabelMarginX"), 8, 44, 30, 13);
    EditMarginX = Place(new TEdit(this, "EditMarginX"), 40, 40, 56, 21);
    LabelMarginY = Place(new TLabel(this, "LabelMarginY"), 104, 44, 30, 13);
    EditMarginY = Place(new TEdit(this, "EditMarginY"), 136, 40, 56, 21);
    ComboBoxUnit = Place(new TComboBox(this, "ComboBoxUnit"), 40, 72, 72, 21);
    ButtonReset = Place(new TButton(this, "ButtonReset"), 128, 72, 80, 23);
    BitBtnOk = Place(new TBitBtn(this, "BitBtnOk", TBitBtnKind::OK), 40, 112, 75, 25);
    BitBtnCancel = Place(new TBitBtn(this, "BitBtnCancel", TBitBtnKind::Cancel), 124, 112, 75, 25);
    ApplyFormTexts(this, kTexts, int(sizeof(kTexts) / sizeof(kTexts[0])));
    for (auto [edit, upDown] : {std::pair{EditRow, UpDownRow}, std::pair{EditColumn, UpDownColumn}}) {
        upDown->SetMin(1);
        upDown->SetMax(100);
        upDown->SetAssociate(edit);
        upDown->SetPosition(1);
        edit->OnChange = [this](TObject*) { UpdateOk(); };
    }
    ButtonReset->OnClick = [this](TObject*) {
        if (CCommandHost* host = GetCommandHost())
            if (CMangaSystem* s = host->GetSettings()) LoadMargins(*s);
    };
    OnShow = [this](TObject*) {
        if (!loaded)
            if (CCommandHost* host = GetCommandHost())
                if (CMangaSystem* s = host->GetSettings()) LoadMargins(*s);
        UpdateOk();
    };
}

TFormKomaDiv::~TFormKomaDiv() {
    if (g_form == this) g_form = nullptr;
    DestroyComponents();
}

void TFormKomaDiv::LoadMargins(const CMangaSystem& s) {
    EditMarginX->SetText(std::to_string(s.frameMarginX));
    EditMarginY->SetText(std::to_string(s.frameMarginY));
    ComboBoxUnit->SetItemIndex(s.frameMarginUnit == 1 ? 1 : 0);
    loaded = true;
}

void TFormKomaDiv::UpdateOk() {
    BitBtnOk->SetEnabled(int64_t(Rows()) * Columns() > 1);
}

int32_t TFormKomaDiv::Rows() const {
    return NumberOf(EditRow, 1);
}
int32_t TFormKomaDiv::Columns() const {
    return NumberOf(EditColumn, 1);
}
int32_t TFormKomaDiv::MarginX() const {
    return NumberOf(EditMarginX, 0);
}
int32_t TFormKomaDiv::MarginY() const {
    return NumberOf(EditMarginY, 0);
}
int32_t TFormKomaDiv::Unit() const {
    return ComboBoxUnit->ItemIndex() == 1 ? 1 : 0;
}

TFormKomaDiv& KomaDivForm() {
    return FormOnce(g_form);
}

void CmdDivideFrameGrid(int32_t x, int32_t y) {
    CMangaEvent* c = ActiveCommandController();
    if (!c) return;
    TFormKomaDiv& form = KomaDivForm();
    if (form.ShowModal() != mrOk) return;
    {
        CWaitCursorScope wait;
        c->CmdDivFrameGrid(nullptr, x, y, form.Rows(), form.Columns(), form.MarginX(), form.MarginY(), form.Unit());
    }
    RefreshAfterDivision(*c);
}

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
