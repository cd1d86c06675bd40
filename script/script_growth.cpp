#include "script/script_growth.h"

#include <algorithm>
#include <string>
#include <utility>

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
void TakePendingRefresh(const CMangaScriptBuffer& buffer, const CMangaLayer* drawn, CGrowthCourse* course) {
    const CMangaEngine* doc = buffer.document;
    if (!doc || !buffer.AnyTouched()) return;
    for (int32_t i = 0; i < doc->GetLayerCount(); ++i) {
        const CMangaLayer* layer = doc->GetLayerAt(i);
        if (!layer || layer == drawn || !layer->IsRaster() || !buffer.IsTouched(layer)) continue;
        course->Take(LayerGrowthWithMade(*layer, LayerTilesWithRect(*layer, NRECT())));
        // Its histograms are counted again, one layer after another.
        course->Hold(TMemoryUse{HistogramCountBytes(*layer)});
    }
}

// Once every layer is refreshed, the run's end makes the document's copy of the active layer anew
// (the tiles of the layer drawn into now counted with those the call makes): of a layer the run
// drew into, it then holds more than the copy made before.
void TakeActiveCopy(const CMangaScriptBuffer& buffer, const CMangaLayer* drawn, int64_t drawnTiles,
                    CGrowthCourse* course) {
    const CMangaEngine* doc = buffer.document;
    const CMangaLayer* active = doc ? doc->GetActiveLayer() : nullptr;
    if (!active || (active != drawn && !buffer.IsTouched(active))) return;
    const int64_t tiles = active == drawn ? drawnTiles : LayerTiles(*active);
    course->Take(ActiveCopyUseWithTiles(*active, tiles) - ActiveCopyUse(*doc));
}

// The run ends by activating the active window's layer again, which counts the histograms of a
// layer changed since they were last counted (one the run drew into is counted by its refresh).
void TakeRunEnd(const CMangaScriptBuffer& buffer, CGrowthCourse* course) {
    const CMangaEngine* doc = buffer.document;
    const CMangaLayer* active = doc ? doc->GetActiveLayer() : nullptr;
    if (active && active->IsChanged() && !buffer.IsTouched(active))
        course->Hold(TMemoryUse{HistogramCountBytes(*active)});
}

// A call that draws into the pixels of a layer of the run's document. It records no undo step of
// its own (the command that ran the script is taken back whole): it makes the absent tiles it
// meets in the rectangle (`made`), with `work` beside them, and the refresh after the run builds
// the layer's reduced levels for the tiles it then holds and counts its histograms again.
CGrowthCourse LayerDrawingCourse(const CMangaLayer& layer, const TTileCounts& made, const TMemoryUse& work) {
    CGrowthCourse course;
    course.Take(LayerGrowthWithMade(layer, made));
    course.Hold(work);
    course.Hold(TMemoryUse{LayerHistogramBytes(layer.kind, made.level[0], LayerTileSlots(layer))});
    return course;
}

void Require(bool room) {
    if (!room) throw CScriptRoomRefused();
}

bool Refused(const std::string& why) {
    if (why.empty()) return false;
    GetScriptBuffer().memoryRefusal = why;
    return true;
}

bool MayGrow(int64_t grows, int64_t passing) {
    if (grows <= 0 && passing <= 0) return true;
    CMangaScriptBuffer& buffer = GetScriptBuffer();
    if (!buffer.document)
        return !Refused(PassingRefusal(std::max<int64_t>(grows, 0) + std::max<int64_t>(passing, 0), "The script"));
    CGrowthCourse pending;
    TakePendingRefresh(buffer, nullptr, &pending);
    TakeActiveCopy(buffer, nullptr, 0, &pending);
    grows = std::max<int64_t>(grows, 0) + pending.Kept();
    return !Refused(DocumentGrowthRefusal(*buffer.document, grows, passing));
}

