// The Edit menu: its opening rule and the handlers that decide, before an editing command runs,
// whether it may act on the active layer. Objects of vector layers are copied, cut and pasted by the
// object window; until its clipboard commands are part of the program those items stay disabled on
// vector layers. Pattern fill waits for the brush window's pattern paste.
#include "app/main_form.h"
#include "app/progress_window.h"
#include "commands/canvas_commands.h"
#include "commands/clipboard_transfer.h"
#include "commands/object_clipboard.h"
#include "commands/rotation_commands.h"
#include "document/event_flags.h"
#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "document/manga_select.h"
#include "document/undo_redo.h"
#include "document_window/controller_calls.h"
#include "document_window/mdi_child.h"
#include "panels/brushes/form_brush.h"
#include "panels/brushes/texture_view.h"
#include "panels/layers/form_object.h"
#include "platform/forms_menus.h"
#include "support/clipboard_xml.h"
#include "support/key_down.h"
#include "support/message_catalogue.h"
#include "vector/font_list.h"
#include "widgets/message_box.h"
#include "widgets/wait_cursor.h"

namespace tavu {

using namespace platform;

namespace {

// Number of the text in the message catalogue; GetMessageText turns it into the words shown when a
// cut meets a locked layer.
constexpr uint8_t kMessageLayerLocked = 140;
// Shortest gap in milliseconds between the end of one fill, pattern fill or clear and the start of
// the next. The three share keyCommandTime_, so a fill that ends at 1000 also holds back a clear
// called at 1100, while one called at 1150 runs.
constexpr uint32_t kKeyRepeatGuardMs = 150;
// Flags added to a paste: the active canvas and the navigator take the new layer's size.
constexpr uint32_t kPasteResizeFlags = kEventNaviLayout | kEventCanvasLayout;

// A null layer counts as not vector. Code that negates this test therefore takes the raster path
// without a layer, unless it has checked for null first.
bool IsVectorLayer(const CMangaLayer* layer) {
    return layer && layer->kind == CMangaLayer::kKindVector;
}

// The object window's clipboard commands on a vector layer.
void CopyVectorObjectsOfLayer() {
    // Without an object window the command does nothing, and the caller still refreshes
    // afterwards.
    if (FormObject) FormObject->CopyVectorObjects();
}
void CutVectorObjectsOfLayer() {
    if (FormObject) FormObject->CutVectorObjects();
}
void PasteVectorObjectsOfLayer() {
    if (FormObject) FormObject->PasteVectorObjects();
}
bool ClipboardHoldsVectorObjects() { return ClipboardHasVectorObjects(); }
// With the clipboard emptied no object waits to be cut any more.
void ForgetCutObjects(CMangaEngine* document) {
    // The object window comes first because it handles the marks itself; the document is asked
    // directly just when that window does not exist. A null document is accepted.
    if (FormObject) FormObject->MarkCutVectorObjects();
    else if (document) document->ClearCutMarks();
}

}  // namespace

void TMainForm::AttachEditMenu() {
    auto bind = [this](const char* name, void (TMainForm::*handler)(TObject*)) {
        // The handler pointer is captured by value because the parameter is gone once bind
        // returns, while the lambda is kept for later clicks. The form passes itself as the
        // sender.
        Bind(name, [this, handler] { (this->*handler)(this); });
    };
    bind("EditUndoItem", &TMainForm::EditUndoItemClick);
    bind("EditRedoItem", &TMainForm::EditRedoItemClick);
    bind("EditCutItem", &TMainForm::EditCutItemClick);
    bind("EditCopyItem", &TMainForm::EditCopyItemClick);
    bind("EditCopyCombinedItem", &TMainForm::EditCopyCombinedItemClick);
    bind("EditPasteItem", &TMainForm::EditPasteItemClick);
    bind("EditFillItem", &TMainForm::EditFillItemClick);
    bind("EditFillPatternItem", &TMainForm::EditFillPatternItemClick);
    bind("EditClearItem", &TMainForm::EditClearItemClick);
    bind("EditSelectCutItem", &TMainForm::EditSelectCutItemClick);
    bind("EditResampleItem", &TMainForm::EditResampleItemClick);
    bind("EditResizeItem", &TMainForm::EditResizeItemClick);
    bind("EditRotateRightItem", &TMainForm::EditRotateRightItemClick);
    bind("EditRotateLeftItem", &TMainForm::EditRotateLeftItemClick);
    bind("EditRotate180Item", &TMainForm::EditRotate180ItemClick);
    bind("EditRotateMirrorItem", &TMainForm::EditRotateMirrorItemClick);
    bind("EditRotateUpsideItem", &TMainForm::EditRotateUpsideItemClick);
    bind("EditLayerCombineItem", &TMainForm::EditLayerCombineItemClick);
    bind("EditDraftDeleteItem", &TMainForm::EditDraftDeleteItemClick);
}

void TMainForm::EditItemClick(TObject*) {
    TMenuItem* edit = Item("EditItem");
    // Everything goes off first, so each early return below leaves the whole menu disabled and the
    // rest of the method only has to switch items on.
    for (int i = 0; i < edit->Count(); ++i) edit->Items(i)->SetEnabled(false);
    TMDIChild* child = GetActiveChild();
    // A document without layers offers nothing to edit either.
    CMangaLayer* layer = GetActiveLayer();
    // The layer test must stay ahead of the first use of layer below, which reads its lock without
    // another check.
    if (!child || !child->document || !layer || IsCommandRefused() || IsTransforming()) return;
    const bool unlocked = !layer->prop.locked;
    CMangaSelect* select = child->document->GetActiveSelect();
    // An active selection object alone is not enough: a mask without tiles counts as no selection.
    const bool s = select && select->mask.HasTiles();
    Item("EditUndoItem")->SetEnabled(child->CanUndo());
    Item("EditRedoItem")->SetEnabled(child->CanRedo());
    bool copy = false, cut = false, paste = false;
    if (!IsVectorLayer(layer)) {
        copy = true;
        // Cutting pixels needs both a selection and an unlocked layer, whereas copying them needs
        // neither.
        cut = s && unlocked;
        // The lock of the active layer plays no part in pasting here, unlike on a vector layer
        // below.
        paste = ClipboardHasXml() || IsDibOnClipboard();
    } else {
        // Cut itself refuses a locked layer.
        copy = cut = layer->objects.Count() > 0;
        // An image or vector objects will do, but the layer must be unlocked. EditPasteItemClick
        // later decides which of the two is pasted.
        paste = (IsDibOnClipboard() || ClipboardHoldsVectorObjects()) && unlocked;
    }
    Item("EditCopyItem")->SetEnabled(copy);
    // Needs a selection on top of whatever allows a plain copy, so a vector layer must hold at
    // least one object as well.
    Item("EditCopyCombinedItem")->SetEnabled(copy && s);
    Item("EditCutItem")->SetEnabled(cut);
    Item("EditPasteItem")->SetEnabled(paste);
    // Combining needs a second layer: with one layer the item stays off, with two it comes on.
    Item("EditLayerCombineItem")->SetEnabled(child->document->GetLayerCount() > 1);
    Item("EditDraftDeleteItem")->SetEnabled(CanDeleteDraftLayers(child->document));
    Item("EditSelectCutItem")->SetEnabled(s);
    // On a vector layer fill, clear and pattern fill stay off from the loop at the top, although
    // ClearSelection has a branch for such layers.
    if (!IsVectorLayer(layer)) {
        Item("EditFillItem")->SetEnabled(unlocked);
        Item("EditClearItem")->SetEnabled(unlocked);
        // A screen tone chosen in the brush window's pattern page.
        const bool pattern = FormBrush && FormBrush->patternView && FormBrush->patternView->selected >= 0 &&
                             !FormBrush->patterns.empty();
        // Three things must hold at once: a pattern is selected in the brush window, the pattern
        // list is not empty and the layer is unlocked.
        Item("EditFillPatternItem")->SetEnabled(pattern && unlocked);
    }
    Item("EditResizeItem")->SetEnabled(true);
    Item("EditResampleItem")->SetEnabled(true);
    Item("EditRotateItem")->SetEnabled(true);
    // Has to come last, because the lines above enable items without asking whether their command
    // is built.
    DisableUnbuilt(edit);
}

// --- undo and redo

void TMainForm::EditUndoItemClick(TObject*) {
    TMDIChild* child = GetActiveChild();
    // Besides the usual refusal, undo is ignored while key 32 is held or the canvas is in either
    // zoom mode, so history does not move during such an action.
    if (!child || IsCommandRefused() || IsKeyDown(32) || controller::IsZoomInMode(child->event) ||
        controller::IsZoomOutMode(child->event)) {
        return;
    }
    // The result of UndoRedo is a set of event flags. They are applied before the general refresh,
    // so the views learn what the step changed.
    ApplyEventFlags(uint32_t(UndoRedo(kUndoModeUndo, child, child->document, &child->view, &child->undo)));
    RefreshAfterCommand();
}

void TMainForm::EditRedoItemClick(TObject*) {
    TMDIChild* child = GetActiveChild();
    if (!child || IsCommandRefused() || IsKeyDown(32) || controller::IsZoomInMode(child->event) ||
        controller::IsZoomOutMode(child->event)) {
        return;
    }
    // Same call as for undo, with the same child, view and undo data; the mode alone sets the
    // direction.
    ApplyEventFlags(uint32_t(UndoRedo(kUndoModeRedo, child, child->document, &child->view, &child->undo)));
    RefreshAfterCommand();
}

// --- clipboard

void TMainForm::EditCutItemClick(TObject*) {
    TMDIChild* child = GetActiveChild();
    CMangaLayer* layer = GetActiveLayer();
    if (!child || !layer || IsCommandRefused()) return;
    // The menu offers Cut on a locked vector layer that holds objects, so the lock is tested again
    // here and answered with a message instead of silence.
    if (layer->prop.locked) {
        ShowMessageBox(this, GetMessageText(kMessageLayerLocked), kMessageIconWarning, kMessageButtonsOk);
        return;
    }
    // The object window gives no event flags back, so that path relies on the refresh below; the
    // raster cut returns flags that must be applied.
    if (IsVectorLayer(layer)) CutVectorObjectsOfLayer();
    else ApplyEventFlags(child->event.CmdCut(child));
    RefreshAfterCommand();
}

void TMainForm::EditCopyItemClick(TObject*) {
    TMDIChild* child = GetActiveChild();
    CMangaLayer* layer = GetActiveLayer();
    if (!child || !layer || IsCommandRefused()) return;
    // No lock test is made for copying, since it leaves the layer as it is.
    if (IsVectorLayer(layer)) {
        CopyVectorObjectsOfLayer();
    } else {
        // The clipboard is emptied before the copy, as doing it afterwards would throw away what
        // was just copied. Objects still marked as cut lose their marks at the same time.
        ClearClipboard();
        ForgetCutObjects(child->document);
        child->event.CmdCopy(child);
    }
    RefreshAfterCommand();
}

void TMainForm::EditCopyCombinedItemClick(TObject*) {
    TMDIChild* child = GetActiveChild();
    if (!child || !child->document || IsCommandRefused()) return;
    ClearClipboard();
    // Goes with the emptied clipboard just as in EditCopyItemClick; left out, objects would stay
    // marked as cut with nothing left to paste.
    ForgetCutObjects(child->document);
    child->event.CmdCopyCombined(child);
    RefreshAfterCommand();
}

void TMainForm::EditPasteItemClick(TObject*) {
    TMDIChild* child = GetActiveChild();
    if (!child || !child->document || IsCommandRefused()) return;
    // An image on the clipboard wins: if it also holds vector objects, the image is pasted even on
    // a vector layer. Without an active layer the raster paste is taken too.
    if (IsDibOnClipboard() || !IsVectorLayer(GetActiveLayer())) {
        // The resize flags are added to whatever the paste reports, so canvas and navigator are
        // laid out anew each time.
        ApplyEventFlags(child->event.CmdPaste(child) | kPasteResizeFlags);
    } else {
        PasteVectorObjectsOfLayer();
    }
    RefreshAfterCommand();
}

// --- fill and clear

void TMainForm::EditFillItemClick(TObject*) {
    // The refresh runs even when FillSelection returned early because of a refusal or the repeat
    // guard.
    FillSelection();
    RefreshAfterCommand();
}

void TMainForm::EditFillPatternItemClick(TObject*) {
    FillPattern();
    RefreshAfterCommand();
}

void TMainForm::EditClearItemClick(TObject*) {
    ClearSelection();
    RefreshAfterCommand();
}

void TMainForm::FillSelection() {
    TMDIChild* child = GetActiveChild();
    if (!child || IsCommandRefused()) return;
    // Drops calls that come too soon after the last fill or clear, as a held key would send them.
    // The early return leaves the stored time alone, so dropped calls do not lengthen the wait.
    if (Now() - keyCommandTime_ < kKeyRepeatGuardMs) return;
    const int32_t cursor = BeginWaitCursor();
    ApplyEventFlags(child->event.CmdFillForeground(child));
    RestoreCursor(cursor);
    // Taken after the work and not before it, so a fill lasting longer than the guard time still
    // holds back the repeats that piled up meanwhile.
    keyCommandTime_ = Now();
}

void TMainForm::FillPattern() {
    TMDIChild* child = GetActiveChild();
    if (!child || IsCommandRefused()) return;
    if (Now() - keyCommandTime_ < kKeyRepeatGuardMs) return;
    // Works from the pattern chosen in the brush window and gives no flags back, so nothing is
    // applied here.
    PastePattern(FormBrush);
    keyCommandTime_ = Now();
}

void TMainForm::ClearSelection() {
    TMDIChild* child = GetActiveChild();
    if (!child || IsCommandRefused()) return;
    if (Now() - keyCommandTime_ < kKeyRepeatGuardMs) return;
    const int32_t cursor = BeginWaitCursor();
    // Selected objects of a vector layer are deleted by the object window.
    if (CMangaLayer* layer = GetActiveLayer(); layer && !IsVectorLayer(layer)) {
        ApplyEventFlags(child->event.CmdClearSelected(child));
    } else if (layer && FormObject) {
        // A null sender is passed, as no menu item of the object window was clicked.
        FormObject->ObjectDeleteItemClick(nullptr);
    }
    RestoreCursor(cursor);
    // Set even if there was no layer to clear, so the guard starts in that case too.
    keyCommandTime_ = Now();
}

// --- the canvas as a whole

void TMainForm::EditSelectCutItemClick(TObject*) {
    // A refusal skips just the command; the refresh after it runs either way. The handlers below
    // follow the same pattern.
    if (!IsCommandRefused()) CmdTrimming();
    RefreshAfterCommand();
}

void TMainForm::EditResampleItemClick(TObject*) {
    if (!IsCommandRefused()) CmdChangeResolution();
    RefreshAfterCommand();
}

void TMainForm::EditResizeItemClick(TObject*) {
    if (!IsCommandRefused()) CmdResizeCanvas();
    RefreshAfterCommand();
}

void TMainForm::EditRotateRightItemClick(TObject*) {
    // The number tells CmdRotateCanvas which change to make: 0 right, 1 left, 2 mirror, 3 upside,
    // 4 half turn. Each handler must keep its own number.
    if (!IsCommandRefused()) CmdRotateCanvas(0);
    RefreshAfterCommand();
}

void TMainForm::EditRotateLeftItemClick(TObject*) {
    if (!IsCommandRefused()) CmdRotateCanvas(1);
    RefreshAfterCommand();
}

void TMainForm::EditRotateMirrorItemClick(TObject*) {
    if (!IsCommandRefused()) CmdRotateCanvas(2);
    RefreshAfterCommand();
}

void TMainForm::EditRotateUpsideItemClick(TObject*) {
    if (!IsCommandRefused()) CmdRotateCanvas(3);
    RefreshAfterCommand();
}

void TMainForm::EditRotate180ItemClick(TObject*) {
    if (!IsCommandRefused()) CmdRotateCanvas(4);
    RefreshAfterCommand();
}

void TMainForm::EditLayerCombineItemClick(TObject*) {
    if (!IsCommandRefused()) CmdCombineLayers();
    RefreshAfterCommand();
}

void TMainForm::EditDraftDeleteItemClick(TObject*) {
    if (!IsCommandRefused()) CmdDeleteDraftLayers();
    RefreshAfterCommand();
}

// Tells whether a text font of the document is absent from the program's font list. A null
// document, or one that yields no font names, gives false.
bool TMainForm::DocumentLacksFonts(CMangaEngine* document) const {
    if (!document) return false;
    std::vector<std::string> faces;
    document->CollectTextFonts(&faces);
    for (const std::string& face : faces) {
        int32_t index = 0;
        // Stops at the first face not found: with three faces and the second one absent, the third
        // is never looked up. The index is needed for the call alone and is not used.
        if (!fontList.FindFace(face, index)) return true;
    }
    return false;
}

}  // namespace tavu
