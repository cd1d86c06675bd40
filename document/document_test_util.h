// Test and benchmark helpers for whole documents: a new document of one layer, and a layer added by
// its kind number.
#pragma once

#include <cstdint>
#include <memory>

#include "document/manga_engine.h"

namespace tavu::testing_util {

// A document without window or view, w x h with one layer of the kind.
inline std::unique_ptr<CMangaEngine> MakeDocument(int32_t w, int32_t h, uint8_t kind) {
    auto doc = std::make_unique<CMangaEngine>(nullptr, nullptr);
    doc->NewDocument(w, h, kind);
    return doc;
}

// A new layer above the active one through the document's adder for the kind (CMangaLayer::kKind1,
// kKind8, kKind32; anything else a vector layer).
inline CMangaLayer* AddLayer(CMangaEngine* doc, uint8_t kind) {
    int32_t index = 0;
    switch (kind) {
        case CMangaLayer::kKind1:
            return doc->AddLayer1(&index);
        case CMangaLayer::kKind8:
            return doc->AddLayer8(&index);
        case CMangaLayer::kKind32:
            return doc->AddLayer32(&index);
        default:
            return doc->AddVectorLayer(&index);
    }
}

// The colour layer's pixel at a canvas position, through the layer's offsets.
inline uint32_t CanvasPixel(const CMangaLayer& layer, int32_t x, int32_t y) {
    return layer.tiles32.GetPixel(x - layer.prop.ofsx, y - layer.prop.ofsy);
}

}  // namespace tavu::testing_util
