// Questions the panels, the writers and undo ask of the whole layer stack, and two refreshes over
// all layers.
#include "document/manga_engine.h"

namespace tavu {

namespace {

// These values are compared with an object's prop.kind by the queries below.
constexpr int8_t kObjectImage = 11;
constexpr int8_t kObjectText = 12;
constexpr int8_t kObjectComicPage = 30;

// Opaque black and opaque white draw a mono layer without colour; anything else is coloured.
bool IsBlackOrWhite(uint32_t colour) {
    return colour == 0xff000000u || colour == 0xffffffffu;
}

// Calls f for the objects of every vector layer, hidden ones included, from layer 0 upwards and in
// index order within a layer. The const document still hands out objects that f may change, which
// ClearCutMarks relies on.
template <class F>
void ForEachObject(const CMangaEngine& document, F f) {
    for (int32_t i = 0; i < document.GetLayerCount(); ++i) {
        const CMangaLayer* layer = document.GetLayerAt(i);
        if (!layer->IsVector()) continue;
        for (int32_t k = 0; k < layer->objects.Count(); ++k) f(layer->objects.Get(k));
    }
}

}  // namespace

// Appends to the caller's list without clearing it, so names already there also count as seen.
// With "A" in the list and text objects using "B", "A", "B", the result is "A", "B".
void CMangaEngine::CollectTextFonts(std::vector<std::string>* fonts) const {
    ForEachObject(*this, [fonts](const CMangaVector* v) {
        if (v->prop.kind != kObjectText) return;
        for (const std::string& f : *fonts) {
            if (f == v->text.font) return;
        }
        fonts->push_back(v->text.font);
    });
}

void CMangaEngine::ClearCutMarks() {
    ForEachObject(*this, [](CMangaVector* v) { v->prop.cutMark = false; });
}

// Only 8-bit layers count, whether they are visible or not.
bool CMangaEngine::HasHalftoneLayer() const {
    for (int32_t i = 0; i < layers.Count(); ++i) {
        const CMangaLayer* layer = layers.Get(i);
        if (layer->kind == CMangaLayer::kKind8 && layer->prop.halftoneType != 0) return true;
    }
    return false;
}

// Hidden layers count here too, unlike in GetRequiredDepth. The comparison needs the mono kinds to
// be numbered no higher than kKind8.
bool CMangaEngine::HasColoredMonoLayer() const {
    for (int32_t i = 0; i < layers.Count(); ++i) {
        const CMangaLayer* layer = layers.Get(i);
        if (layer->kind <= CMangaLayer::kKind8 && !IsBlackOrWhite(layer->prop.color)) return true;
    }
    return false;
}

// Returns 32 at the first visible item that needs colour and 8 when none does, so a document
// without layers gives 8. A visible 32-bit layer is enough by itself; its pixels are not examined.
int32_t CMangaEngine::GetRequiredDepth() const {
    for (int32_t i = 0; i < layers.Count(); ++i) {
        const CMangaLayer* layer = layers.Get(i);
        if (!layer->prop.visible) continue;
        if (layer->kind == CMangaLayer::kKind32) return 32;
        if (layer->kind <= CMangaLayer::kKind8) {
            if (!IsBlackOrWhite(layer->prop.color)) return 32;
            continue;
        }
        // The raster kinds are dealt with above, so this is a vector layer. Its own colour plays
        // no part; its visible objects decide.
        for (int32_t k = 0; k < layer->objects.Count(); ++k) {
            const CMangaVector* v = layer->objects.Get(k);
            if (!v->prop.visible) continue;
            // An image object asks for 32 even when its colour property is black or white.
            if (!IsBlackOrWhite(v->prop.color) || v->prop.kind == kObjectImage) return 32;
        }
    }
    return 8;
}

int32_t CMangaEngine::CountComicPageObjects() const {
    int32_t n = 0;
    ForEachObject(*this, [&n](const CMangaVector* v) {
        if (v->prop.kind == kObjectComicPage) ++n;
    });
    return n;
}

// The halftone is refreshed before its tiles are updated, the same order as in
// CMangaLayer::CopyFrom. In vector layers, text is the one kind of object rendered again.
void CMangaEngine::RefreshResolutionDependents() {
    for (int32_t i = 0; i < layers.Count(); ++i) {
        CMangaLayer* layer = layers.Get(i);
        if (layer->kind == CMangaLayer::kKind8) {
            layer->RefreshHalftone();
            layer->UpdateHalftoneTiles();
        } else if (layer->IsVector()) {
            for (int32_t k = 0; k < layer->objects.Count(); ++k) {
                CMangaVector* v = layer->objects.Get(k);
                if (v->prop.kind == kObjectText) v->RenderText();
            }
        }
    }
}

int64_t CMangaEngine::GetMemoryUsage() const {
    // Widening comes before the multiplication: 32760 x 32760 x 4 is 4292870400, too large for 32
    // bits.
    auto imageBytes = [](const CImage32& image) { return int64_t(image.width) * image.height * 4; };
    // Grids are charged by the tiles they hold, not by width and height, so an empty grid of any
    // size adds 0.
    auto tiles = [](const auto& grid, int64_t perTile) { return int64_t(grid.CountTiles()) * perTile; };
    const int64_t t32 = CMangaLayer::kTileBytes32, t8 = CMangaLayer::kTileBytes8,
                  t1 = CMangaLayer::kTileBytes1;
    int64_t sum = imageBytes(naviImage) + imageBytes(reducedImage);
    // Every working grid the document holds.
    sum += tiles(workMaskA, t8) + tiles(workMaskB, t8) + tiles(workColor, t32) + tiles(activeCopy32_, t32) +
           tiles(activeCopy8_, t8) + tiles(activeCopy1_, t1) + tiles(selectCopy, t8) +
           tiles(strokeBuffer32, t32) + tiles(strokeBuffer8, t8) + tiles(rangeMask, t8);
    for (int32_t i = 0; i < layers.Count(); ++i) sum += layers.Get(i)->GetMemoryUsage();
    for (int32_t i = 0; i < selects.Count(); ++i) sum += selects.Get(i)->GetMemoryUsage();
    return sum;
}

}  // namespace tavu
