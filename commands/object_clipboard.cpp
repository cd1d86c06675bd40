/*
 * Turns the selection of a vector layer into a tagged clipboard block, and that block back into
 * live objects when a paste or a cut mark needs them. Cut marks are derived from what the
 * clipboard holds, so the functions that replace its block recompute the marks afterwards through
 * MarkCutVectorObjects. A paste resolves the reference, weighs the memory, records undo, appends
 * the copies and deletes cut sources last, so a refusal on the way leaves both layers as they
 * were.
 */
#include "commands/object_clipboard.h"

#include "document/document_growth.h"
#include "document/event_flags.h"
#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "document/layer_memory.h"
#include "document/manga_undo.h"
#include "document/undo_snapshot_weight.h"
#include "view/manga_view.h"

namespace tavu {

namespace {

TClipHeader MakeHeader(int32_t tag, uint32_t length) {
    TClipHeader header;
    header.tag = tag;
    header.length = length;
    return header;
}

bool IsObjectTag(int32_t tag) {
    return tag == kClipTagCopyObjects || tag == kClipTagCutObjects;
}

// What a step's copy of the layer holds: of a vector layer, its objects with their rasters, whose
// tiles come as the tile memory takes them.
TMemoryUse LayerSnapshotUse(const CMangaLayer& layer) {
    // The layer's held bytes are taken out of the plain total and added back as a TMemoryUse,
    // which keeps their tile detail. With a snapshot of 1000 bytes of which 800 are held, 200 go
    // in plain and 800 through held.
    const int64_t bytes = LayerSnapshotBytes(layer);
    if (!layer.IsVector()) return TMemoryUse{bytes};
    const TMemoryUse held = LayerHeldUse(layer);
    return TMemoryUse{bytes - held.bytes} + held;
}

}  // namespace

bool CopyVectorObjectsToClipboard(int32_t tag, const TClipWindow& active, const std::vector<TClipWindow>& windows) {
    CMangaEngine* doc = active.document;
    CMangaLayer* layer = doc ? doc->GetActiveLayer() : nullptr;
    if (!layer || !layer->IsVector() || !IsObjectTag(tag)) return false;
    TClipObjectRef ref;
    ref.window = active.id;
    ref.layerIndex = doc->GetActiveLayerIndex();
    // The count lets a later read notice that objects were added or deleted, after which the
    // stored indices could name other objects.
    ref.objectCount = layer->objects.Count();
    for (int32_t i = 0; i < layer->objects.Count(); ++i) {
        if (layer->objects.IsSelected(i)) ref.objects.push_back(i);
    }
    const std::vector<uint8_t> payload = EncodeObjectRef(ref);
    const bool written = SetClipboardBlock(MakeHeader(tag, uint32_t(payload.size())), payload.data(), true);
    // Runs whether or not the write succeeded, because the marks follow what the clipboard now
    // holds: a copy made after a cut removes the marks of that cut.
    MarkCutVectorObjects(windows);
    return written;
}

// Fills out only after every check has passed, so a false answer leaves the caller's value
// untouched. The window pointer it stores points into windows, which must outlive the result.
bool ReadVectorObjectClipboard(const std::vector<TClipWindow>& windows, TResolvedObjectClip* out) {
    TClipHeader header;
    std::vector<uint8_t> payload;
    if (!GetClipboardBlock(&header, &payload) || !IsObjectTag(header.tag)) return false;
    TClipObjectRef ref;
    if (!DecodeObjectRef(payload, &ref)) return false;
    const TClipWindow* window = nullptr;
    for (const TClipWindow& w : windows) {
        if (w.id == ref.window && w.document) window = &w;
    }
    if (!window) return false;
    CMangaLayer* layer = window->document->GetLayerAt(ref.layerIndex);
    if (!layer || !layer->IsVector() || layer->objects.Count() != ref.objectCount) return false;
    TResolvedObjectClip result;
    result.header = header;
    result.window = window;
    result.layerIndex = ref.layerIndex;
    // One index without an object rejects the whole reference rather than yielding part of it.
    for (int32_t index : ref.objects) {
        CMangaVector* object = layer->objects.Get(index);
        if (!object) return false;
        result.indices.push_back(index);
        result.objects.push_back(object);
    }
    *out = std::move(result);
    return true;
}

bool ClipboardHasVectorObjects() {
    TClipHeader header;
    return GetClipboardBlock(&header, nullptr) && header.length != 0 && IsObjectTag(header.tag);
}

void ClearVectorObjectClipboard() {
    SetClipboardBlock(MakeHeader(kClipTagEmpty, 0), nullptr, false);
}

void MarkCutVectorObjects(const std::vector<TClipWindow>& windows) {
    for (const TClipWindow& w : windows) {
        if (w.document) w.document->ClearCutMarks();
    }
    TResolvedObjectClip clip;
    if (!ReadVectorObjectClipboard(windows, &clip) || clip.header.tag != kClipTagCutObjects) return;
    for (CMangaVector* object : clip.objects) object->prop.cutMark = true;
}

uint32_t PasteVectorObjects(const TClipWindow& active, const std::vector<TClipWindow>& windows) {
    TResolvedObjectClip clip;
    CMangaEngine* doc = active.document;
    CMangaLayer* dest = doc ? doc->GetActiveLayer() : nullptr;
    if (!dest || !dest->IsVector()) return 0;
    // A reference that no longer resolves is replaced by an empty block, and the cut marks are
    // recomputed to match.
    if (!ReadVectorObjectClipboard(windows, &clip)) {
        ClearVectorObjectClipboard();
        MarkCutVectorObjects(windows);
        return 0;
    }
    const bool cut = clip.header.tag == kClipTagCutObjects;
    const bool sameWindow = clip.window->id == active.id && clip.window->document == doc;
    CMangaEngine* sourceDoc = clip.window->document;
    CMangaLayer* source = sourceDoc->GetLayerAt(clip.layerIndex);
    const int32_t destIndex = doc->GetActiveLayerIndex();
    // The copies of the objects, the destination layer kept by its step, and the source layer by its
    // own when the objects are cut from it.
    CGrowthCourse course;
    if (active.undo) course.Take(LayerSnapshotUse(*dest));
    for (const CMangaVector* object : clip.objects) course.Take(ObjectHeldUse(*object));
    // The source's step goes to the history of the window it lies in; a source that is also the
    // destination is already counted above.
    if (cut && source != dest && (sameWindow ? active.undo : clip.window->undo))
        course.Take(LayerSnapshotUse(*source));
    // The layer's drawing of its objects is made again beside the one it replaces.
    course.Hold(TMemoryUse{VectorLayerBytes(doc->width, doc->height)});
    if (!AllowDocumentGrowth(*doc, course)) return 0;
    if (active.undo) {
        // A cut between two layers of one window is one step over both, so a single undo brings
        // the sources back and removes the copies. Between windows each history gets its own step,
        // the source's just before the deletion below.
        if (cut && sameWindow && source != dest)
            active.undo->PushLayerPair(source, dest, clip.layerIndex, destIndex, "Cut/Paste Vector");
        else if (cut && sameWindow)
            active.undo->PushLayer(dest, destIndex, "Cut/Paste Vector");
        else
            active.undo->PushLayer(dest, destIndex, "Paste Vector");
    }
    // Copy first, delete afterwards: a source in the destination layer keeps its pointer while
    // copies are appended behind it.
    std::vector<int32_t> made;
    std::vector<CMangaVector*> pasted;
    for (CMangaVector* object : clip.objects) {
        int32_t index = -1;
        CMangaVector* copy = dest->objects.AddNew(&index);
        // A null copy ends the loop; made and pasted then list just the copies that succeeded and
        // their sources.
        if (!copy) break;
        dest->objects.DeselectAll();
        dest->objects.NormalizeSelection();
        copy->Assign(*object, doc);
        copy->prop.cutMark = false;
        made.push_back(index);
        pasted.push_back(object);
    }
    dest->UpdateVectorImage();
    dest->UpdateThumbnail();
    doc->ClearCutMarks();
    dest->objects.DeselectAll();
    for (int32_t index : made) dest->objects.SetSelected(index, true);
    if (!made.empty()) {
        dest->objects.items.SetCurrent(made.front());
        dest->objects.selected.SetCurrent(made.front());
    }
    doc->SetModified();
    doc->InvalidateCanvas();
    if (cut) {
        if (!sameWindow && clip.window->undo) clip.window->undo->PushLayer(source, clip.layerIndex, "Cut Vector");
        // Only what was pasted leaves the source; objects a full destination refused stay.
        source->DeleteObjects(pasted);
        CMangaView::RefreshViewCaches(clip.window->view, true, 0, -1);
        source->UpdateVectorImage();
        source->UpdateThumbnail();
        sourceDoc->SetModified();
        sourceDoc->InvalidateCanvas();
        // The sources are gone, so the reference is withdrawn and a second paste of the same cut
        // finds nothing.
        ClearVectorObjectClipboard();
        MarkCutVectorObjects(windows);
    }
    CMangaView::RefreshViewCaches(active.view, true, 0, -1);
    return kEventNaviLayout | kEventObjectLayout | kEventLayerLayout | kEventFillerLayout |
           kEventCanvasRedraw;
}

}  // namespace tavu