// The course of a call on the run's document, with what the refresh after the run will make and
// the copy of the active layer made then (`drawnTiles`: the tiles of the layer drawn into once the
// call is done); with `runEnd`, with what the run's end counts of the layer active now.
bool CourseMayGrow(CGrowthCourse course, const CMangaLayer* drawn, bool runEnd = true, int64_t drawnTiles = 0) {
    CMangaScriptBuffer& buffer = GetScriptBuffer();
    TakePendingRefresh(buffer, drawn, &course);
    TakeActiveCopy(buffer, drawn, drawnTiles, &course);
    if (runEnd) TakeRunEnd(buffer, &course);
    return !Refused(DocumentGrowthRefusal(*buffer.document, course));
}

template <class TTiles>
bool TilesMayGrow(const TTiles& image, const NRECT& rect, const TMemoryUse& work) {
    const int64_t absent = AbsentTiles(image, rect);
    // Pixels written where tiles are already: nothing to weigh for each of them.
    if (absent == 0 && work.bytes <= 0) return true;
    const CMangaScriptBuffer& buffer = GetScriptBuffer();
    if (const CMangaLayer* layer = buffer.LayerOf(&image)) {
        const TTileCounts made = LayerTilesWithRect(*layer, rect);
        return CourseMayGrow(LayerDrawingCourse(*layer, made, work), layer, true, made.level[0]);
    }
    // An offscreen image goes with the run.
    const int bits = TTiles::kBitsPerPixel;
    const int64_t w = image.width, h = image.height;
    CGrowthCourse course;
    course.Hold(TileGridUse(bits, w, h, absent, false) - TileGridUse(bits, w, h, 0, false) + work);
    return ScriptCourseMayGrow(course);
}

// An offscreen image of the size holding the tiles, with its table.
bool OffscreenCourseMayGrow(int bits, int64_t w, int64_t h, int64_t tiles) {
    CGrowthCourse course;
    course.Hold(TileGridUse(bits, w, h, tiles, false));
    return ScriptCourseMayGrow(course);
}

}  // namespace

bool ScriptMayGrow(int64_t grows, int64_t passing) {
    return MayGrow(grows, passing);
}

bool ScriptCourseMayGrow(CGrowthCourse course) {
    if (!GetScriptBuffer().document) return ScriptMayGrow(course.Kept(), course.Peak() - course.Kept());
    return CourseMayGrow(std::move(course), nullptr);
}

bool ScriptLayerAddMayGrow(CGrowthCourse course) {
    if (!GetScriptBuffer().document) return ScriptCourseMayGrow(std::move(course));
    return CourseMayGrow(std::move(course), nullptr, false);
}

bool OffscreenMayGrow(int bitsPerPixel, int64_t width, int64_t height, int64_t tiles) {
    return OffscreenCourseMayGrow(bitsPerPixel, width, height, tiles);
}

bool ImageMayGrow(const CImageTile32& image, const NRECT& rect, int64_t work) {
    return TilesMayGrow(image, rect, TMemoryUse{work});
}
bool ImageMayGrow(const CImageTile8& image, const NRECT& rect, int64_t work) {
    return TilesMayGrow(image, rect, TMemoryUse{work});
}
bool ImageMayGrow(const CImageTile1& image, const NRECT& rect, int64_t work) {
    return TilesMayGrow(image, rect, TMemoryUse{work});
}

void RequireScriptRoom(int64_t grows, int64_t passing) {
    Require(ScriptMayGrow(grows, passing));
}

void RequireScriptCourse(CGrowthCourse course) { Require(ScriptCourseMayGrow(std::move(course))); }

void RequireImageRoom(const CImageTile32& image, const NRECT& rect, int64_t work) { Require(ImageMayGrow(image, rect, work)); }
void RequireImageRoom(const CImageTile32& image, const NRECT& rect, const TMemoryUse& work) {
    Require(TilesMayGrow(image, rect, work));
}
void RequireImageRoom(const CImageTile8& image, const NRECT& rect, int64_t work) { Require(ImageMayGrow(image, rect, work)); }
void RequireImageRoom(const CImageTile1& image, const NRECT& rect, int64_t work) { Require(ImageMayGrow(image, rect, work)); }

}  // namespace tavu
