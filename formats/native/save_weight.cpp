#include "formats/native/save_weight.h"

#include <algorithm>

#include "document/layer_memory.h"
#include "document/manga_engine.h"
#include "formats/native/svl_parts.h"
#include "image/parallel_for.h"
#include "image/size_fit.h"
#include "platform/memory_backstop.h"
#include "platform/memory_room.h"
#include "support/language_text.h"
#include "support/memory_budget.h"
#include "support/memory_refusal_texts.h"

namespace tavu {

namespace {

constexpr int64_t kMB = int64_t(1) << 20;
// Rows the compositor draws a band of at once, and those of a PSD file's merged picture.
constexpr int64_t kBandRows = 256;
constexpr int64_t kPsdBandRows = 128;
// The box a PSD thumbnail is fitted into.
constexpr int32_t kPsdThumbnailBox = 112;

int64_t ImageBytes(int64_t width, int64_t height) {
    return std::max<int64_t>(width, 1) * std::max<int64_t>(height, 1) * 4;
}

int32_t VectorLayers(const CMangaEngine& document) {
    int32_t n = 0;
    for (int32_t i = 0; i < document.GetLayerCount(); ++i)
        if (const CMangaLayer* layer = document.GetLayerAt(i); layer && layer->IsVector()) ++n;
    return n;
}

// A grid of the canvas holding `tiles` tiles of the depth, with the large blocks they take.
int64_t CanvasGridBytes(const CMangaEngine& document, int bits, int64_t tiles) {
    return HeldBytes(TileGridUse(bits, document.width, document.height, tiles, false));
}

// The tiles of the canvas that the objects of a vector layer cover: what drawing it makes.
int64_t CoveredTiles(const CMangaEngine& document, const CMangaLayer& layer) {
    const int64_t slots = TileGridSlots(document.width, document.height);
    int64_t tiles = 0;
    for (int32_t i = 0; i < layer.objects.Count() && tiles < slots; ++i) {
        const CMangaVector* v = layer.objects.Get(i);
        if (!v) continue;
        // The object's rectangle, and a margin for its outline, on the canvas.
        const NRECT& r = v->rect;
        const int64_t x0 = std::clamp<int64_t>(std::min<int64_t>(r.x, r.x + r.width) - 128, 0, document.width);
        const int64_t y0 = std::clamp<int64_t>(std::min<int64_t>(r.y, r.y + r.height) - 128, 0, document.height);
        const int64_t x1 = std::clamp<int64_t>(std::max<int64_t>(r.x, r.x + r.width) + 128, 0, document.width);
        const int64_t y1 = std::clamp<int64_t>(std::max<int64_t>(r.y, r.y + r.height) + 128, 0, document.height);
        if (x1 <= x0 || y1 <= y0) continue;
        tiles += ((x1 + 127) / 128 - x0 / 128) * ((y1 + 127) / 128 - y0 / 128);
    }
    return std::min(tiles, slots);
}

}  // namespace

int64_t DocumentImageBytes(const CMangaEngine& document, int64_t width, int64_t height) {
    if (width < 1 || height < 1) return 0;
    const double s = ReducedImageScale(document.width, width);
    const int64_t reduced = ImageBytes(int64_t(document.width * s) + 1, int64_t(document.height * s) + 1);
    const int64_t navigator = ImageBytes(document.naviImage.width, document.naviImage.height);
    return ImageBytes(width, height) + (3 + VectorLayers(document)) * reduced + navigator;
}

int64_t CompositeWorkBytes(const CMangaEngine& document, int64_t width, int64_t rows) {
    // Each worker keeps a piece of 128 x 128 and a group image of the same size.
    const int64_t pieces = int64_t(std::max(GetWorkerThreadCount(), 1) + 1) * 2 * ImageBytes(128, 128);
    return 2 * VectorLayers(document) * ImageBytes(width, rows) + pieces;
}

int64_t FlattenedPageBytes(const CMangaEngine& document, int bitsPerPixel) {
    const int64_t w = document.width;
    const int64_t page = CanvasGridBytes(document, bitsPerPixel, TileGridSlots(w, document.height));
    const int64_t band = HeldBytes(TileGridUse(32, w, kBandRows, TileGridSlots(w, kBandRows), false));
    return page + band + CompositeWorkBytes(document, w, kBandRows);
}

int64_t CanvasLayerCopyBytes(const CMangaEngine& document, const CMangaLayer& layer) {
    const int bits = BitsOfLayerKind(layer.kind);
    const int64_t held = layer.kind == CMangaLayer::kKind32  ? layer.tiles32.CountTiles()
                         : layer.kind == CMangaLayer::kKind8 ? layer.tiles8.CountTiles()
                                                             : layer.tiles1.CountTiles();
    const int64_t tiles = std::min(held, TileGridSlots(document.width, document.height));
    return CanvasGridBytes(document, bits, tiles);
}

int64_t PictureWriterBytes(int64_t width) {
    // A few rows of 4 bytes a pixel (the row made, the encoder's copies of it, libjpeg's band of 16
    // rows at 3 bytes), zlib's state and the file's buffers.
    return 24 * std::max<int64_t>(width, 1) * 4 + 2 * kMB;
}

int64_t PsdExportBytes(const CMangaEngine& document, bool combine, int depthIndex) {
    const int64_t w = document.width, h = document.height;
    NRECT box;
    FitSizeKeepAspect(kPsdThumbnailBox, kPsdThumbnailBox, int32_t(w), int32_t(h), &box);
    const int64_t thumbnail = DocumentImageBytes(document, box.width, box.height) + kMB;
    // The merged picture: a band of rows composed at a time, its rows packed.
    const int64_t merged = ImageBytes(w, kPsdBandRows) + CompositeWorkBytes(document, w, kPsdBandRows) +
                           PictureWriterBytes(w) + h * 8;
    if (combine) {
        // The page flattened, then made the one layer of a document of its own, which the writer
        // writes with its merged picture.
        const uint8_t kind = depthIndex == 1 ? CMangaLayer::kKind8 : CMangaLayer::kKind32;
        const int64_t flattened = FlattenedPageBytes(document, depthIndex == 1 ? 8 : 32);
        const int64_t flat = HeldBytes(TMemoryUse{CanvasBytes(w, h)} +
                                       RasterLayerUse(kind, w, h, TileGridSlots(w, h)));
        return thumbnail + std::max(flattened, flat + merged);
    }
    // One vector layer drawn at a time for its channels; the records of every layer.
    int64_t drawn = 0;
    for (int32_t i = 0; i < document.GetLayerCount(); ++i)
        if (const CMangaLayer* layer = document.GetLayerAt(i); layer && layer->IsVector())
            drawn = std::max(drawn, CanvasGridBytes(document, 32, CoveredTiles(document, *layer)));
    const int64_t records = int64_t(document.GetLayerCount()) * 2048;
    return thumbnail + records + std::max(drawn + PictureWriterBytes(w), merged);
}

std::string ExportMemoryRefusal(int64_t need) {
    const int64_t room = platform::MemoryRoom();
    if (need <= room) return std::string();
    return MemoryRefusalText(need, kExportOverRoomText, room);
}

std::string NativeSaveMemoryRefusal(const CMangaEngine& document) {
    const int64_t need = SvlSaveWorkingBytes(document);
    const int64_t room = platform::RoomWithReserve();
    if (need <= room) return std::string();
    return MemoryRefusalText(need, kSaveOverRoomText, room);
}

}  // namespace tavu
