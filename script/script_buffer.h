// The state that the document functions of a script share: the document its layer handles name,
// 1024 offscreen images at each depth, the blit modes, the shape settings, the vertex list and the
// halt flag. One instance lives for the whole program; a run sets its document and resets the rest
// when it ends, so no pixels or vertices pass from one run to the next (the blit modes do).
//
// A handle names an image: h >= 0 offscreen slot h (0 to 1023) of the function's depth, h < 0 layer
// ~h of the run's document. Resolving a layer handle marks that layer touched, so its previews are
// rebuilt after the run.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "image/blt_info.h"
#include "image/image_tile.h"
#include "image/vector2.h"

namespace tavu {

class CMangaEngine;
class CMangaLayer;

constexpr int32_t kScriptImageSlots = 1024;
// Bytes the tiles of all offscreen images together could take, were every tile present: sizes
// beyond it are refused, so no script can make the program allocate without end.
constexpr int64_t kScriptOffscreenBudget = int64_t(2) << 30;

// Bytes of the tiles of a w x h image of that depth, were every tile present.
template <class TTiles>
int64_t TileCapacity(int64_t w, int64_t h) {
    const int64_t side = TTiles::kTileSize;
    return ((w + side - 1) / side) * ((h + side - 1) / side) * int64_t(TTiles::kTileBytes);
}

class CMangaScriptBuffer {
public:
    // The document layer handles refer to; null outside a run or when no document was active.
    CMangaEngine* document = nullptr;
    TBltInfo32 blt32;
    TBltInfo8 blt8;
    bool halt = false;
    // A document function ran out of memory: the run stops at the next line, and the whole command
    // that ran the script fails.
    bool noMemory = false;
    // Why a function last refused to make what it was asked for (script/script_growth.h): the
    // memory message the run ends with when it stops for it, and that its error report names when
    // the script went on and failed later; empty when memory simply ran out.
    std::string memoryRefusal;
    // The user allowed this run to read and write files (the save functions honour it too).
    bool filesAllowed = false;
    bool antialias = true;
    double shapeAngle = 0;
    std::vector<CVector2<double>> vertices;

    CMangaScriptBuffer();
    ~CMangaScriptBuffer();
    CMangaScriptBuffer(const CMangaScriptBuffer&) = delete;
    CMangaScriptBuffer& operator=(const CMangaScriptBuffer&) = delete;

    // Everything but the blit modes back to the start: no document, offscreen images 1 x 1 and
    // empty, no touched layers.
    void Reset();

    // The image a handle names at that depth, or null.
    CImageTile32* GetImage32(int32_t handle);
    CImageTile8* GetImage8(int32_t handle);
    CImageTile1* GetImage1(int32_t handle);
    // The handle names an offscreen slot (whose size a script may change), not a layer.
    static bool IsOffscreen(int32_t handle) { return handle >= 0 && handle < kScriptImageSlots; }

    // An offscreen image of the buffer may become w x h within the budget.
    template <class TTiles>
    bool MayResize(const TTiles& image, int32_t w, int32_t h) const {
        const int64_t now = TileCapacity<TTiles>(image.width, image.height);
        return OffscreenCapacity() - now + TileCapacity<TTiles>(w, h) <= kScriptOffscreenBudget;
    }
    int64_t OffscreenCapacity() const;

    // Layers are remembered by identity, so adding or moving layers during a run does not shift
    // the marks onto other layers.
    void Touch(CMangaLayer* layer) { touched_.insert(layer); }
    bool IsTouched(const CMangaLayer* layer) const { return touched_.count(layer) != 0; }
    // The layer of the run's document whose grid the image is, or null (an offscreen image).
    const CMangaLayer* LayerOf(const void* image) const;
    // Layer i of the run's document was touched; false without a document or outside its layers.
    bool IsLayerTouched(int32_t index) const;
    bool AnyTouched() const { return !touched_.empty(); }
    // A document whose layers or canvas a function changed (marked modified after the run).
    void MarkChanged(const CMangaEngine* document) { changed_.insert(document); }
    bool IsChanged(const CMangaEngine* document) const { return changed_.count(document) != 0; }

private:
    CMangaLayer* ResolveLayer(int32_t handle);

    std::unique_ptr<CImageTile32[]> images32_;
    std::unique_ptr<CImageTile8[]> images8_;
    std::unique_ptr<CImageTile1[]> images1_;
    std::set<const CMangaLayer*> touched_;
    std::set<const CMangaEngine*> changed_;
};

// The one instance.
CMangaScriptBuffer& GetScriptBuffer();

}  // namespace tavu
