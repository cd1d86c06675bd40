// The one entry through which an object's properties are edited: the dialog of its kind, one undo
// step on OK, and on Cancel the object exactly as it was. The dialogs preview on the object they
// were opened for, which the dispatcher makes current first, so the preview and the restore always
// act on the same object.
#include <algorithm>

#include "document/effect_growth.h"
#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "document/manga_undo.h"
#include "document/undo_snapshot_weight.h"
#include "document_objects/form_object_comic.h"
#include "document_objects/form_object_img.h"
#include "document_objects/form_object_property.h"
#include "document_objects/form_object_text.h"
#include "document_window/mdi_child.h"
#include "image/blt_info.h"
#include "image/size_fit.h"
#include "image/tile_blit.h"
#include "panels/layers/form_layer.h"
#include "panels/layers/form_object.h"
#include "panels/layers/object_panel_host.h"
#include "panels/scene3d_editor/form_object3d.h"
#include "platform/forms_button.h"
#include "platform/forms_check_box.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_edit.h"
#include "platform/forms_memo.h"
#include "platform/forms_paint_box.h"
#include "platform/forms_status_bar.h"
#include "support/message_catalogue.h"
#include "vector/font_list.h"
#include "vector/manga_vector.h"
#include "widgets/message_box.h"
#include "widgets/wait_cursor.h"

