#include "document/manga_undo.h"

#include <utility>

namespace tavu {

void CMangaUndo::PushTiles(uint8_t kind, const NRECT& rect, int32_t layerIndex, std::string caption) {
    if (rect.IsEmpty()) return;
    TUndoData step;
    step.kind = kind;
    step.caption = std::move(caption);
    step.rect = rect;
    step.value0 = layerIndex;
    steps.push_back(std::move(step));
}

void CMangaUndo::PushTiles32(CImageTile32*, const NRECT& rect, int32_t layerIndex, std::string caption) {
    PushTiles(0, rect, layerIndex, std::move(caption));
}

void CMangaUndo::PushTiles8(CImageTile8*, const NRECT& rect, int32_t layerIndex, std::string caption) {
    PushTiles(1, rect, layerIndex, std::move(caption));
}

void CMangaUndo::PushTiles1(CImageTile1*, const NRECT& rect, int32_t layerIndex, std::string caption) {
    PushTiles(2, rect, layerIndex, std::move(caption));
}

}  // namespace tavu
