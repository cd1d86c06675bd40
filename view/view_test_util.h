// Documents and views for the view's tests: a canvas with a few painted layers of each depth, a
// settings record the test owns, and a view sized to a window.
#pragma once

#include <cstdint>
#include <memory>

#include "document/document_test_util.h"
#include "document/manga_engine.h"
#include "support/manga_system.h"
#include "view/manga_view.h"

namespace tavu::testing_util {

inline uint32_t NextValue(uint32_t* state) {
    *state = *state * 22695477u + 1u;
    return *state >> 8;
}

// A 32-bit layer of blocks of opaque and half-transparent colours, an 8-bit ink layer in multiply
// mode clipped to it, and a 1-bit layer; the first layer is active.
struct TViewFixture {
    CMangaSystem settings;
    std::unique_ptr<CMangaEngine> doc;
    CMangaView view;

    TViewFixture(int32_t w, int32_t h, uint8_t newView) {
        settings.newView = newView;
        settings.rulerShow = 0;
        doc = MakeDocument(w, h, CMangaLayer::kKind32);
        doc->system = &settings;
        uint32_t state = 7;
        CMangaLayer* base = doc->GetLayerAt(0);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                const uint32_t v = NextValue(&state);
                const uint32_t alpha = ((x / 9 + y / 7) % 3 == 0) ? 0x80 : 0xFF;
                if ((x / 13 + y / 11) % 4 != 3) base->tiles32.SetPixel(x, y, alpha << 24 | (v & 0xFFFFFF));
            }
        base->UpdateMipmapRect(0, 0, w, h);
        CMangaLayer* ink = AddLayer(doc.get(), CMangaLayer::kKind8);
        ink->prop.mode = 1;
        ink->prop.clipping = true;
        ink->prop.color = 0xFF3060C0u;
        for (int32_t y = 0; y < h; y += 2)
            for (int32_t x = y % 5; x < w; x += 3) ink->tiles8.SetPixel(x, y, uint8_t(NextValue(&state)));
        ink->UpdateMipmapRect(0, 0, w, h);
        CMangaLayer* bits = AddLayer(doc.get(), CMangaLayer::kKind1);
        bits->prop.ofsx = 3;
        bits->prop.ofsy = -2;
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                if ((x * x + y * 3) % 17 < 4) bits->tiles1.SetPixel(x, y, 1);
        bits->UpdateMipmapRect(0, 0, w, h);
        doc->SetActiveLayer(0);
        view.SetDocument(doc.get());
    }
};

}  // namespace tavu::testing_util
