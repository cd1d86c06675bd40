// Putting layers and objects back at, or taking them from, an index that an undo record stored.
#include "document/manga_engine.h"

namespace tavu {

void SelectSingleVector(class_array2<CMangaVector, CMangaEngine::kMaxObjects>* objects, int32_t index) {
    if (!objects || !objects->IsValidIndex(index)) return;
    objects->SetCurrent(index);
    objects->SelectOnly(index);
}

namespace {

// A new item appended and moved to index, current and the only selected item; null, with nothing
// added, when the array is full or index lies beyond its end.
template <class T, int32_t N>
T* InsertAt(class_array2<T, N>* array, int32_t index) {
    if (index < 0 || index > array->Count()) return nullptr;
    int32_t added = 0;
    T* item = array->AddNew(&added);
    if (item) array->MoveItem(index, added);
    array->DeselectAll();
    array->NormalizeSelection();
    return item;
}

}  // namespace

bool CMangaEngine::RemoveLayerAt(int32_t index) {
    if (!layers.Delete(index)) return false;
    // SetActiveLayer clamps, so removing layer 0 activates the new layer 0.
    if (layers.Count() > 0) SetActiveLayer(index - 1);
    return true;
}

CMangaLayer* CMangaEngine::InsertLayerAt(int32_t index) {
    CMangaLayer* layer = InsertAt(&layers, index);
    if (layer) layer->owner = this;
    return layer;
}

bool CMangaEngine::RemoveObjectAt(CMangaLayer* layer, int32_t index) {
    if (!layer || !layer->IsVector() || !layer->objects.Delete(index)) return false;
    if (layer->objects.Count() > 0) SelectSingleVector(&layer->objects, index - 1);
    return true;
}

CMangaVector* CMangaEngine::InsertObjectAt(CMangaLayer* layer, int32_t index) {
    if (!layer || !layer->IsVector()) return nullptr;
    CMangaVector* object = InsertAt(&layer->objects, index);
    if (object) object->SetOwner(this);
    return object;
}

}  // namespace tavu
