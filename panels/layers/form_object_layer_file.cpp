// Export of the active vector layer to a vector-layer file, import of such a file in place of the
// layer's objects, and a scanned page as a new image object.
#include "commands/object_commands.h"
#include "document/document_growth.h"
#include "document/layer_memory.h"
#include "document/event_flags.h"
#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "document/manga_undo.h"
#include "document/undo_snapshot_weight.h"
#include "document_window/mdi_child.h"
#include "formats/images/picture_failure.h"
#include "formats/images/twain_acquire.h"
#include "formats/native/form_open_preview_gfx.h"
#include "formats/native/native_xml_read.h"
#include "formats/native/vector_layer_file.h"
#include "panels/layers/form_object.h"
#include "panels/layers/object_panel_host.h"
#include "platform/services_file_dialog.h"
#include "support/message_catalogue.h"
#include "support/xml_access.h"
#include "vector/manga_vector.h"
#include "widgets/message_box.h"
#include "widgets/wait_cursor.h"

namespace tavu {

using namespace platform;

namespace {

constexpr uint8_t kMessageOpenFailed = 88;

}  // namespace

bool ExportActiveVectorLayer(const std::string& path) {
    TMDIChild* child = ObjectPanelActiveChild();
    CMangaLayer* layer = child && child->document ? child->document->GetActiveLayer() : nullptr;
    if (!layer || !layer->IsVector()) return false;
    CWaitCursorScope wait;
    return ExportVectorLayerFile(child->document->width, child->document->height, *layer, path);
}

void TFormObject::ExportVectorLayer() {
    TFileDialog dialog;
    dialog.save = true;
    dialog.filter = "RVL (*.rvl)|*.rvl";
    dialog.defaultExt = "rvl";
    if (dialog.Execute(this)) ExportActiveVectorLayer(dialog.fileName);
}

void TFormObject::ObjectExportItemClick(TObject*) {
    ExportVectorLayer();
}

void TFormObject::ObjectImportFileItemClick(TObject*) {
    TFormOpenPreviewGFX dialog(this);
    dialog.filter = "RVL (*.rvl)|*.rvl";
    if (dialog.Execute(this)) ImportVectorLayer(dialog.fileName);
}

bool TFormObject::ImportVectorLayer(const std::string& path) {
    TMDIChild* child = ObjectPanelActiveChild();
    CMangaEngine* doc = child ? child->document : nullptr;
    CMangaLayer* layer = doc ? doc->GetActiveLayer() : nullptr;
    if (!layer || !layer->IsVector() || layer->prop.locked) return false;
    TiXmlDocument xml;
    bool refused = false;
    CPictureFailureScope failure;
    const bool parsed = LoadNativeXmlFile(&xml, path, &refused);
    // A file refused for its shape or for what it would take says why and changes nothing; any
    // other that cannot be read leaves the layer without objects, the former ones a step of undo away.
    if (refused || (parsed && !VectorLayerXmlFits(xml))) {
        const std::string why = failure.Take();
        ShowMessageBox(this, GetMessageText(kMessageOpenFailed) + "\n\n" + path + "\n\n" + why, kMessageIconWarning,
                       kMessageButtonsOk);
        return false;
    }
    // The layer's objects as they are, kept by the step, then dropped from the layer; the file's
    // objects, each picture's tiles made from its decoded bytes and image, its own copy of the bytes
    // taken while both are still held.
    CGrowthCourse course;
    course.Take(TMemoryUse{LayerSnapshotBytes(*layer)});
    for (int32_t i = 0; i < layer->objects.Count(); ++i) course.GiveTiles(ObjectHeldUse(*layer->objects.Get(i)));
    if (const TiXmlElement* root = xml.FirstChildElement("VL"))
        course.Take(TMemoryUse{VectorObjectBytes() * CountXmlChildren(root, "S")});
    for (const TInlinePicture& picture : VectorLayerInlinePictures(xml)) {
        course.Take(PictureObjectUse(32, picture.width, picture.height) - TMemoryUse{VectorObjectBytes()});
        course.Take(TMemoryUse{picture.bytes});
        course.Hold(TMemoryUse{picture.bytes + int64_t(picture.width) * picture.height * 4});
    }
    if (!AllowDocumentGrowth(*doc, course)) return false;
    CWaitCursorScope wait;
    child->undo.PushLayer(layer, doc->GetActiveLayerIndex(), "Vector (Import)");
    layer->objects.Clear();
    const bool read = parsed && ReadVectorLayerXml(layer, xml, ObjectPanelHost().fonts, nullptr);
    // The current index must name an object of the new list, whatever the old one held.
    layer->objects.items.current = 0;
    layer->objects.selected.current = 0;
    layer->objects.NormalizeSelection();
    for (int32_t i = 0; i < layer->objects.Count(); ++i) {
        CMangaVector* object = layer->objects.Get(i);
        object->SetOwner(doc);
        object->ResetThumbnail();
        object->UpdateThumbnail();
    }
    doc->SetModified();
    layer->UpdateVectorImage();
    layer->UpdateThumbnail();
    child->view.RefreshViewCaches(true, 0, -1);
    child->RedrawCanvas();
    const TObjectPanelHost& host = ObjectPanelHost();
    if (host.redrawLayerList) host.redrawLayerList();
    if (host.resizeNavigator) host.resizeNavigator();
    FormResize(this);
    return read;
}

void TFormObject::ObjectImportTwainItemClick(TObject*) {
    CImage32 image32;
    CImage8 image8;
    CImage1 image1;
    int32_t depth = 0, dpi = 0;
    if (!AcquireTwainImage(&image32, &image8, &image1, &depth, &dpi)) return;
    TMDIChild* child = ObjectPanelActiveChild();
    if (!child || !child->document) return;
    // The page lands as an image object with its own undo step, so later steps address the right
    // objects.
    if (!AddScannedObject(child->event, depth, image32, image8, image1, dpi, GetMessageText(0))) return;
    child->RedrawCanvas();
    ObjectPanelApplyFlags(kEventLayerList | kEventObjectList | kEventObjectLayout | kEventFillerLayout);
    FormResize(this);
}

}  // namespace tavu
