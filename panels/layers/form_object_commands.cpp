// The object window's Object and Select menus: each command gathers its dialog's values and runs
// the matching object command on the active document window, then refreshes the panels.
#include <algorithm>
#include <cctype>
#include <cstdio>

#include "commands/object_commands.h"
#include "document/manga_control.h"
#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "document/manga_undo.h"
#include "document_objects/form_move.h"
#include "document_objects/form_object_add.h"
#include "document_objects/form_object_comic.h"
#include "document_objects/form_object_text.h"
#include "document_objects/form_zoom.h"
#include "document_window/mdi_child.h"
#include "formats/images/form_open_preview.h"
#include "formats/images/load_image_file.h"
#include "formats/images/picture_failure.h"
#include "panels/layers/form_object.h"
#include "panels/layers/form_object_texts.h"
#include "panels/layers/object_panel_host.h"
#include "panels/scene3d_editor/form_object3d.h"
#include "platform/forms_button.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_edit.h"
#include "platform/forms_memo.h"
#include "platform/forms_page_control.h"
#include "platform/fs_file.h"
#include "support/message_catalogue.h"
#include "support/path_text.h"
#include "vector/manga_vector.h"
#include "widgets/message_box.h"
#include "widgets/wait_cursor.h"

namespace tavu {

using namespace platform;

namespace {

// The image files a placed picture may come from.
constexpr const char* kImageOpenFilter =
    "Image (*.png;*.jpg;*.jpeg;*.bmp;*.tga;*.tif;*.tiff)|*.png;*.jpg;*.jpeg;*.bmp;*.tga;*.tif;*.tiff|All (*.*)|*.*";

// Gives null when there is no window, no document or no active layer, so callers can test the
// layer alone.
CMangaLayer* ActiveLayerOf(TMDIChild* child) {
    return child && child->document ? child->document->GetActiveLayer() : nullptr;
}

// The four shapes of the add dialog.
void AddShape(TFormObject* form, int8_t kind, uint8_t captionId) {
    TMDIChild* child = ObjectPanelActiveChild();
    if (!child || !FormObjectAdd) return;
    FormObjectAdd->TabSheet->SetCaption(GetMessageText(captionId));
    FormObjectAdd->SetDpi(child->document->GetDpi());
    if (FormObjectAdd->ShowModal() != mrOk) return;
    // The list index is forced into 0 to 2 before the cast: -1, with nothing chosen, becomes 0,
    // and 5 would become 2. The values of TObjectPlacement have to match the order of the combo
    // box.
    const auto placement = static_cast<TObjectPlacement>(std::clamp(FormObjectAdd->ComboBoxPos->ItemIndex(), 0, 2));
    const int32_t cursor = BeginWaitCursor();
    const uint32_t flags = CmdAddShapeObject(child->event, kind, placement, FormObjectAdd->position.widthPixels,
                                             FormObjectAdd->position.heightPixels, FormObjectAdd->size.widthPixels,
                                             FormObjectAdd->size.heightPixels);
    // Put back before the flags are tested, so that a command that did nothing doesn't leave the
    // wait cursor on.
    RestoreCursor(cursor);
    if (!flags) return;
    child->document->SetModified();
    ObjectPanelApplyFlags(flags);
    child->FormResize(nullptr);
    form->FormResize(form);
}

// Passes a command's flags on to the panels, then lays out the window, the navigator and this form
// again. Zero counts as nothing done and skips all of it, so callers can hand in a command's
// result directly. It doesn't mark the document modified; the polygon command does that itself
// before calling.
void AfterCommand(TFormObject* form, TMDIChild* child, uint32_t flags) {
    if (!flags) return;
    ObjectPanelApplyFlags(flags);
    child->FormResize(nullptr);
    if (ObjectPanelHost().resizeNavigator) ObjectPanelHost().resizeNavigator();
    form->FormResize(form);
}

void Convert(TFormObject* form, TObjectConversion conversion) {
    TMDIChild* child = ObjectPanelActiveChild();
    if (!child) return;
    AfterCommand(form, child, CmdConvertObject(child->event, conversion));
}

}  // namespace

// Refreshes without event flags, from the inside out: the layer's image, the canvas, the view
// caches and then the redraw, which relies on the steps before it. With no child or layer, only
// the navigator, the layer list and this form are refreshed.
void TFormObject::RefreshAfterObjectChange(TMDIChild* child, CMangaLayer* layer) {
    if (child && layer) {
        layer->UpdateVectorImage();
        child->document->InvalidateCanvas();
        child->view.RefreshViewCaches(true, 0, -1);
        child->RedrawCanvas();
    }
    const TObjectPanelHost& host = ObjectPanelHost();
    if (host.resizeNavigator) host.resizeNavigator();
    if (host.redrawLayerList) host.redrawLayerList();
    FormResize(this);
}

void TFormObject::ObjectAddRectItemClick(TObject*) {
    AddShape(this, TMangaVectorProp::kRect, 35);
}
void TFormObject::ObjectAddEllipseItemClick(TObject*) {
    AddShape(this, TMangaVectorProp::kEllipse, 37);
}
void TFormObject::ObjectAddFrameItemClick(TObject*) {
    AddShape(this, TMangaVectorProp::kFrame, 43);
}
void TFormObject::ObjectAddRectFrameItemClick(TObject*) {
    AddShape(this, TMangaVectorProp::kFrameRect, 44);
}

void TFormObject::ObjectAddPolygonItemClick(TObject*) {
    TMDIChild* child = ObjectPanelActiveChild();
    if (!child || !FormObjectAddPolygon) return;
    FormObjectAddPolygon->SetCaption(GetMessageText(38));
    FormObjectAddPolygon->SetDpi(child->document->GetDpi());
    // Without a paint state the dialog keeps the preview values it already had.
    if (const CMangaControl* paint = ObjectPanelPaintState()) {
        FormObjectAddPolygon->previewColor = paint->GetForeColor();
        FormObjectAddPolygon->previewAA = paint->FillAA;
    }
    if (FormObjectAddPolygon->ShowModal() != mrOk) return;
    double radius = 0, ratio = 0;
    int32_t corners = 0;
    // Values the dialog can't turn into a shape end the command here, before the wait cursor is
    // set and the document is touched.
    if (!FormObjectAddPolygon->GetShapeParams(&radius, &ratio, &corners)) return;
    const int32_t cursor = BeginWaitCursor();
    const uint32_t flags = CmdAddStarObject(child->event, radius, ratio, corners, child->ClientWidth(), child->ClientHeight());
    RestoreCursor(cursor);
    if (flags) child->document->SetModified();
    AfterCommand(this, child, flags);
}

void TFormObject::ObjectAddNameItemClick(TObject*) {
    TMDIChild* child = ObjectPanelActiveChild();
    if (!child) return;
    double cx = 0, cy = 0;
    child->view.GetCenterCanvasPoint(&cx, &cy);
    // The centre of the view can lie off the canvas. With a width of 2000, a centre of 2350.7 is
    // cut to 2350 and then held at 2000; -12.4 becomes -12 and then 0.
    const int32_t x = std::clamp(int32_t(cx), 0, child->document->width);
    const int32_t y = std::clamp(int32_t(cy), 0, child->document->height);
    AddTextObject(x, y);
}

// Adds a text object in two rounds. First a placeholder goes into the layer, so that there is a
// real object while the dialog is open; it gets no undo record and is deleted whatever the answer.
// Only after OK is the lasting object inserted, at a freshly asked position and with an undo
// record. Without an unlocked vector layer nothing happens.
void TFormObject::AddTextObject(int32_t x, int32_t y) {
    TMDIChild* child = ObjectPanelActiveChild();
    CMangaLayer* layer = ActiveLayerOf(child);
    TFormObjectText* dialog = FormObjectText;
    if (!layer || !layer->IsVector() || layer->prop.locked || !dialog) return;
    CMangaEngine* doc = child->document;
    int32_t cursor = BeginWaitCursor();
    dialog->Memo->SetVisible(true);
    dialog->SetCaption(GetMessageText(205));
    dialog->Memo->SetText(std::string());
    dialog->LoadFontList();
    dialog->UpdateVerticalFromFont();
    if (const CMangaControl* paint = ObjectPanelPaintState()) {
        dialog->textColor = paint->GetForeColor();
        dialog->edgeColor = paint->GetBackColor();
    }
    dialog->SpeedButton->SetEnabled(dialog->HasRecentFonts());
    // Kept so that the same object can be selected again once the placeholder is gone; a negative
    // index selects nothing.
    const int32_t former = layer->objects.GetCurrentIndex();
    const int32_t position = layer->GetObjectInsertIndex();
    CMangaVector* placeholder = doc->InsertVectorObject(layer, position);
    if (!placeholder) {
        // The wait cursor is already on, so this early exit has to restore it too.
        RestoreCursor(cursor);
        return;
    }
    placeholder->InitText(GetMessageText(9));
    placeholder->SetOwner(doc);
    dialog->ApplyToObject(*placeholder, false);
    placeholder->RenderText();
    placeholder->SetPosition(x, y);
    dialog->backupObject.Assign(*placeholder, doc);
    RestoreCursor(cursor);
    const int result = dialog->ShowModal();
    // The placeholder is found by index, so the layer's list must not change while the dialog is
    // open. Old indexes hold again afterwards: with former 2 and position 2, the insertion pushes
    // the former object to 3 and the deletion brings it back to 2; with position 3 it stays at 2
    // throughout.
    layer->objects.Delete(position);
    if (former >= 0) SelectSingleVector(&layer->objects, former);
    // AllowLayout is asked only after OK, and its refusal counts as a cancel. The refresh is
    // needed here as well, to rebuild the layer's image without the placeholder.
    if (result != mrOk || !dialog->AllowLayout(*doc, nullptr)) {
        RefreshAfterObjectChange(child, layer);
        return;
    }
    const int32_t at = layer->GetObjectInsertIndex();
    CMangaVector* object = doc->InsertVectorObject(layer, at);
    if (!object) return;
    // Recorded once the insertion has succeeded, so that a failed one leaves no undo step.
    child->undo.PushVectorObjectInsert(doc->GetActiveLayerIndex(), at, "Vector (Add Text)");
    std::string text = dialog->Memo->Lines().Strings(0);
    object->InitText(text);
    object->SetOwner(doc);
    dialog->ApplyToObject(*object, true);
    object->RenderText();
    object->SetPosition(x, y);
    doc->SetModified();
    RefreshAfterObjectChange(child, layer);
    // Reached only when the text was really added, so a cancelled dialog doesn't alter the recent
    // fonts.
    PushRecentFont(dialog->ComboBoxFont->Text());
}

void TFormObject::ObjectAddImageItemClick(TObject*) {
    TMDIChild* child = ObjectPanelActiveChild();
    if (!child) return;
    TFormOpenPreview dialog(this);
    dialog.filter = kImageOpenFilter;
    if (dialog.Execute(this)) AddImageObjectFromFile(dialog.fileName);
}

// Loads the picture and adds it as an object named after its file. Returns false with no active
// window, when the file can't be read, which a message box reports, or when the object isn't
// added, which gets no message here.
bool TFormObject::AddImageObjectFromFile(const std::string& path) {
    TMDIChild* child = ObjectPanelActiveChild();
    if (!child) return false;
    CImage32 image;
    std::string ext = GetPathExtension(path);
    StringToLower(&ext);
    int32_t dpi = 0;
    // Has to exist before the load, so that Take can give the reason noted during it; an empty
    // reason is left out of the message.
    CPictureFailureScope failure;
    if (!LoadImageFileFor(EPictureUse::kObjectImage, image, path, ext, &dpi)) {
        const std::string why = failure.Take();
        ShowMessageBox(child,
                       InLanguage(kObjectImageNotRead) + "\n\n" + path + (why.empty() ? "" : "\n\n" + why),
                       kMessageIconWarning, kMessageButtonsOk);
        return false;
    }
    // Both separators are looked for, so art\cat.png and art/cat.png both give cat.png; a path
    // with neither is used whole.
    const size_t slash = path.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (!AddImageObject32(child->event, image, name)) return false;
    RefreshAfterObjectChange(child, ActiveLayerOf(child));
    return true;
}

void TFormObject::ObjectAddComicItemClick(TObject*) {
    TMDIChild* child = ObjectPanelActiveChild();
    if (!child || !FormObjectComic) return;
    // One page guide per document.
    if (child->document->CountComicPageObjects() > 0) return;
    FormObjectComic->PrepareAdd();
    if (FormObjectComic->ShowModal() != mrOk) return;
    TComicPageProp page;
    if (!FormObjectComic->ReadComicPage(page)) return;
    if (AddComicPageObject(child->event, FormObjectComic->EditName->Text(), page))
        RefreshAfterObjectChange(child, ActiveLayerOf(child));
}

void TFormObject::ObjectAdd3DItemClick(TObject*) {
    TMDIChild* child = ObjectPanelActiveChild();
    TFormObject3D* editor = FormObject3D;
    if (!child || !editor) return;
    // Worked out before the editor opens and used twice, as the editor's target and as the new
    // object's rectangle, so the two agree.
    const NRECT rect = NewScene3DRectangle(child->event, child->ClientWidth(), child->ClientHeight());
    editor->FTargetRect = rect;
    editor->NewScene();
    if (editor->ShowModal() != mrOk) return;
    CMangaVector* object = AddScene3DObject(child->event, rect, GetMessageText(46));
    if (!object) return;
    // AddScene3DObject gets only the rectangle and a name, so the scene is stored here. That has
    // to come before the thumbnails are rebuilt, the object's first and then the layer's, or they
    // would miss the scene.
    editor->StoreScene(*object);
    object->ResetThumbnail();
    object->UpdateThumbnail();
    CMangaLayer* layer = ActiveLayerOf(child);
    layer->UpdateThumbnail();
    child->document->SetModified();
    RefreshAfterObjectChange(child, layer);
}

void TFormObject::ObjectCopyItemClick(TObject*) {
    TMDIChild* child = ObjectPanelActiveChild();
    if (!child) return;
    if (CmdDuplicateObject(child->event)) RefreshAfterObjectChange(child, ActiveLayerOf(child));
}

void TFormObject::ObjectDeleteItemClick(TObject*) {
    TMDIChild* child = ObjectPanelActiveChild();
    if (!child) return;
    // The refresh is done here instead of in AfterCommand, and the navigator isn't resized from
    // here.
    const uint32_t flags = CmdDeleteObjects(child->event);
    if (!flags) return;
    child->FormResize(nullptr);
    ObjectPanelApplyFlags(flags);
    FormResize(this);
}

void TFormObject::ObjectMoveItemClick(TObject*) {
    TMDIChild* child = ObjectPanelActiveChild();
    if (!child || !FormMove) return;
    FormMove->Reset(child->document->GetDpi());
    if (FormMove->ShowModal() != mrOk) return;
    AfterCommand(this, child, CmdMoveObjects(child->event, FormMove->OffsetX(), FormMove->OffsetY()));
}

void TFormObject::ObjectCenterItemClick(TObject*) {
    TMDIChild* child = ObjectPanelActiveChild();
    if (child) AfterCommand(this, child, CmdCenterObjects(child->event));
}

void TFormObject::ObjectMirrorItemClick(TObject*) {
    TMDIChild* child = ObjectPanelActiveChild();
    if (child) AfterCommand(this, child, CmdMirrorObjects(child->event, false));
}

void TFormObject::ObjectUpsideItemClick(TObject*) {
    TMDIChild* child = ObjectPanelActiveChild();
    if (child) AfterCommand(this, child, CmdMirrorObjects(child->event, true));
}

void TFormObject::ObjectZoomItemClick(TObject*) {
    ScaleObjects(false);
}

void TFormObject::ObjectZoomFixedItemClick(TObject*) {
    ScaleObjects(true);
}

// Serves both zoom commands: fixed picks the dialog's text and is handed on to the command.
// Percentages that can't be read end it with nothing scaled.
void TFormObject::ScaleObjects(bool fixed) {
    TMDIChild* child = ObjectPanelActiveChild();
    if (!child || !FormZoom) return;
    FormZoom->Prepare(GetMessageText(fixed ? 208 : 207));
    if (FormZoom->ShowModal() != mrOk) return;
    double x = 0, y = 0;
    if (!FormZoom->ReadPercents(&x, &y)) return;
    AfterCommand(this, child, CmdScaleObjects(child->event, x, y, fixed));
}

void TFormObject::ObjectConvertLineItemClick(TObject*) {
    Convert(this, TObjectConversion::kToLine);
}
void TFormObject::ObjectConvertStrokeItemClick(TObject*) {
    Convert(this, TObjectConversion::kToStroke);
}
void TFormObject::ObjectConvertPolygonItemClick(TObject*) {
    Convert(this, TObjectConversion::kToPolygon);
}
void TFormObject::ObjectConvertFrameItemClick(TObject*) {
    Convert(this, TObjectConversion::kToFrame);
}
void TFormObject::ObjectConvertFrameRectItemClick(TObject*) {
    Convert(this, TObjectConversion::kToFrameRect);
}
void TFormObject::ObjectConvertImageItemClick(TObject*) {
    // Doesn't go through Convert, and nothing is refreshed from here.
    if (TMDIChild* child = ObjectPanelActiveChild()) CmdCopyObjectImage(child->event);
}

void TFormObject::ObjectPropertyItemClick(TObject*) {
    const TObjectArray* objects = GetActiveObjects();
    if (!objects) return;
    // An empty list is passed on as -1, whatever current index it would report.
    EditProperties(objects->Count() > 0 ? objects->GetCurrentIndex() : -1);
}

void TFormObject::SelectAllItemClick(TObject*) {
    TMDIChild* child = ObjectPanelActiveChild();
    // Only the selection changes, so the document isn't marked modified; a false result skips the
    // refresh.
    if (!child || !SelectAllObjects(ActiveLayerOf(child))) return;
    child->FormResize(nullptr);
    FormResize(this);
}

void TFormObject::SelectInverseItemClick(TObject*) {
    TMDIChild* child = ObjectPanelActiveChild();
    if (!child || !InvertObjectSelection(ActiveLayerOf(child))) return;
    child->FormResize(nullptr);
    FormResize(this);
}

}  // namespace tavu
