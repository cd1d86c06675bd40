#include "script/script_growth.h"

#include <algorithm>
#include <string>

#include "document/document_growth.h"
#include "document/effect_growth.h"
#include "document/layer_memory.h"
#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "script/script_buffer.h"

namespace tavu {

namespace {

// What the refresh after the run makes for the layers the script drew into (script_runner.h), the
// layer being drawn into now left out (its weighing counts it): their reduced levels and halftone
// dots rebuilt for the tiles they hold by then, and the document's copy of the active layer. Drawn
// into without a word to the document, they hold those only once the run ends, and the calls in
// between must not take their room.
int64_t PendingRefreshBytes(const CMangaScriptBuffer& buffer, const CMangaLayer* drawn) {
    const CMangaEngine* doc = buffer.document;
    if (!doc || !buffer.AnyTouched()) return 0;
    int64_t pending = 0;
    for (int32_t i = 0; i < doc->GetLayerCount(); ++i) {
        const CMangaLayer* layer = doc->GetLayerAt(i);
        if (!layer || layer == drawn || !layer->IsRaster() || !buffer.IsTouched(layer)) continue;
        const int64_t tiles = LayerTiles(*layer);
        pending += std::max<int64_t>(LayerBytesWithTiles(*layer, tiles) - LayerHeldBytes(*layer), 0);
        if (layer == doc->GetActiveLayer())
            pending += std::max<int64_t>(ActiveCopyBytesWithTiles(*layer, tiles) - ActiveCopyBytes(*doc), 0);
    }
    return pending;
}

void Require(bool room) {
    if (!room) throw CScriptRoomRefused();
}

bool MayGrow(int64_t grows, int64_t passing, int64_t canvasWidth, int64_t canvasHeight, const CMangaLayer* drawn) {
    if (grows <= 0 && passing <= 0) return true;
    CMangaScriptBuffer& buffer = GetScriptBuffer();
    std::string why;
    if (buffer.document) {
        grows = std::max<int64_t>(grows, 0) + PendingRefreshBytes(buffer, drawn);
        why = DocumentGrowthRefusal(*buffer.document, grows, passing, canvasWidth, canvasHeight);
    } else {
        why = PassingRefusal(std::max<int64_t>(grows, 0) + std::max<int64_t>(passing, 0), "The script");
    }
    if (why.empty()) return true;
    buffer.memoryRefusal = why;
    return false;
}

template <class TTiles>
bool TilesMayGrow(const TTiles& image, const NRECT& rect, int64_t work) {
    const int64_t absent = AbsentTiles(image, rect);
    if (absent == 0) return ScriptMayGrow(0, work);
    const CMangaScriptBuffer& buffer = GetScriptBuffer();
    if (const CMangaLayer* layer = buffer.LayerOf(&image)) {
        TLayerEffect effect;
        effect.filled = rect;
        effect.work = work;
        const CGrowthCourse course = LayerEffectCourse(*buffer.document, *layer, effect);
        return MayGrow(course.Kept(), course.Peak() - course.Kept(), 0, 0, layer);
    }
    // An offscreen image goes with the run.
    const int bits = TTiles::kBitsPerPixel;
    const int64_t w = image.width, h = image.height;
    return ScriptMayGrow(0, TileGridBytes(bits, w, h, absent, false) - TileGridBytes(bits, w, h, 0, false) + work);
}

}  // namespace

bool ScriptMayGrow(int64_t grows, int64_t passing, int64_t canvasWidth, int64_t canvasHeight) {
    return MayGrow(grows, passing, canvasWidth, canvasHeight, nullptr);
}

bool ImageMayGrow(const CImageTile32& image, const NRECT& rect, int64_t work) { return TilesMayGrow(image, rect, work); }
bool ImageMayGrow(const CImageTile8& image, const NRECT& rect, int64_t work) { return TilesMayGrow(image, rect, work); }
bool ImageMayGrow(const CImageTile1& image, const NRECT& rect, int64_t work) { return TilesMayGrow(image, rect, work); }

void RequireScriptRoom(int64_t grows, int64_t passing, int64_t canvasWidth, int64_t canvasHeight) {
    Require(ScriptMayGrow(grows, passing, canvasWidth, canvasHeight));
}

void RequireImageRoom(const CImageTile32& image, const NRECT& rect, int64_t work) { Require(ImageMayGrow(image, rect, work)); }
void RequireImageRoom(const CImageTile8& image, const NRECT& rect, int64_t work) { Require(ImageMayGrow(image, rect, work)); }
void RequireImageRoom(const CImageTile1& image, const NRECT& rect, int64_t work) { Require(ImageMayGrow(image, rect, work)); }

}  // namespace tavu
