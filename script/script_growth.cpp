#include "script/script_growth.h"

#include <algorithm>
#include <new>
#include <string>

#include "document/document_growth.h"
#include "document/effect_growth.h"
#include "document/layer_memory.h"
#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "script/script_buffer.h"

namespace tavu {

namespace {

// The absent tiles of the grid meeting the rectangle.
template <class TTiles>
int64_t AbsentTiles(const TTiles& image, const NRECT& rect) {
    if (rect.width <= 0 || rect.height <= 0 || image.tileSlots <= 0) return 0;
    const int64_t c0 = std::max<int64_t>(rect.x, 0) >> TTiles::kTileShift;
    const int64_t r0 = std::max<int64_t>(rect.y, 0) >> TTiles::kTileShift;
    const int64_t c1 = std::min<int64_t>((int64_t(rect.x) + rect.width - 1) >> TTiles::kTileShift, image.tilesAcross - 1);
    const int64_t r1 = std::min<int64_t>((int64_t(rect.y) + rect.height - 1) >> TTiles::kTileShift, image.tilesDown - 1);
    int64_t absent = 0;
    for (int64_t r = r0; r <= r1; ++r)
        for (int64_t c = c0; c <= c1; ++c) absent += image.GetTile(int32_t(c), int32_t(r)) == nullptr;
    return absent;
}

template <class TTiles>
void RequireTiles(const TTiles& image, const NRECT& rect, int64_t work) {
    const int64_t absent = AbsentTiles(image, rect);
    if (absent == 0) {
        RequireScriptRoom(0, work);
        return;
    }
    if (const CMangaLayer* layer = GetScriptBuffer().LayerOf(&image)) {
        RequireScriptRoom(LayerFillBytes(*layer, rect), work);
        return;
    }
    // An offscreen image goes with the run.
    const int bits = TTiles::kBitsPerPixel;
    const int64_t w = image.width, h = image.height;
    RequireScriptRoom(0, TileGridBytes(bits, w, h, absent, false) - TileGridBytes(bits, w, h, 0, false) + work);
}

}  // namespace

void RequireScriptRoom(int64_t grows, int64_t passing, int64_t canvasWidth, int64_t canvasHeight) {
    if (grows <= 0 && passing <= 0) return;
    CMangaScriptBuffer& buffer = GetScriptBuffer();
    std::string why;
    if (buffer.document) {
        why = DocumentGrowthRefusal(*buffer.document, grows, passing, canvasWidth, canvasHeight);
    } else {
        const int64_t saving = canvasWidth > 0 && canvasHeight > 0 ? DocumentPassingBytes(canvasWidth, canvasHeight) : 0;
        why = PassingRefusal(std::max<int64_t>(grows, 0) + std::max(std::max<int64_t>(passing, 0), saving),
                             "The script");
    }
    if (why.empty()) return;
    buffer.memoryRefusal = why;
    throw std::bad_alloc();
}

void RequireImageRoom(const CImageTile32& image, const NRECT& rect, int64_t work) { RequireTiles(image, rect, work); }
void RequireImageRoom(const CImageTile8& image, const NRECT& rect, int64_t work) { RequireTiles(image, rect, work); }
void RequireImageRoom(const CImageTile1& image, const NRECT& rect, int64_t work) { RequireTiles(image, rect, work); }

}  // namespace tavu
