/*
 * Estimates the peak memory of reading a picture and turns it into a refusal text when it is too
 * much. The sum depends on the picture limit in force, which the caller must have set beforehand:
 * a document use adds the layer and canvas, another use just the pixels and buffers.
 */
#include "document/picture_weight.h"

#include <algorithm>

#include "document/layer_memory.h"
#include "document/manga_layer.h"
#include "image/picture_limits.h"
#include "support/memory_budget.h"

namespace tavu {

namespace {

int64_t PlainImageBytes(int bitsPerPixel, int64_t width, int64_t height) {
    if (bitsPerPixel == 32) return width * height * 4;
    if (bitsPerPixel == 8) return width * height;
    // Rows of 1-bit pixels are padded to whole bytes: a width of 9 takes (9 + 7) / 8 = 2 bytes a
    // row.
    return (width + 7) / 8 * height;
}

uint8_t LayerKind(int bitsPerPixel) {
    return bitsPerPixel == 32 ? CMangaLayer::kKind32 : bitsPerPixel == 8 ? CMangaLayer::kKind8 : CMangaLayer::kKind1;
}

}  // namespace

int64_t PictureHoldBytes(const TPictureHold& hold) {
    const int64_t w = std::max<int64_t>(hold.width, 0), h = std::max<int64_t>(hold.height, 0);
    const TTileCounts kept = hold.kept ? *hold.kept : TileCountsUpTo(w, h, TileGridSlots(w, h));
    const int64_t decoder = std::max<int64_t>(hold.decoderBytes, 0);
    const int64_t source = std::max<int64_t>(hold.sourceBytes, 0);
    const int64_t plain = hold.tiles ? 0 : PlainImageBytes(hold.bitsPerPixel, w, h);
    if (!CurrentPictureLimit().document) {
        const int64_t grid = hold.tiles ? HeldBytes(TileGridUse(hold.bitsPerPixel, w, h, kept, false)) : 0;
        return source + decoder + plain + grid;
    }
    const uint8_t kind = LayerKind(hold.bitsPerPixel);
    // Things not held at the same time are compared, not added: a plain image of 4 MB with a 10 MB
    // decoder and a 6 MB document counts 4 + 10 = 14 MB, not 20.
    const int64_t document = OpenedPictureDocumentBytes(kind, w, h, kept, hold.tiles);
    // A grid is the layer's, its levels made as it fills: the reader's buffers are held beside the
    // layer, the canvas only once they are gone.
    const int64_t bytes = hold.tiles
                              ? source + std::max(decoder + OpenedHeldBytes(RasterLayerUse(kind, w, h, kept)), document)
                              : source + plain + std::max(decoder, document);
    return bytes + OpenWorkingBytes(bytes);
}

std::string PictureHoldRefusal(const TPictureHold& hold) {
    return OpenMemoryRefusal(PictureHoldBytes(hold), EOpenedKind::kPicture);
}

}  // namespace tavu
