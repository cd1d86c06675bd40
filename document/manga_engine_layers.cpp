// Building and rearranging the layer stack: adding layers of each kind above the active one,
// copying, deleting and merging them, clipping relations, link groups, inserting objects into a
// vector layer and adding selections. Nothing here records undo steps or shows messages; the
// callers do that and run the change notifications.
#include <algorithm>
#include <map>

#include "document/layer_merge_blend.h"
#include "document/layer_name_message.h"
#include "document/manga_engine.h"
#include "image/blt_info.h"
#include "image/pixel_value.h"
#include "image/tile_blit.h"
#include "support/message_catalogue.h"
#include "support/number_text.h"

namespace tavu {

namespace {

constexpr uint8_t kMsgCopyOf = 17;      // "Copy at %0"
constexpr uint8_t kMsgCopyMarker = 18;  // "Copy at"

}  // namespace

void CMangaEngine::ForgetHalfMadeLayer(int32_t position, int32_t previousActive) {
    layers.Delete(position);
    --layerCount;
    // The shadow copies follow the layer that is active again; should even that fail, the next
    // change of the active layer makes them anew.
    try {
        SetActiveLayer(previousActive);
    } catch (...) {
        layers.SetCurrent(previousActive);
    }
}

CMangaLayer* CMangaEngine::AddLayerOfKind(uint8_t kind, int32_t* index) {
    const int32_t previousActive = GetActiveLayerIndex();
    const int32_t position = (layers.Count() > 0 ? previousActive : -1) + 1;
    if (index) *index = position;
    int32_t added = 0;
    CMangaLayer* layer = layers.AddNew(&added);
    if (layer) layers.MoveItem(position, added);
    // Also when the stack is full: the selection then collapses to the active layer.
    layers.DeselectAll();
    layers.NormalizeSelection();
    if (!layer) return nullptr;

    layer->owner = this;
    ++layerCount;
    layer->id = layerCount;
    // A layer that cannot be made whole (memory ran out) does not stay half made in the stack.
    try {
        layer->SetUpEmpty(kind, width, height);
        // A vector layer needs its reduced image at the navigator's scale.
        if (kind == CMangaLayer::kKindVector) SetNavigatorSize(naviImage.width, naviImage.height);
        layer->prop.name = GetMessageText(kMsgLayer) + IntToString(layer->id);
        if (kind == CMangaLayer::kKindVector) {
            layer->UpdateVectorImage();
        } else {
            layer->ComputeHistograms();
        }
        SetActiveLayer(position);
    } catch (...) {
        ForgetHalfMadeLayer(position, previousActive);
        throw;
    }
    return layer;
}

CMangaLayer* CMangaEngine::AddLayer32(int32_t* index) {
    return AddLayerOfKind(CMangaLayer::kKind32, index);
}

CMangaLayer* CMangaEngine::AddLayer8(int32_t* index) {
    return AddLayerOfKind(CMangaLayer::kKind8, index);
}

CMangaLayer* CMangaEngine::AddLayer1(int32_t* index) {
    return AddLayerOfKind(CMangaLayer::kKind1, index);
}

CMangaLayer* CMangaEngine::AddVectorLayer(int32_t* index) {
    return AddLayerOfKind(CMangaLayer::kKindVector, index);
}

CMangaLayer* CMangaEngine::CopyLayer(int32_t* index) {
    const CMangaLayer* source = GetActiveLayer();
    const int32_t previousActive = GetActiveLayerIndex();
    const int32_t position = (layers.Count() > 0 ? previousActive : -1) + 1;
    if (index) *index = position;
    if (!source) return nullptr;
    int32_t added = 0;
    CMangaLayer* copy = layers.AddNew(&added);
    if (copy) layers.MoveItem(position, added);
    layers.DeselectAll();
    layers.NormalizeSelection();
    if (!copy) return nullptr;

    ++layerCount;
    try {
        copy->CopyFrom(*source, this);
        copy->id = layerCount;
        // A copy of a copy keeps its name rather than growing a chain of prefixes.
        if (source->prop.name.find(GetMessageText(kMsgCopyMarker)) == std::string::npos) {
            SetMessageArg(0, source->prop.name);
            copy->prop.name = GetMessageText(kMsgCopyOf);
        }
        copy->ComputeHistograms();
        SetActiveLayer(position);
    } catch (...) {
        ForgetHalfMadeLayer(position, previousActive);
        throw;
    }
    return copy;
}

void CMangaEngine::DeleteLayer(int32_t index) {
    if (!layers.Delete(index)) return;
    RefreshActiveCopy();
}

CMangaVector* CMangaEngine::InsertVectorObject(CMangaLayer* layer, int32_t position) {
    if (!layer || !layer->IsVector()) return nullptr;
    int32_t added = 0;
    CMangaVector* object = layer->objects.AddNew(&added);
    // A position outside the array leaves the object at the end.
    if (object) layer->objects.MoveItem(position, added);
    layer->objects.DeselectAll();
    layer->objects.NormalizeSelection();
    if (object) object->SetOwner(this);
    return object;
}

CMangaSelect* CMangaEngine::AddSelection(int32_t* index) {
    CMangaSelect* select = selects.AddNew(index);
    selects.DeselectAll();
    selects.NormalizeSelection();
    if (select) select->owner = this;
    return select;
}

bool CMangaEngine::CanMergeDown() const {
    if (layers.Count() == 0) return false;
    const int32_t upperIndex = GetActiveLayerIndex();
    const CMangaLayer* upper = layers.Get(upperIndex);
    const CMangaLayer* lower = layers.Get(upperIndex - 1);
    if (!upper || !lower) return false;
    if (upper->prop.locked || lower->prop.locked) return false;
    if (upper->kind != lower->kind || upper->IsVector()) return false;
    if (upper->prop.mode != lower->prop.mode) return false;
    const bool grouped = upper->prop.clipping || upper->prop.masking;
    if (upper->kind != CMangaLayer::kKind32) return !grouped;
    if (grouped) return HasVisibleClippedLayers(upperIndex - 1);
    return true;
}

bool CMangaEngine::CanMergeDownWithColor() const {
    if (!CanMergeDown()) return false;
    const CMangaLayer* upper = GetActiveLayer();
    const CMangaLayer* lower = layers.Get(GetActiveLayerIndex() - 1);
    if (upper->kind > CMangaLayer::kKind8 || lower->kind > CMangaLayer::kKind8) return false;
    return PixelLuminance(upper->prop.color) != 0;
}

void CMangaEngine::MergeDown(int32_t index) {
    MergeDownWith(index, false);
}

void CMangaEngine::MergeDownWithColor(int32_t index) {
    MergeDownWith(index, true);
}

namespace {

bool IsColourMode(uint8_t mode) {
    return mode == kLayerModeMul || mode == kLayerModeAdd || mode == kLayerModeInverse;
}

// The lower layer's opacity moved into its pixels, so that the merged layer can hold the pair's
// effect at full opacity.
void BakeLowerOpacity(CMangaLayer* lower) {
    const uint8_t opacity = lower->prop.alpha;
    if (opacity == 255) return;
    if (lower->kind == CMangaLayer::kKind32) {
        for (int32_t t = 0; t < lower->tiles32.tileSlots; ++t) {
            CImage32* tile = lower->tiles32.tiles[t];
            if (!tile) continue;
            for (int32_t i = 0; i < 128 * 128; ++i) tile->pixels[i] = BakeOpacity32(tile->pixels[i], opacity);
        }
    } else {
        for (int32_t t = 0; t < lower->tiles8.tileSlots; ++t) {
            CImage8* tile = lower->tiles8.tiles[t];
            if (!tile) continue;
            for (int32_t y = 0; y < 128; ++y) {
                uint8_t* row = CImageTile8::TileRow(tile, y);
                for (int32_t x = 0; x < 128; ++x) row[x] = BakeOpacity8(row[x], opacity);
            }
        }
    }
    lower->prop.alpha = 255;
}

// Every present pixel of the upper grid that lands inside the lower one, at lower (x, y).
template <class TGrid, class F>
void ForEachUpperPixel(const TGrid& upper, const TGrid& lower, int32_t dx, int32_t dy, F f) {
    for (int32_t ty = 0; ty < upper.tilesDown; ++ty) {
        for (int32_t tx = 0; tx < upper.tilesAcross; ++tx) {
            if (!upper.GetTile(tx, ty)) continue;
            for (int32_t r = 0; r < 128; ++r) {
                const int32_t uy = ty * 128 + r, ly = uy + dy;
                if (uint32_t(uy) >= upper.height || uint32_t(ly) >= lower.height) continue;
                for (int32_t c = 0; c < 128; ++c) {
                    const int32_t ux = tx * 128 + c, lx = ux + dx;
                    if (uint32_t(ux) >= upper.width || uint32_t(lx) >= lower.width) continue;
                    f(lx, ly, upper.GetPixel(ux, uy));
                }
            }
        }
    }
}

// Two layers of one colour-changing mode: each pixel of the pair becomes the one pixel with the
// pair's effect, so the picture stays as it was (merging them "over" would not).
void MergeColourModeLayers(CMangaLayer* lower, const CMangaLayer* upper, int32_t dx, int32_t dy) {
    BakeLowerOpacity(lower);
    const uint8_t mode = upper->prop.mode, opacity = upper->prop.alpha;
    if (lower->kind == CMangaLayer::kKind32) {
        CImageTile32& grid = lower->tiles32;
        ForEachUpperPixel(upper->tiles32, grid, dx, dy, [&](int32_t x, int32_t y, uint32_t u) {
            if ((u >> 24) != 0) grid.SetPixel(x, y, MergeModePixel32(mode, grid.GetPixel(x, y), u, opacity));
        });
    } else {
        const uint32_t c = lower->prop.color;
        const uint32_t darkest = std::min({(c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF});
        const double darkness = 1.0 - darkest / 255.0;
        CImageTile8& grid = lower->tiles8;
        ForEachUpperPixel(upper->tiles8, grid, dx, dy, [&](int32_t x, int32_t y, uint8_t u) {
            if (u != 0) grid.SetPixel(x, y, MergeModeLevel8(mode, grid.GetPixel(x, y), u, opacity, darkness));
        });
    }
}

}  // namespace

void CMangaEngine::MergeDownWith(int32_t index, bool applyColor) {
    CMangaLayer* upper = layers.Get(index);
    CMangaLayer* lower = layers.Get(index - 1);
    if (!upper || !lower) return;
    // Pixels of one depth merge only into a grid of the same depth; anything else would lose the
    // upper layer's content when it is deleted below.
    if (upper->kind != lower->kind || !upper->IsRaster()) return;
    const int32_t dx = upper->prop.ofsx - lower->prop.ofsx;
    const int32_t dy = upper->prop.ofsy - lower->prop.ofsy;
    const bool sameColourMode = IsColourMode(upper->prop.mode) && upper->prop.mode == lower->prop.mode;

    switch (upper->kind) {
        case CMangaLayer::kKind32: {
            TBltInfo32 info;
            info.opacity = upper->prop.alpha;
            if (upper->prop.masking) {
                info.mode = upper->prop.maskingType == 0 ? 21 : 22;
            } else if (upper->prop.clipping) {
                // A clipped layer acts on its group by its own blend mode and keeps the alpha.
                info.mode = upper->GetBlendOp();
            } else if (sameColourMode) {
                MergeColourModeLayers(lower, upper, dx, dy);
                break;
            } else {
                info.mode = 25;
            }
            BltTileRect32ToTile32(&lower->tiles32, info, dx, dy, &upper->tiles32, 0, 0,
                                  int32_t(upper->tiles32.width), int32_t(upper->tiles32.height));
            break;
        }
        case CMangaLayer::kKind8: {
            if (sameColourMode && !applyColor) {
                MergeColourModeLayers(lower, upper, dx, dy);
                break;
            }
            TBltInfo8 info;
            info.mode = 15;
            info.opacity = upper->prop.alpha;
            info.paintValue = applyColor ? uint8_t(255 - PixelLuminance(upper->prop.color)) : 255;
            BltTileRect8ToTile8(&lower->tiles8, info, dx, dy, &upper->tiles8, 0, 0,
                                int32_t(upper->tiles8.width), int32_t(upper->tiles8.height));
            break;
        }
        default: {
            TBltInfo8 info;
            info.mode = 2;
            if (applyColor) {
                info.mode = ToMonoColor(upper->prop.color) == 0xffffffffu ? 7 : 2;
            } else if (sameColourMode && upper->prop.mode == kLayerModeInverse) {
                // Two full inversions cancel: where both layers have ink the picture is unchanged.
                info.mode = 3;
            }
            BltTileRect1ToTile1(&lower->tiles1, info, dx, dy, &upper->tiles1, 0, 0,
                                int32_t(upper->tiles1.width), int32_t(upper->tiles1.height));
            break;
        }
    }
    lower->UpdatePreviews();
    layers.Delete(index);
    if (layers.Count() > 0) SetActiveLayer(index - 1);
    // Its histograms are counted again, with the upper layer's pixels in them, once it has been
    // left alone for a while.
    lower->MarkChanged();
    SetModified();
    InvalidateCanvas();
}

bool CMangaEngine::HasVisibleClippedLayers(int32_t index) const {
    const CMangaLayer* base = layers.Get(index);
    if (!base || base->prop.clipping || base->prop.masking) return false;
    for (int32_t i = index + 1; i < layers.Count(); ++i) {
        const CMangaLayer* layer = layers.Get(i);
        if (!layer->prop.clipping && !layer->prop.masking) return false;
        if (layer->prop.visible) return true;
    }
    return false;
}

bool CMangaEngine::HasUnclippedLayerBelow(int32_t index) const {
    const int32_t end = std::min(index, layers.Count());
    for (int32_t i = 0; i < end; ++i) {
        if (!layers.Get(i)->prop.clipping) return true;
    }
    return false;
}

void CMangaEngine::ToggleLayerLink(int32_t index) {
    CMangaLayer* layer = layers.Get(index);
    CMangaLayer* active = GetActiveLayer();
    if (!layer || !active || index == GetActiveLayerIndex()) return;
    int32_t g = active->group;
    if (g == -1) {
        int32_t highest = -1;
        for (int32_t i = 0; i < layers.Count(); ++i) highest = std::max(highest, layers.Get(i)->group);
        g = highest + 1;
        active->group = g;
        layer->group = g;
    } else if (layer->group == g) {
        layer->group = -1;
    } else {
        layer->group = g;
    }
    // A group of one is no group.
    std::map<int32_t, int32_t> members;
    for (int32_t i = 0; i < layers.Count(); ++i) ++members[layers.Get(i)->group];
    for (int32_t i = 0; i < layers.Count(); ++i) {
        CMangaLayer* l = layers.Get(i);
        if (l->group >= 0 && members[l->group] == 1) l->group = -1;
    }
}

CMangaVector* CMangaEngine::GetVectorObjectAt(int32_t layerIndex, int32_t objectIndex) const {
    const CMangaLayer* layer = layers.Get(layerIndex);
    return layer ? layer->objects.Get(objectIndex) : nullptr;
}

class_array2<CMangaVector, CMangaEngine::kMaxObjects>* CMangaEngine::GetActiveVectorObjects() const {
    CMangaLayer* layer = GetActiveLayer();
    return layer && layer->IsVector() ? &layer->objects : nullptr;
}

}  // namespace tavu
