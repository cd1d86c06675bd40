// The layer preview the layer window shows over the canvas while the pointer rests on a layer: the
// largest reduced level that fits in the window, on a white backdrop with a black outline (red
// inner outlines for the active layer), drawn on a copy of the presented picture.
#include <algorithm>

#include "document/manga_engine.h"
#include "image/size_fit.h"
#include "view/layer_source.h"
#include "view/manga_view.h"

namespace tavu {

namespace {

void Frame(CImage32* v, const NRECT& r, bool activeLayer) {
    v->DrawRectOutline(r.x, r.y, r.width, r.height, 0xFF000000u, 192);
    if (!activeLayer) return;
    v->DrawRectOutline(r.x + 1, r.y + 1, r.width - 2, r.height - 2, 0xFFFF0000u, 96);
    v->DrawRectOutline(r.x + 2, r.y + 2, r.width - 4, r.height - 4, 0xFFFF0000u, 96);
}

}  // namespace

void CMangaView::DrawLayerPreview(platform::HWND window, int32_t layerIndex) {
    cursorScreen->Copy(*PresentedPicture());
    CImage32* v = cursorScreen.get();
    const int32_t vw = v->width, vh = v->height;
    CMangaLayer* layer = document ? document->GetLayerAt(layerIndex) : nullptr;
    if (!layer) return;
    const bool activeLayer = layerIndex == document->GetActiveLayerIndex();
    TBltInfo32 op;
    op.mode = 12;
    op.color = 0xFF000000u;
    if (layer->IsRaster()) {
        for (int32_t level = 0; level <= 6; ++level) {
            const TLayerSource source = LayerLevelSource(*layer, LayerDepth(*layer, false), level);
            if (source.IsEmpty()) break;
            const int32_t w = source.Width(), h = source.Height();
            if (w >= vw || h >= vh) continue;
            const NRECT r(vw / 2 - w / 2, vh / 2 - h / 2, w, h);
            v->BlendRect(r.x, r.y, r.width, r.height, 0xFFFFFFFFu, 240);
            source.Draw(op, v, r.x, r.y);
            Frame(v, r, activeLayer);
            break;
        }
    } else {
        NRECT fit;
        FitSizeKeepAspect(int32_t(vw * 0.7), int32_t(vh * 0.7), CanvasWidth(), CanvasHeight(), &fit);
        CImage32 picture(std::max(fit.width, 1), std::max(fit.height, 1));
        picture.Fill(0);
        layer->RenderVectorsInto(&picture);
        const NRECT r(vw / 2 - picture.width / 2, vh / 2 - picture.height / 2, picture.width, picture.height);
        v->BlendRect(r.x, r.y, r.width, r.height, 0xFFFFFFFFu, 240);
        v->BltImage(op, r.x, r.y, picture);
        Frame(v, r, activeLayer);
    }
    cursorScreen->DrawToWindowAt(window, originX, originY);
}

}  // namespace tavu
