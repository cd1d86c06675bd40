// The brush menu of the brush window: add, copy, move to another set, delete and edit the brushes
// of the current set. The lists change in memory (the set files are written at close); every change
// makes the selected brush current again, since the paint state points into the list.
#include "panels/brushes/form_brush.h"
#include "panels/brushes/form_brush_design.h"
#include "panels/brushes/form_brush_texts.h"
#include "panels/brushes/panel_host.h"
#include "panels/brushes/panel_text.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_menus.h"
#include "support/message_catalogue.h"
#include "widgets/message_box.h"

namespace tavu {

using namespace platform;

namespace {

// Looks through the direct children only, not their submenus, and returns null when none carries
// the name. The callers below use the result at once, so each name they pass must exist in the
// menu.
TMenuItem* Find(TMenuItem* parent, const std::string& name) {
    for (int i = 0; i < parent->Count(); ++i)
        if (parent->Items(i)->Name() == name) return parent->Items(i);
    return nullptr;
}

}  // namespace

void TFormBrush::CreateBrushMenus() {
    TMenuItem* move = Find(BrushItem, "BrushMoveItem");
    const char* setNames[6] = {"--", "A", "B", "C", "D", "E"};
    // These captions are only placeholders: UpdateBrushMoveMenu replaces them with the labels of
    // the set combo box when the Brush item is clicked.
    for (int32_t i = 0; i < 6; ++i) {
        BrushMoveItems[i] = new TMenuItem(move, "BrushMove" + std::to_string(i) + "Item", setNames[i]);
    }
    using Handler = void (TFormBrush::*)(TObject*);
    const Handler moves[6] = {&TFormBrush::BrushMove0ItemClick, &TFormBrush::BrushMove1ItemClick,
                              &TFormBrush::BrushMove2ItemClick, &TFormBrush::BrushMove3ItemClick,
                              &TFormBrush::BrushMove4ItemClick, &TFormBrush::BrushMove5ItemClick};
    // Each lambda keeps its own copy of the member pointer, because the moves array is gone once
    // this method returns.
    for (int32_t i = 0; i < 6; ++i)
        BrushMoveItems[i]->OnClick = [this, handler = moves[i]](TObject* s) { (this->*handler)(s); };
    BrushItem->OnClick = [this](TObject* s) { BrushItemClick(s); };
    Find(BrushItem, "BrushAddItem")->OnClick = [this](TObject* s) { BrushAddItemClick(s); };
    Find(BrushItem, "BrushCopyItem")->OnClick = [this](TObject* s) { BrushCopyItemClick(s); };
    Find(BrushItem, "BrushDeleteItem")->OnClick = [this](TObject* s) { BrushDeleteItemClick(s); };
    Find(BrushItem, "BrushPropertyItem")->OnClick = [this](TObject* s) { BrushPropertyItemClick(s); };
}

// Brings the entries in line with the selection on each click of the Brush item. Delete and move
// are enabled only for an index inside the list; copy and properties check the range later,
// through GetSelectedBrush.
void TFormBrush::BrushItemClick(TObject*) {
    const int32_t s = brushView ? brushView->selected : -1, n = int32_t(CurrentList().size());
    Find(BrushItem, "BrushDeleteItem")->SetEnabled(s >= 0 && s < n);
    Find(BrushItem, "BrushMoveItem")->SetEnabled(s >= 0 && s < n);
    Find(BrushItem, "BrushCopyItem")->SetEnabled(s != -1);
    Find(BrushItem, "BrushPropertyItem")->SetEnabled(s != -1);
    UpdateBrushMoveMenu();
}

void TFormBrush::UpdateBrushMoveMenu() {
    const int32_t current = ComboBoxBrush->ItemIndex();
    for (int32_t i = 0; i < 6; ++i) {
        // An index of -1 leaves all six entries enabled; MoveBrushToSet still refuses the set that
        // CurrentSet reports.
        BrushMoveItems[i]->SetEnabled(i != current);
        BrushMoveItems[i]->SetCaption(BrushPanelHost().setLabel ? BrushPanelHost().setLabel(kBrushSets, i)
                                                                : HostSetComboLabel(kBrushSets, i));
    }
}

// The pointer leads into the list of the current set, so use it before anything is added to or
// erased from that list. Null means no view, no selection or an index past the end.
CBrushInfo* TFormBrush::GetSelectedBrush() {
    CBrushList& list = CurrentList();
    const int32_t s = brushView ? brushView->selected : -1;
    return s >= 0 && s < int32_t(list.size()) ? &list[size_t(s)] : nullptr;
}

bool TFormBrush::AddBrush(const CBrushInfo& source) {
    if (!FormBrushDesign || !brushView) return false;
    CBrushInfo brush = source;
    FormBrushDesign->scriptFolder = GetBrushScriptFolder();
    FormBrushDesign->bitmapFolder = GetBrushBitmapFolder();
    FormBrushDesign->SetBrush(brush);
    // Cancelling leaves the list and its changed flag alone; the brush that was selected before is
    // applied again.
    if (FormBrushDesign->ShowModal() != mrOk) {
        ApplyCurrentBrush();
        return false;
    }
    FormBrushDesign->GetBrush(&brush);
    // The entry refers to the window's single tip bitmap and holds no picture of its own.
    brush.tipBitmap = &brushBitmap;
    CBrushList& list = CurrentList();
    list.push_back(brush);
    brushSets.changed[CurrentSet()] = true;
    // The new brush is the last one: added to a list of 4, it gets index 4. ApplyCurrentBrush must
    // follow the push_back, which may have moved the entries in memory.
    brushView->SelectBrush(int32_t(list.size()) - 1);
    ApplyCurrentBrush();
    brushView->DrawSelectedPreview();
    FormResize(this);
    SaveBrushListPosition();
    return true;
}

void TFormBrush::BrushAddItemClick(TObject*) { AddBrush(CBrushInfo()); }

void TFormBrush::BrushPropertyItemClick(TObject*) { EditSelectedBrush(); }

void TFormBrush::BrushCopyItemClick(TObject*) {
    CBrushInfo* selected = GetSelectedBrush();
    if (!selected) return;
    CBrushInfo copy = *selected;
    // A name that already contains text 18 is kept, so copying a copy does not rename it again.
    // Otherwise the argument is set first, ready for the fetch of text 17.
    if (copy.name.find(GetMessageText(18)) == std::string::npos) {
        SetMessageArg(0, copy.name);
        copy.name = GetMessageText(17);
    }
    CBrushList& list = CurrentList();
    list.push_back(copy);
    brushSets.changed[CurrentSet()] = true;
    brushView->SelectBrush(int32_t(list.size()) - 1);
    ApplyCurrentBrush();
    FormResize(this);
    SaveBrushListPosition();
}

void TFormBrush::MoveBrushToSet(int32_t set) {
    CBrushList& list = CurrentList();
    const int32_t s = brushView ? brushView->selected : -1;
    if (s < 0 || s >= int32_t(list.size()) || set < 0 || set > 5 || set == CurrentSet()) return;
    // Taken by value, since the erase below removes the entry.
    const CBrushInfo moved = list[size_t(s)];
    list.erase(list.begin() + s);
    brushSets.lists[set].push_back(moved);
    brushSets.changed[CurrentSet()] = brushSets.changed[set] = true;
    // The selection goes to the brush before the moved one: moving index 3 selects 2, moving index
    // 0 selects 0.
    brushView->SelectBrush(std::max(s - 1, 0));
    ApplyCurrentBrush();
    brushView->DrawSelectedPreview();
    FormResize(this);
    SaveBrushListPosition();
}

void TFormBrush::BrushDeleteItemClick(TObject*) {
    CBrushList& list = CurrentList();
    const int32_t s = brushView ? brushView->selected : -1;
    if (s < 0 || s >= int32_t(list.size())) return;
    const std::string question = InLanguage(kBrushDeleteQuestion) + "\n\n" + list[size_t(s)].name;
    if (ShowMessageBox(this, question, kMessageIconInformation, kMessageButtonsOkCancel) != kMessageAnswerOk) return;
    list.erase(list.begin() + s);
    brushSets.changed[CurrentSet()] = true;
    const int32_t n = int32_t(list.size());
    // After the erase the old index names a different brush or none, so the selection is cleared
    // before a new one is made.
    brushView->selected = -1;
    // The following brush takes over the place: deleting index 1 of 3 selects 1 again, deleting
    // index 2 of 3 selects 1, and deleting the only brush passes -1.
    brushView->SelectBrush(s < n ? s : n - 1);
    ApplyCurrentBrush();
    FormResize(this);
    SaveBrushListPosition();
}

bool TFormBrush::EditSelectedBrush() {
    CBrushInfo* brush = GetSelectedBrush();
    if (!brush || !FormBrushDesign) return false;
    brushView->NewPreviewSeed();
    FormBrushDesign->scriptFolder = GetBrushScriptFolder();
    FormBrushDesign->bitmapFolder = GetBrushBitmapFolder();
    FormBrushDesign->SetBrush(*brush);
    if (FormBrushDesign->ShowModal() != mrOk) {
        ApplyCurrentBrush();
        return false;
    }
    // Writes straight into the list entry. Count and order stay the same, so a redraw follows here
    // where the other commands call FormResize and save the list position.
    FormBrushDesign->GetBrush(brush);
    brushSets.changed[CurrentSet()] = true;
    ApplyCurrentBrush();
    brushView->DrawSelectedPreview();
    RedrawView();
    return true;
}

}  // namespace tavu
