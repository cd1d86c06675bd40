// Fill (Texture): a pattern of the pattern library pasted repeatedly onto the active raster layer
// over the selection's tiles, or over the whole canvas without a selection. The painter of the
// pattern's depth does the pixels; this command chooses the area, records it and notifies it.
#include "filters/texture_fill.h"
#include "commands/command_context.h"
#include "commands/gradient_fill.h"
#include "commands/paint_growth.h"
#include "document/manga_undo.h"

namespace tavu {

void CMangaEvent::CmdFillTexture(platform::HWND, const CImageTile32* pattern32, const CImageTile8* pattern8,
                                 const CImageTile1* pattern1, TTextureFillParam& params) {
    if (IsDocumentBusy()) return;
    CMangaEngine* doc = DocumentOf(*this);
    CMangaLayer* layer = doc ? doc->GetActiveLayer() : nullptr;
    if (!layer) return;
    CMangaSelect* select = doc->GetActiveSelect();
    NRECT area = select ? select->mask.GetTileBounds() : NRECT();
    CImageTile8* mask = nullptr;
    if (area.IsEmpty())
        area = NRECT(0, 0, doc->width, doc->height);
    else
        mask = &select->mask;
    area.x -= layer->prop.ofsx;
    area.y -= layer->prop.ofsy;
    params.layerOffsetX = layer->prop.ofsx;
    params.layerOffsetY = layer->prop.ofsy;
    if (!IsLayerEditable(layer) || !layer->IsRaster() || !AllowRectPaint(*this, *layer, area, &area)) return;
    constexpr char kCaption[] = "Fill (Texture)";
    const int32_t index = doc->GetActiveLayerIndex();
    CImageTile32* t32 = nullptr;
    CImageTile8* t8 = nullptr;
    CImageTile1* t1 = nullptr;
    if (layer->kind == CMangaLayer::kKind32) {
        t32 = &layer->tiles32;
        if (undo) undo->PushTiles32(t32, area, index, kCaption);
    } else if (layer->kind == CMangaLayer::kKind8) {
        t8 = &layer->tiles8;
        if (undo) undo->PushTiles8(t8, area, index, kCaption);
    } else {
        t1 = &layer->tiles1;
        if (undo) undo->PushTiles1(t1, area, index, kCaption);
    }
    const TTextureDither dither = GetGradientDither(doc->system);
    if (pattern32)
        FillTextureFrom32(t32, t8, t1, area, mask, *pattern32, float(pattern32->width), float(pattern32->height),
                          params, dither);
    if (pattern8)
        FillTextureFrom8(t32, t8, t1, area, mask, *pattern8, float(pattern8->width), float(pattern8->height), params,
                         dither);
    if (pattern1)
        FillTextureFrom1(t32, t8, t1, area, mask, *pattern1, float(pattern1->width), float(pattern1->height), params);
    NotifyLayerRectChanged(doc, layer, area.x, area.y, area.width, area.height);
}

}  // namespace tavu
