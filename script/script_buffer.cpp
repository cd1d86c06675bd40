/*
 * Turns script handles into images and keeps the state the document functions share. The three
 * getters work alike: a non-negative handle indexes the slot array of that depth, and a negative
 * one goes through ResolveLayer, which marks the layer touched. Pointers to layers and documents
 * are borrowed, and Reset drops them along with the marks.
 */
#include "script/script_buffer.h"

#include "document/manga_engine.h"
#include "document/manga_layer.h"

namespace tavu {

CMangaScriptBuffer::CMangaScriptBuffer()
    : images32_(new CImageTile32[kScriptImageSlots]),
      images8_(new CImageTile8[kScriptImageSlots]),
      images1_(new CImageTile1[kScriptImageSlots]) {
    Reset();
}

CMangaScriptBuffer::~CMangaScriptBuffer() = default;

void CMangaScriptBuffer::Reset() {
    document = nullptr;
    halt = false;
    noMemory = false;
    memoryRefusal.clear();
    filesAllowed = false;
    antialias = true;
    shapeAngle = 0;
    std::vector<CVector2<double>>().swap(vertices);
    // Slots shrink but stay valid images, so any slot can be used without being created first.
    // Even at 1 x 1, each counts as one whole tile in OffscreenCapacity.
    for (int32_t i = 0; i < kScriptImageSlots; ++i) {
        images32_[i].Resize(1, 1);
        images8_[i].Resize(1, 1);
        images1_[i].Resize(1, 1);
    }
    touched_.clear();
    changed_.clear();
}

CMangaLayer* CMangaScriptBuffer::ResolveLayer(int32_t handle) {
    if (!document) return nullptr;
    // ~h is -h - 1 without the overflow of -h for the smallest integer.
    const int32_t index = ~handle;
    if (index >= document->GetLayerCount()) return nullptr;
    CMangaLayer* layer = document->GetLayerAt(index);
    // The mark is set on lookup, so a function that merely reads the layer's pixels marks it too.
    if (layer) Touch(layer);
    return layer;
}

CImageTile32* CMangaScriptBuffer::GetImage32(int32_t handle) {
    if (handle >= 0) return handle < kScriptImageSlots ? &images32_[handle] : nullptr;
    CMangaLayer* layer = ResolveLayer(handle);
    return layer ? &layer->tiles32 : nullptr;
}

CImageTile8* CMangaScriptBuffer::GetImage8(int32_t handle) {
    if (handle >= 0) return handle < kScriptImageSlots ? &images8_[handle] : nullptr;
    CMangaLayer* layer = ResolveLayer(handle);
    return layer ? &layer->tiles8 : nullptr;
}

CImageTile1* CMangaScriptBuffer::GetImage1(int32_t handle) {
    if (handle >= 0) return handle < kScriptImageSlots ? &images1_[handle] : nullptr;
    CMangaLayer* layer = ResolveLayer(handle);
    return layer ? &layer->tiles1 : nullptr;
}

// Sums from the dimensions, not from the tiles present, in 64 bits because the budget itself
// exceeds the int32_t range. MayResize subtracts the image's current share from this total before
// adding the new one.
int64_t CMangaScriptBuffer::OffscreenCapacity() const {
    int64_t total = 0;
    for (int32_t i = 0; i < kScriptImageSlots; ++i) {
        total += TileCapacity<CImageTile32>(images32_[i].width, images32_[i].height);
        total += TileCapacity<CImageTile8>(images8_[i].width, images8_[i].height);
        total += TileCapacity<CImageTile1>(images1_[i].width, images1_[i].height);
    }
    return total;
}

const CMangaLayer* CMangaScriptBuffer::LayerOf(const void* image) const {
    if (!document) return nullptr;
    for (int32_t i = 0; i < document->GetLayerCount(); ++i) {
        const CMangaLayer* layer = document->GetLayerAt(i);
        // Compares addresses with the grids held inside each layer, so an image of any depth can
        // be looked up. Unlike resolving a handle, this leaves no touched mark.
        if (layer && (image == &layer->tiles32 || image == &layer->tiles8 || image == &layer->tiles1)) return layer;
    }
    return nullptr;
}

bool CMangaScriptBuffer::IsLayerTouched(int32_t index) const {
    if (!document || index < 0 || index >= document->GetLayerCount()) return false;
    // The index is turned into the layer at that position now, since the marks follow layers and
    // not positions.
    return IsTouched(document->GetLayerAt(index));
}

CMangaScriptBuffer& GetScriptBuffer() {
    // Built on the first call, which is when the slot arrays are allocated.
    static CMangaScriptBuffer buffer;
    return buffer;
}

}  // namespace tavu
