// Layer Transform: the pixels lifted for the free transform are drawn back into the active raster
// layer moved, scaled and turned as the preview showed them, after their old place was cleared;
// the whole layer is recorded first.
#include <cmath>

#include "commands/command_context.h"
#include "commands/paint_growth.h"
#include "commands/tile_blit1.h"
#include "commands/tile_transform.h"
#include "document/event_flags.h"
#include "document/manga_undo.h"
#include "image/blt_info.h"
#include "image/tile_blit.h"

namespace tavu {

uint32_t CMangaEvent::CmdLayerTransform(platform::HWND, bool filtering) {
    CMangaEngine* doc = DocumentOf(*this);
    CMangaLayer* layer = doc ? doc->GetActiveLayer() : nullptr;
    if (!IsLayerEditable(layer) || !view) return 0;
    CMangaSelect* select = doc->GetActiveSelect();
    const int32_t ofsx = layer->prop.ofsx, ofsy = layer->prop.ofsy;
    const NRECT s = view->transformBounds;
    double cx = s.x + s.width * 0.5, cy = s.y + s.height * 0.5;
    cx = std::floor(view->GetTransformOffsetX() + 0.5) + (cx - ofsx);
    cy = std::floor(view->GetTransformOffsetY() + 0.5) + (cy - ofsy);
    const double a = view->GetTransformAngle(), kx = view->transformScaleX, ky = view->transformScaleY;
    const NRECT whole(0, 0, layer->GetWidth(), layer->GetHeight());
    // The whole layer kept by the step, as it is with the lifted pixels back in it (the step packs
    // them), and the pixels drawn back over the bounds of the lifted ones scaled and turned. The
    // lifted pixels go back into the tiles they left, which stay. A refused transform ends as a
    // cancelled one.
    const double c = std::fabs(std::cos(a)), sn = std::fabs(std::sin(a));
    const double tw = std::fabs(kx) * s.width * c + std::fabs(ky) * s.height * sn;
    const double th = std::fabs(kx) * s.width * sn + std::fabs(ky) * s.height * c;
    const NRECT drawn(int32_t(cx - tw / 2) - 1, int32_t(cy - th / 2) - 1, int32_t(tw) + 3, int32_t(th) + 3);
    view->RestoreTransformSource();
    const bool allowed = !view->IsTransformPreviewChanged() || AllowRectPaint(*this, *layer, whole, &drawn);
    if (!allowed) {
        view->EndFreeTransform();
        return 0;
    }
    if (!view->IsTransformPreviewChanged()) {
        view->EndFreeTransform();
        return 0;
    }
    TTransformDrawInfo info;
    info.filtering = filtering ? 1 : 0;
    const bool selected = select && select->mask.HasTiles();
    const int32_t index = doc->GetActiveLayerIndex();
    const int32_t icx = int32_t(cx), icy = int32_t(cy);
    switch (layer->kind) {
        case CMangaLayer::kKind32:
            if (undo) undo->PushTiles32(&layer->tiles32, whole, index, "Layer Transform");
            if (selected) {
                TBltInfo32 erase;
                erase.mode = 21;
                BltTile8ToTile32(erase, &layer->tiles32, -ofsx, -ofsy, &select->mask);
            } else {
                TFillInfo32 clear;
                layer->tiles32.FillRectOp(clear, s.x - ofsx, s.y - ofsy, s.width, s.height);
            }
            TransformTiles32(&layer->tiles32, icx, icy, a, kx, ky, view->floatTiles32, info);
            break;
        case CMangaLayer::kKind8:
            if (undo) undo->PushTiles8(&layer->tiles8, whole, index, "Layer Transform");
            if (selected) {
                TBltInfo8 erase;
                erase.mode = 7;
                BltTile8ToTile8Tracked(erase, &layer->tiles8, -ofsx, -ofsy, &select->mask);
            } else {
                TFillInfo8 clear;
                layer->tiles8.FillRectOp(clear, s.x - ofsx, s.y - ofsy, s.width, s.height);
            }
            TransformTiles8(&layer->tiles8, icx, icy, a, kx, ky, view->floatTiles8, info);
            break;
        case CMangaLayer::kKind1:
            if (undo) undo->PushTiles1(&layer->tiles1, whole, index, "Layer Transform");
            if (selected) {
                TBltInfo8 erase;
                erase.mode = 7;
                BltTile8ToTile1(erase, &layer->tiles1, -ofsx, -ofsy, &select->mask);
            } else {
                TFillInfo8 clear;
                layer->tiles1.FillRectOp(clear, s.x - ofsx, s.y - ofsy, s.width, s.height);
            }
            info.filtering = 0;
            TransformTiles1(&layer->tiles1, icx, icy, a, kx, ky, view->floatTiles1, info);
            break;
        default:
            break;
    }
    NotifyLayerChanged(doc, layer);
    view->EndFreeTransform();
    return kEventLayerList | kEventObjectList | kEventNaviLayout | kEventCanvasRedraw;
}

}  // namespace tavu
