/*
 * Keeps the indices of several moved layers and their grid frames in one integer list of an undo
 * record, and reads them back when the layers are returned.
 */
#include "document/undo_layer_frames.h"

#include "document/manga_engine.h"

namespace tavu {

namespace {

constexpr size_t kFrameValues = 4;

// With frames, two layers take 2 + 2 * 4 = 10 integers; a list of any other length counts as
// indices alone.
bool HasFrames(const TUndoData& r) {
    return r.value0 > 0 && r.indices.size() == size_t(r.value0) * (1 + kFrameValues);
}

}  // namespace

void StoreMovedLayers(TUndoData* r, const CMangaEngine* document, const std::vector<int32_t>& layerIndices) {
    r->indices = layerIndices;
    r->value0 = int32_t(layerIndices.size());
    for (int32_t index : layerIndices) {
        const CMangaLayer* layer = document ? document->GetLayerAt(index) : nullptr;
        const NRECT f = layer ? layer->GetGridFrame() : NRECT();
        r->indices.insert(r->indices.end(), {f.x, f.y, f.width, f.height});
    }
}

int32_t MovedLayerCount(const TUndoData& r) {
    return HasFrames(r) ? r.value0 : int32_t(r.indices.size());
}

NRECT MovedLayerFrame(const TUndoData& r, int32_t i) {
    if (r.kind == kUndoLayerOffset) return i == 0 ? r.rect : NRECT();
    if (!HasFrames(r) || i < 0 || i >= r.value0) return NRECT();
    // Frames follow all the indices: with two layers, frame 1 starts at 2 + 1 * 4 = 6.
    const int32_t* f = r.indices.data() + r.value0 + size_t(i) * kFrameValues;
    return NRECT(f[0], f[1], f[2], f[3]);
}

void MoveLayerBack(CMangaLayer* layer, int32_t dx, int32_t dy, const NRECT& frame) {
    layer->Offset(dx, dy);
    // Set after the offset, so the stored frame has the last word.
    if (frame.width > 0 && frame.height > 0) layer->SetGridFrame(frame);
}

}  // namespace tavu