namespace tavu {

using namespace platform;

namespace {

constexpr uint8_t kMsgLocked = 140;
constexpr uint8_t kMsgFontMissing = 92;

// Centres the document view on the object when its centre lies outside the window.
void BringIntoView(TMDIChild* child, const CMangaVector& object) {
    // The centre is taken from the bounds: x 100 and width 50 give 125. Only this point is tested,
    // so a large object that is partly visible still moves the view when its centre lies outside.
    const NRECT r = object.GetBounds();
    const double cx = r.x + r.width / 2, cy = r.y + r.height / 2;
    double wx = 0, wy = 0;
    child->view.CanvasToWindow(cx, cy, &wx, &wy);
    // The upper limits are exclusive: in a window 800 wide, 799 is inside and 800 is outside.
    if (wx >= 0 && wx < child->ClientWidth() && wy >= 0 && wy < child->ClientHeight()) return;
    CWaitCursorScope wait;
    child->view.CenterOn(cx, cy);
    child->FormResize(nullptr);
}

// Whether the document may hold the texts of the dialog laid out anew: the one object it edits (the
// object as it was before the dialog), or with `edited` null every selected text of the layer, whose
// whole layer the undo step then keeps.
bool AllowTextsLaidOut(TFormObjectText& dialog, const CMangaEngine& doc, const CMangaLayer& layer,
                       const CMangaVector* edited) {
    if (edited) return dialog.AllowLayout(doc, edited);
    // The layer is packed into the undo step before the texts are laid out.
    CGrowthCourse course;
    course.Take(TMemoryUse{LayerSnapshotBytes(layer)});
    for (int32_t i = 0; i < layer.objects.Count(); ++i) {
        const CMangaVector* o = layer.objects.Get(i);
        // The filter matches the loop in EditText that applies the dialog, so the estimate covers
        // the texts about to be laid out again. A text that cannot be measured adds nothing to it.
        CMangaVector::TTextLayout layout;
        if (!layer.objects.IsSelected(i) || o->prop.kind != TMangaVectorProp::kText ||
            !dialog.MeasureLayout(doc, o, false, &layout))
            continue;
        TakeTextLayout(layout, o, &course);
    }
    return AllowDocumentGrowth(doc, course);
}

// Runs the text dialog for one object or for every selected text. A single object may be changed
// by the preview while the dialog is open, so backupObject holds its former state for the growth
// check, the undo step and Cancel. With several, the preview box is disabled and the memo is
// hidden, and the undo step takes the whole layer.
void EditText(TFormObject* form, TMDIChild* child, CMangaLayer* layer, int32_t index, bool several) {
    TFormObjectText* dialog = FormObjectText;
    CMangaEngine* doc = child->document;
    CMangaVector* object = layer->objects.Get(index);
    if (!dialog || !object) return;
    const TObjectPanelHost& host = ObjectPanelHost();
    int32_t face = 0;
    // The warning needs a font list, a named font and a failed lookup. Any answer but OK leaves
    // before the dialog or the object is touched.
    if (host.fonts && !object->text.font.empty() && !host.fonts->FindFace(object->text.font, face)) {
        if (ShowMessageBox(child, GetMessageText(kMsgFontMissing) + "\n\n" + object->text.font, kMessageIconWarning,
                           kMessageButtonsOkCancel) != kMessageAnswerOk)
            return;
    }
    {
        CWaitCursorScope wait;
        dialog->LoadFontList();
        dialog->LoadFromObject(*object);
        // Must come before ShowModal, while the object is still unchanged.
        dialog->backupObject.Assign(*object, doc);
        dialog->CheckBoxPreview->SetEnabled(!several);
        dialog->SpeedButton->SetEnabled(dialog->HasRecentFonts());
        dialog->Memo->SetVisible(!several);
        if (several) dialog->Memo->SetText(std::string());
        dialog->SetCaption(GetMessageText(several ? 206 : 204));
    }
    const int result = dialog->ShowModal();
    // Fetched again by index, so that nothing after the modal loop relies on the pointer taken
    // before it.
    object = layer->objects.Get(index);
    // An OK whose layout the document may not hold ends like Cancel: a single object gets its
    // backup back, and no undo step is made.
    if (result == mrOk && !AllowTextsLaidOut(*dialog, *doc, *layer, several ? nullptr : &dialog->backupObject)) {
        if (!several) object->Assign(dialog->backupObject, doc);
        child->FormResize(nullptr);
    } else if (result == mrOk) {
        CWaitCursorScope wait;
        const int32_t layerIndex = doc->GetActiveLayerIndex();
        if (several) {
            // The step is pushed once before the loop, so a single undo takes back the change to
            // all the texts.
            child->undo.PushLayer(layer, layerIndex, "Vector Property");
            for (int32_t i = 0; i < layer->objects.Count(); ++i) {
                CMangaVector* o = layer->objects.Get(i);
                if (!layer->objects.IsSelected(i) || o->prop.kind != TMangaVectorProp::kText) continue;
                dialog->ApplyToObject(*o, false);
                o->RenderText();
            }
        } else {
            // The backup goes back first, so that the undo step records the object as it was
            // before the dialog and not as the preview left it. The dialog's values are then
            // applied on top.
            object->Assign(dialog->backupObject, doc);
            child->undo.PushVectorObject(object, layerIndex, index, "Vector Property");
            dialog->ApplyToObject(*object, true);
            object->RenderText();
        }
        doc->SetModified();
        form->RefreshAfterObjectChange(child, layer);
        // Only an accepted edit moves its font to the front of the recent list.
        form->PushRecentFont(dialog->ComboBoxFont->Text());
    } else if (!several) {
        object->Assign(dialog->backupObject, doc);
        child->FormResize(nullptr);
    }
}

// Builds a still preview of the picture, shows the dialog and applies its values on OK. The
// object's properties alone are backed up and changed; its tiles are only read.
void EditImage(TFormObject* form, TMDIChild* child, CMangaLayer* layer, int32_t index) {
    TFormObjectImg* dialog = FormObjectImg;
    CMangaEngine* doc = child->document;
    CMangaVector* object = layer->objects.Get(index);
    if (!dialog || !object) return;
    dialog->LoadFromObject(*object);
    dialog->propBackup = object->prop;
    // Any depth other than 1, 8 or 32 keeps the size 1 * 1, and the status text then omits the bpp
    // part.
    int32_t w = 1, h = 1;
    if (object->rasterDepth == 1) {
        w = int32_t(object->tiles1.width);
        h = int32_t(object->tiles1.height);
    } else if (object->rasterDepth == 8) {
        w = int32_t(object->tiles8.width);
        h = int32_t(object->tiles8.height);
    } else if (object->rasterDepth == 32) {
        w = int32_t(object->tiles32.width);
        h = int32_t(object->tiles32.height);
    }
    NRECT fit;
    FitSizeKeepAspect(dialog->PaintBoxPreview->Width(), dialog->PaintBoxPreview->Height(), w, h, &fit);
    // A very long, thin picture may fit to a side of 0, so each side is kept at 1 or more.
    CImage32 colour(std::max(1, fit.width), std::max(1, fit.height));
    CImage8 mask;
    mask.Resize(colour.width, colour.height);
    object->DrawThumbnail(&colour, &mask);
    dialog->picture.Resize(colour.width, colour.height);
    // A 32-bit picture is shown in its own colours. Any other starts as opaque white and is drawn
    // through the mask in the object's colour.
    if (object->rasterDepth == 32) {
        dialog->picture = colour;
    } else {
        dialog->picture.Fill(0xFFFFFFFF);
        TBltInfo32 blt;
        blt.mode = 12;
        blt.color = object->prop.color;
        BltImage8ToImage32(blt, &dialog->picture, 0, 0, &mask);
    }
    std::string status = std::to_string(w) + " * " + std::to_string(h);
    if (object->rasterDepth == 1 || object->rasterDepth == 8 || object->rasterDepth == 32)
        status += " (" + std::to_string(object->rasterDepth) + "bpp)";
    dialog->StatusBar->SetSimpleText(status);
    const int result = dialog->ShowModal();
    object = layer->objects.Get(index);
    // Runs for both results: on Cancel it is the restore, and on OK it lets the undo step below
    // record the properties from before the dialog.
    object->prop = dialog->propBackup;
    if (result == mrOk) {
        child->undo.PushVectorObject(object, doc->GetActiveLayerIndex(), index, "Vector Property");
        object->prop.name = dialog->EditName->Text();
        dialog->ApplyToProp(object->prop);
        doc->SetModified();
        form->RefreshAfterObjectChange(child, layer);
    } else {
        child->FormResize(nullptr);
    }
}

// Edits a comic page's name and template. The thumbnail is rebuilt on OK only, after the new
// values are in.
void EditComicPage(TFormObject* form, TMDIChild* child, CMangaLayer* layer, int32_t index) {
    TFormObjectComic* dialog = FormObjectComic;
    CMangaEngine* doc = child->document;
    CMangaVector* object = layer->objects.Get(index);
    if (!dialog || !object) return;
    dialog->ShowComicPage(*object);
    dialog->backupProp = object->prop;
    dialog->EditName->SetText(object->GetName());
    const int result = dialog->ShowModal();
    object = layer->objects.Get(index);
    // A copy is filled in, so a failed ReadComicPage leaves no half-read values in the object. The
    // read is tried only after OK, and its failure takes the same path as Cancel.
    TComicPageProp page = object->prop.comicPage;
    if (result == mrOk && dialog->ReadComicPage(page)) {
        child->undo.PushVectorObject(object, doc->GetActiveLayerIndex(), index, "Comic Template");
        object->prop.name = dialog->EditName->Text();
        object->prop.comicPage = page;
        object->ResetThumbnail();
        object->UpdateThumbnail();
        doc->SetModified();
        form->RefreshAfterObjectChange(child, layer);
    } else {
        object->prop = dialog->backupProp;
        child->FormResize(nullptr);
    }
}

// Edits the kinds that have no dialog of their own in EditProperties. The undo step holds
// properties only, not the whole object.
void EditShape(TFormObject* form, TMDIChild* child, CMangaLayer* layer, int32_t index) {
    TFormObjectProperty* dialog = FormObjectProperty;
    CMangaEngine* doc = child->document;
    CMangaVector* object = layer->objects.Get(index);
    if (!dialog || !object) return;
    dialog->LoadFromObject(*object);
    const int result = dialog->ShowModal();
    // Cleared whatever the result, so that the dialog keeps no pointer to the object once it has
    // closed.
    dialog->target = nullptr;
    object = layer->objects.Get(index);
    if (result == mrOk) {
        // The step is given the dialog's backup instead of the live properties, which the preview
        // may have changed by now.
        child->undo.PushVectorProp(dialog->backupProp, doc->GetActiveLayerIndex(), index, "Vector Property");
        object->prop.name = dialog->EditName->Text();
        dialog->StoreToProp(object->prop);
        object->ResetThumbnail();
        object->UpdateThumbnail();
        doc->SetModified();
        form->RefreshAfterObjectChange(child, layer);
    } else {
        object->prop = dialog->backupProp;
        child->FormResize(nullptr);
    }
}

// The editor works on its own copies; the dispatcher keeps the object's list and camera beside
// them and records the whole object before the editor's scene goes in.
void EditScene3D(TFormObject* form, TMDIChild* child, CMangaLayer* layer, int32_t index) {
    TFormObject3D* editor = FormObject3D;
    CMangaEngine* doc = child->document;
    CMangaVector* object = layer->objects.Get(index);
    if (!editor || !object) return;
    editor->LoadScene(*object);
    // Both copies are taken before the editor opens, and Cancel below puts them back.
    editor->FSavedObjects.Assign(object->objects3D.get());
    editor->FSavedScene.CopyCamera(object->scene);
    const int result = editor->ShowModal();
    object = layer->objects.Get(index);
    if (result == mrOk) {
        child->undo.PushVectorObject(object, doc->GetActiveLayerIndex(), index, "Vector(3D)");
        editor->StoreScene(*object);
        object->ResetThumbnail();
        object->UpdateThumbnail();
        layer->UpdateThumbnail();
        doc->SetModified();
        form->RefreshAfterObjectChange(child, layer);
    } else {
        // An object without a list has nothing to copy back into; the camera is restored either
        // way.
        if (object->objects3D) object->objects3D->Assign(&editor->FSavedObjects);
        object->scene.CopyCamera(editor->FSavedScene);
        child->FormResize(nullptr);
    }
}

}  // namespace

// The raster information panel's rows, 70 pixels high, open the dialog of what they show: a 1-bit
// layer's binarisation, an 8-bit layer's histogram (levels) or halftone screen, a 32-bit layer's
// combined or RGB histogram (levels).
void TFormObject::EditRasterLayer(TMDIChild* child, CMangaLayer* layer) {
    // Picks the dialog from the layer's kind and the row under the pointer. A locked layer gets a
    // message and no dialog, and a host callback that is not set is skipped.
    if (layer->prop.locked) {
        ShowMessageBox(this, GetMessageText(kMsgLocked), kMessageIconWarning, kMessageButtonsOk);
        return;
    }
    TObjectPanelHost& host = ObjectPanelHost();
    // At 70 pixels a row, a pointer at y 85 gives 85 / 70 = row 1. Without a view, or with a
    // negative position, row 0 is used.
    const int32_t row = view && view->pointerY >= 0 ? view->pointerY / CMangaViewObject::kPanelRowHeight : 0;
    if (layer->kind == CMangaLayer::kKind1) {
        // The view is refreshed only when the callback reports true.
        if (host.editBinarisation && host.editBinarisation()) UpdateView();
    } else if (layer->kind == CMangaLayer::kKind8) {
        if (row == 0 && host.showLevelDialog) host.showLevelDialog(0);
        else if (row == 1 && FormLayer) FormLayer->ShowHalftoneDialog(child->document->GetActiveLayerIndex());
    } else if (row <= 1 && host.showLevelDialog) {
        // The row itself, 0 or 1, is handed to the level dialog; lower rows open nothing.
        host.showLevelDialog(row);
    }
}

// Entry point for both layer types: a raster layer goes by the pointer's row, a vector layer by
// the object at the index. The checks come first, so the editors above can count on an unlocked
// vector layer and an existing object.
void TFormObject::EditProperties(int32_t index) {
    TMDIChild* child = ObjectPanelActiveChild();
    CMangaLayer* layer = child && child->document ? child->document->GetActiveLayer() : nullptr;
    if (!layer) return;
    // Handled before the index is tested, because a raster layer has no objects and its index does
    // not matter.
    if (!layer->IsVector()) {
        EditRasterLayer(child, layer);
        return;
    }
    if (index < 0) return;
    if (layer->prop.locked) {
        ShowMessageBox(this, GetMessageText(kMsgLocked), kMessageIconWarning, kMessageButtonsOk);
        return;
    }
    CMangaVector* object = layer->objects.Get(index);
    if (!object) return;
    // Only the text editor acts on the whole selection; the other kinds edit the object at the
    // index. With two texts and a shape selected, an index on a text changes both texts and leaves
    // the shape alone.
    const bool several = layer->objects.CountSelected() >= 2;
    if (!several) {
        BringIntoView(child, *object);
        // The previews write into the current object: the edited one becomes current.
        if (layer->objects.GetCurrentIndex() != index) SelectSingleVector(&layer->objects, index);
    }
    switch (object->prop.kind) {
        case TMangaVectorProp::kText:
            EditText(this, child, layer, index, several);
            break;
        case TMangaVectorProp::kImage:
            EditImage(this, child, layer, index);
            break;
        case TMangaVectorProp::kComicPage:
            EditComicPage(this, child, layer, index);
            break;
        case TMangaVectorProp::kScene3D:
            EditScene3D(this, child, layer, index);
            break;
        default:
            EditShape(this, child, layer, index);
            break;
    }
    // Runs after Cancel as well as after OK.
    if (ObjectPanelHost().redrawLayerList) ObjectPanelHost().redrawLayerList();
}

// Moves the font to the front of a list of ten, keeping the order of the others. The list belongs
// to the host, and without one nothing happens.
void TFormObject::PushRecentFont(const std::string& face) {
    std::string* list = ObjectPanelHost().recentFonts;
    if (!list) return;
    int32_t found = -1;
    for (int32_t i = 0; i < 10; ++i)
        if (list[i] == face) found = i;
    // Already in front, so there is nothing to move.
    if (found == 0) return;
    // A new font shifts all ten places and drops the last entry. A known one shifts only those
    // before it: C pushed on A, B, C, D is found at 2 and gives C, A, B, D.
    const int32_t from = found < 0 ? 9 : found;
    // Goes from the back to the front, so that each entry is copied before its place is
    // overwritten.
    for (int32_t i = from; i > 0; --i) list[i] = list[i - 1];
    list[0] = face;
}

}  // namespace tavu
