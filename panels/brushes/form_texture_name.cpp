/*
 * Lays out a small rename dialog and keeps its OK button in step with the typed name. Prepare
 * loads the name, the extension and the pattern's path, and CheckName then judges the three
 * together; each key released in the edit box runs the same check again. The caller reads the
 * result through Name, which gives the text without the extension.
 */
#include "panels/brushes/form_texture_name.h"

#include "brush/pattern_library.h"
#include "panels/brushes/panel_text.h"
#include "platform/forms_button.h"
#include "platform/forms_edit.h"
#include "platform/forms_label.h"
#include "platform/forms_status_bar.h"

namespace tavu {

using namespace platform;

TFormTextureName* FormTextureName = nullptr;

TFormTextureName::TFormTextureName() : TForm("TFormTextureName", TFormStyle::Normal, TBorderStyle::Dialog) {
    FormTextureName = this;
    SetCaption(Sjis(u8"パターン名の変更"));
    SetFormPosition(TPosition::ScreenCenter);
    SetClientSize(188, 97);
    EditName = new TEdit(this, "EditName");
    EditName->SetBounds(8, 8, 129, 21);
    EditName->SetText("EditName");
    LabelExt = new TLabel(this, "LabelExt");
    LabelExt->SetBounds(142, 12, 40, 13);
    LabelExt->SetCaption(".xxx");
    BitBtnOk = new TBitBtn(this, "BitBtnOk", TBitBtnKind::OK);
    BitBtnOk->SetBounds(8, 40, 81, 25);
    BitBtnCancel = new TBitBtn(this, "BitBtnCancel", TBitBtnKind::Cancel);
    BitBtnCancel->SetBounds(98, 40, 81, 25);
    StatusBar = new TStatusBar(this, "StatusBar");
    StatusBar->SetAlign(TAlign::Bottom);
    StatusBar->SetSimplePanel(true);
    EditName->OnKeyUp = [this](TObject* s, uint16_t&, TShiftState) { EditNameKeyUp(s); };
    // Each activation selects the whole name, so the first typed character replaces it.
    OnActivate = [this](TObject*) {
        EditName->SetFocus();
        EditName->SelectAll();
    };
}

TFormTextureName::~TFormTextureName() {
    // Only the dialog the global points at clears it, so destroying an older one leaves a newer
    // one reachable.
    if (FormTextureName == this) FormTextureName = nullptr;
    DestroyComponents();
}

void TFormTextureName::Prepare(const std::string& base, const std::string& extension, const std::string& path) {
    EditName->SetText(base);
    LabelExt->SetCaption(extension);
    patternPath = path;
    // Comes last because the check reads the edit box, the extension label and patternPath set
    // above.
    CheckName();
}

void TFormTextureName::CheckName() {
    std::string message;
    const bool ok = CheckPatternName(EditName->Text(), LabelExt->Caption(), patternPath, &message);
    BitBtnOk->SetEnabled(ok);
    // The bar is written only when the message differs, so keys that leave the verdict unchanged
    // don't touch it.
    if (StatusBar->SimpleText() != message) StatusBar->SetSimpleText(message);
}

void TFormTextureName::EditNameKeyUp(TObject*) { CheckName(); }

std::string TFormTextureName::Name() const { return EditName->Text(); }

}  // namespace tavu
