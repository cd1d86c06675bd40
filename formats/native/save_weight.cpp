#include "formats/native/save_weight.h"

#include <algorithm>

#include "document/document_growth.h"
#include "document/layer_memory.h"
#include "document/manga_engine.h"
#include "document/vector_layer_render.h"
#include "formats/images/psd_layout.h"
#include "formats/images/psd_write.h"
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
// What a layered PSD file's writing takes whatever the page: the heap and the stacks its workers
// grow as they compose the merged picture, measured at about 600 KB.
constexpr int64_t kPsdWorkingBytes = 768 << 10;
// What libjpeg holds while it encodes a thumbnail: its tables, its pools and its buffer of output.
constexpr int64_t kJpegEncoderBytes = 512 << 10;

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

// The tiles of the canvas that the objects of a vector layer cover: what drawing it makes. Each
// object draws within its bounds; a pixel around them is left for the edge's smoothing.
int64_t CoveredTiles(const CMangaEngine& document, const CMangaLayer& layer) {
    const int64_t slots = TileGridSlots(document.width, document.height);
    int64_t tiles = 0;
    for (int32_t i = 0; i < layer.objects.Count() && tiles < slots; ++i) {
        const CMangaVector* v = layer.objects.Get(i);
        if (!v) continue;
        const NRECT r = v->GetBounds();
        const int64_t x0 = std::clamp<int64_t>(int64_t(r.x) - 2, 0, document.width);
        const int64_t y0 = std::clamp<int64_t>(int64_t(r.y) - 2, 0, document.height);
        const int64_t x1 = std::clamp<int64_t>(int64_t(r.x) + r.width + 2, 0, document.width);
        const int64_t y1 = std::clamp<int64_t>(int64_t(r.y) + r.height + 2, 0, document.height);
        if (x1 <= x0 || y1 <= y0) continue;
        tiles += ((x1 + 127) / 128 - x0 / 128) * ((y1 + 127) / 128 - y0 / 128);
    }
    return std::min(tiles, slots);
}

// A PSD file's merged picture: a band of rows composed at a time, a row of one plane taken from it
// and packed, and the table of the packed rows' lengths of all four planes.
int64_t PsdMergedBytes(const CMangaEngine& document) {
    const int64_t w = document.width, h = document.height;
    return ImageBytes(w, kPsdBandRows) + CompositeWorkBytes(document, w, kPsdBandRows) + w + PackBitsBound(w) +
           8 * h;
}

// What the workers that draw and compose tile by tile hold: each a piece of 128 x 128 and a group
// image of the same size.
int64_t WorkerPiecesBytes() { return int64_t(std::max(GetWorkerThreadCount(), 1) + 1) * 2 * ImageBytes(128, 128); }

}  // namespace

int64_t DocumentImageBytes(const CMangaEngine& document, int64_t width, int64_t height) {
    if (width < 1 || height < 1) return 0;
    const double s = ReducedImageScale(document.width, width);
    const int64_t reduced = ImageBytes(int64_t(document.width * s) + 1, int64_t(document.height * s) + 1);
    const int64_t navigator = ImageBytes(document.naviImage.width, document.naviImage.height);
    return ImageBytes(width, height) + (3 + VectorLayers(document)) * reduced + navigator;
}

int64_t CompositeWorkBytes(const CMangaEngine& document, int64_t width, int64_t rows) {
    return 2 * VectorLayers(document) * ImageBytes(width, rows) + WorkerPiecesBytes();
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
    // The thumbnail is kept to the end; what drawing it and encoding it hold is given back before
    // the file is begun, and so stands beside the thumbnail only, not beside the writing.
    const int64_t thumbnail = ImageBytes(box.width, box.height);
    const int64_t drawing = std::max(DocumentImageBytes(document, box.width, box.height), kJpegEncoderBytes);
    const int64_t merged = PsdMergedBytes(document);
    if (combine) {
        // The page flattened, then made the one layer of a document of its own, which the writer
        // writes with its merged picture.
        const uint8_t kind = depthIndex == 1 ? CMangaLayer::kKind8 : CMangaLayer::kKind32;
        const int64_t flattened = FlattenedPageBytes(document, depthIndex == 1 ? 8 : 32);
        const int64_t flat = HeldBytes(TMemoryUse{CanvasBytes(w, h)} +
                                       RasterLayerUse(kind, w, h, TileGridSlots(w, h)));
        return thumbnail + std::max({drawing, flattened, flat + merged + PsdWriterRowsBytes(document)});
    }
    // The layers' channels are written a row at a time from their own tiles, each layer keeping a
    // row of its grid until the end; a vector layer is drawn into a grid of its own for its channels,
    // one at a time, its tiles taken as the tile memory takes them, its objects drawn a band of rows
    // across the page at a time.
    int64_t drawn = 0;
    for (int32_t i = 0; i < document.GetLayerCount(); ++i) {
        const CMangaLayer* layer = document.GetLayerAt(i);
        if (!layer || !layer->IsVector()) continue;
        CGrowthCourse course;
        course.Take(TileGridUse(32, w, h, CoveredTiles(document, *layer), false));
        drawn = std::max(drawn, course.Peak());
    }
    const int64_t layers = document.GetLayerCount();
    const int64_t records = layers * 2048;
    const int64_t rows = layers * 4 * w + 2 * w + PackBitsBound(w) + 2 * h;
    if (drawn > 0) drawn += ImageBytes(w, kVectorBandRows);
    // The rows encoded side by side are held from the first channel to the end of the merged picture.
    return thumbnail + records + std::max({drawing, drawn + rows + PsdWriterRowsBytes(document),
                                           merged + PsdWriterRowsBytes(document)}) +
           kPsdWorkingBytes;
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
