/*
 * Builds the preset dialog and hands out its single instance. The caller fills it through Prepare
 * before showing it, and EditNameChange then ties the OK button to the name while the user types.
 */
#include "panels/layers/form_custom_layer.h"

#include "panels/layers/layer_text.h"
#include "platform/app_application.h"
#include "platform/forms_button.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_edit.h"
#include "platform/forms_label.h"
#include "platform/forms_status_bar.h"

namespace tavu {

using namespace platform;

namespace {
// Set by the constructor and cleared by the destructor, so a form created elsewhere is found as
// well.
TFormCustomLayer* g_form = nullptr;
}

TFormCustomLayer::TFormCustomLayer() : TForm("TFormCustomLayer", TFormStyle::Normal, TBorderStyle::Dialog) {
    g_form = this;
    SetCaption(JpText(u8"カスタムレイヤーの保存"));
    SetFormPosition(TPosition::ScreenCenter);
    SetClientSize(260, 118);
    StatusBar = new TStatusBar(this, "StatusBar");
    StatusBar->SetAlign(TAlign::Bottom);
    StatusBar->SetSimplePanel(true);
    TLabel* slot = new TLabel(this, "LabelUpdate");
    slot->SetBounds(8, 11, 60, 13);
    slot->SetCaption(JpText(u8"保存先"));
    ComboBox = new TComboBox(this, "ComboBox");
    ComboBox->SetBounds(84, 8, 168, 21);
    TLabel* name = new TLabel(this, "LabelName");
    name->SetBounds(8, 39, 60, 13);
    name->SetCaption(JpText(u8"名前"));
    EditName = new TEdit(this, "EditName");
    EditName->SetBounds(84, 36, 168, 21);
    BitBtnOk = new TBitBtn(this, "BitBtnOk", TBitBtnKind::OK);
    BitBtnOk->SetBounds(96, 66, 75, 25);
    BitBtnCancel = new TBitBtn(this, "BitBtnCancel", TBitBtnKind::Cancel);
    BitBtnCancel->SetBounds(177, 66, 75, 25);
    EditName->OnChange = [this](TObject* s) { EditNameChange(s); };
    // Focus and selection on activation let the first key typed replace the proposed name.
    OnActivate = [this](TObject*) {
        EditName->SetFocus();
        EditName->SelectAll();
    };
}

void TFormCustomLayer::EditNameChange(TObject*) { BitBtnOk->SetEnabled(!EditName->Text().empty()); }

TFormCustomLayer::~TFormCustomLayer() {
    // Destroying a form other than the registered one leaves the pointer alone.
    if (g_form == this) g_form = nullptr;
    DestroyComponents();
}

void TFormCustomLayer::Prepare(const std::string& name, const std::string (&slots)[kCustomLayerCount], int32_t slot,
                               const std::string& status) {
    EditName->SetText(name);
    // Set here too, so the button does not depend on SetText raising OnChange.
    BitBtnOk->SetEnabled(!name.empty());
    // The form is reused; without clearing, the slot texts would pile up with each call.
    ComboBox->Items().Clear();
    for (const std::string& text : slots) ComboBox->Items().Add(text);
    ComboBox->SetItemIndex(slot);
    StatusBar->SetSimpleText(status);
}

TFormCustomLayer& CustomLayerForm() {
    // The result is not needed, because the constructor stores itself in g_form.
    if (!g_form) Application().CreateForm<TFormCustomLayer>();
    return *g_form;
}

}  // namespace tavu
