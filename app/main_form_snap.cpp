// The Snap menu: the active document's saved guides, most recently saved or used first, and the
// item that saves the current guide under a name.
#include <string>

#include "app/main_form.h"
#include "app/main_window_texts.h"
#include "document/manga_engine.h"
#include "document_window/mdi_child.h"
#include "input/snap_guides.h"
#include "panels/brushes/form_align.h"
#include "panels/layers/form_snap_name.h"
#include "platform/forms_edit.h"
#include "platform/forms_menus.h"

namespace tavu {

using namespace platform;

void TMainForm::AttachSnapMenu() {
    Item("SnapItem")->OnClick = [this](TObject* s) { SnapItemClick(s); };
    Bind("SnapAddItem", [this] { SnapAddItemClick(this); });
    for (int32_t i = 0; i < 10; ++i) Bind("Snap" + std::to_string(i) + "Item", [this, i] { ApplySnapGuide(i); });
}

void TMainForm::SnapItemClick(TObject*) {
    TMDIChild* child = GetActiveChild();
    CMangaEngine* doc = child ? child->document : nullptr;
    Item("SnapAddItem")->SetEnabled(doc && CanSaveSnapGuide(align));
    UpdateSnapList();
}

void TMainForm::UpdateSnapList() {
    TMDIChild* child = GetActiveChild();
    const CMangaEngine* doc = child ? child->document : nullptr;
    for (int32_t i = 0; i < 10; ++i) {
        TMenuItem* item = Item("Snap" + std::to_string(i) + "Item");
        if (!item) continue;
        const bool shown = doc && size_t(i) < doc->snaps.size();
        item->SetVisible(shown);
        // A hidden item goes back to the caption it was made with: it keeps no name of a guide of a
        // document that has closed, nor one in the language of before a switch.
        item->SetCaption(shown ? SnapGuideCaption(doc->snaps[size_t(i)], i) : std::to_string(i));
    }
}

void TMainForm::SnapAddItemClick(TObject*) {
    TMDIChild* child = GetActiveChild();
    if (!child || !child->document || !FormSnapName) return;
    FormSnapName->EditName->SetText(InLanguage(kSnapGuideDefaultName));
    if (FormSnapName->ShowModal() != mrOk) return;
    SaveSnapGuide(child->document, align, FormSnapName->EditName->Text());
    child->UpdateCaptionAndStatus();
}

void TMainForm::ApplySnapGuide(int32_t index) {
    TMDIChild* child = GetActiveChild();
    if (!child || !child->document) return;
    if (!tavu::ApplySnapGuide(child->document, &align, index)) return;
    if (FormAlign) FormAlign->UpdateSnapPanel();
    child->UpdateCaptionAndStatus();
}

}  // namespace tavu
