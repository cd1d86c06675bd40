#include "image/thumbnail_jpeg.h"

#include "image/image32.h"


namespace tavu {

namespace {
// Thumbnails are always encoded at this quality, whatever the user chose for JPEG export.
constexpr uint8_t kThumbnailQuality = 90;
}  // namespace

bool EncodeThumbnailJpeg(const CImage32& image, uint8_t** block, int32_t* size) {
    return image.SaveJpegToMemory(kThumbnailQuality, block, size);
}

}  // namespace tavu
