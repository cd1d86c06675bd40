/*
 * Builds a hidden dialog with one text field and OK and Cancel buttons, and publishes it through a
 * global pointer while it exists. Each showing moves the focus to the field; the entered text is
 * not checked here.
 */
#include "panels/layers/form_snap_name.h"

#include "platform/forms_button.h"
#include "platform/forms_edit.h"
#include "platform/forms_label.h"
#include "support/textcode/sjis_utf8.h"

namespace tavu {

using namespace platform;

TFormSnapName* FormSnapName = nullptr;

TFormSnapName::TFormSnapName() : TForm("TFormSnapName", TFormStyle::Normal, TBorderStyle::Dialog) {
    FormSnapName = this;
    SetCaption(Utf8ToSjis(reinterpret_cast<const char*>(u8"名前の設定")));
    SetClientSize(226, 76);
    SetVisible(false);
    Label = new TLabel(this, "Label");
    Label->SetBounds(8, 12, 30, 13);
    Label->SetCaption(Utf8ToSjis(reinterpret_cast<const char*>(u8"名前")));
    EditName = new TEdit(this, "EditName");
    EditName->SetBounds(48, 8, 170, 20);
    BitBtnOK = new TBitBtn(this, "BitBtnOK", TBitBtnKind::OK);
    BitBtnOK->SetBounds(62, 42, 75, 25);
    BitBtnCancel = new TBitBtn(this, "BitBtnCancel", TBitBtnKind::Cancel);
    BitBtnCancel->SetBounds(143, 42, 75, 25);
    // The name is typed over at once.
    OnShow = [this](TObject*) {
        EditName->SetFocus();
        EditName->SelectAll();
    };
}

TFormSnapName::~TFormSnapName() {
    // A later instance may have taken over the global, so it is cleared only while it still points
    // here.
    if (FormSnapName == this) FormSnapName = nullptr;
    DestroyComponents();
}

}  // namespace tavu
