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

template <class TTiles>
void RequireTiles(const TTiles& image, const NRECT& rect, int64_t work) {
    const int64_t absent = AbsentTiles(image, rect);
    if (absent == 0) {
        RequireScriptRoom(0, work);
        return;
    }
    const CMangaScriptBuffer& buffer = GetScriptBuffer();
    if (const CMangaLayer* layer = buffer.LayerOf(&image)) {
        TLayerEffect effect;
        effect.filled = rect;
        effect.work = work;
        const CGrowthCourse course = LayerEffectCourse(*buffer.document, *layer, effect);
        RequireScriptRoom(course.Kept(), course.Peak() - course.Kept());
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
        why = PassingRefusal(std::max<int64_t>(grows, 0) + std::max<int64_t>(passing, 0), "The script");
    }
    if (why.empty()) return;
    buffer.memoryRefusal = why;
    throw std::bad_alloc();
}

void RequireImageRoom(const CImageTile32& image, const NRECT& rect, int64_t work) { RequireTiles(image, rect, work); }
void RequireImageRoom(const CImageTile8& image, const NRECT& rect, int64_t work) { RequireTiles(image, rect, work); }
void RequireImageRoom(const CImageTile1& image, const NRECT& rect, int64_t work) { RequireTiles(image, rect, work); }

}  // namespace tavu
