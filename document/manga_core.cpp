/*
 * Limits canvas sides to the allowed range and copies the plain properties of one document to
 * another.
 */
#include "document/manga_core.h"

namespace tavu {

void ClampCanvasSize(int32_t& width, int32_t& height) {
    if (width < 1) width = 1;
    if (width > kMaxCanvasSide) width = kMaxCanvasSide;
    if (height < 1) height = 1;
    if (height > kMaxCanvasSide) height = kMaxCanvasSide;
}

CMangaCore::CMangaCore(CMangaAlign* alignSettings, CMangaSystem* settings)
    : CObjectCanvas(alignSettings), system(settings) {}

CMangaCore::~CMangaCore() = default;

// Only the values are copied: grids and images keep their old size, so the caller must size them
// to the new width and height.
void CMangaCore::CopyProperties(const CMangaCore& source) {
    modified = source.modified;
    name = source.name;
    createTime = source.createTime;
    rev = source.rev;
    width = source.width;
    height = source.height;
    dpi = source.dpi;
    layerCount = source.layerCount;
}

}  // namespace tavu
