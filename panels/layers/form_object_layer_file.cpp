// Export of the active vector layer to a vector-layer file, and import of such a file in place of
// the layer's objects.
#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "document/manga_undo.h"
#include "document_window/mdi_child.h"
#include "formats/native/vector_layer_file.h"
#include "panels/layers/form_object.h"
#include "panels/layers/object_panel_host.h"
#include "platform/services_file_dialog.h"
#include "support/wait_cursor.h"
#include "vector/manga_vector.h"

namespace tavu {

using namespace platform;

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
    TFileDialog dialog;
    dialog.filter = "RVL (*.rvl)|*.rvl";
    if (dialog.Execute(this)) ImportVectorLayer(dialog.fileName);
}

bool TFormObject::ImportVectorLayer(const std::string& path) {
    TMDIChild* child = ObjectPanelActiveChild();
    CMangaEngine* doc = child ? child->document : nullptr;
    CMangaLayer* layer = doc ? doc->GetActiveLayer() : nullptr;
    if (!layer || !layer->IsVector() || layer->prop.locked) return false;
    CWaitCursorScope wait;
    child->undo.PushLayer(layer, doc->GetActiveLayerIndex(), "Vector (Import)");
    layer->objects.Clear();
    const bool read = ImportVectorLayerFile(layer, path, ObjectPanelHost().fonts, nullptr);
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

}  // namespace tavu
