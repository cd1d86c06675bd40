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
    return (width + 7) / 8 * height;
}

uint8_t LayerKind(int bitsPerPixel) {
    return bitsPerPixel == 32 ? CMangaLayer::kKind32 : bitsPerPixel == 8 ? CMangaLayer::kKind8 : CMangaLayer::kKind1;
}

}  // namespace

int64_t PictureHoldBytes(const TPictureHold& hold) {
    const int64_t w = std::max<int64_t>(hold.width, 0), h = std::max<int64_t>(hold.height, 0);
    int64_t bytes = std::max<int64_t>(hold.decoderBytes, 0);
    if (!hold.tiles) bytes += PlainImageBytes(hold.bitsPerPixel, w, h);
    if (CurrentPictureLimit().document) return bytes + PictureDocumentBytes(LayerKind(hold.bitsPerPixel), w, h);
    if (hold.tiles) bytes += HeldBytes(TileGridUse(hold.bitsPerPixel, w, h, TileGridSlots(w, h), false));
    return bytes;
}

std::string PictureHoldRefusal(const TPictureHold& hold) {
    return OpenMemoryRefusal(PictureHoldBytes(hold), EOpenedKind::kPicture);
}

}  // namespace tavu
