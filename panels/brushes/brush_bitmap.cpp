#include "panels/brushes/brush_bitmap.h"

#include <algorithm>

#include "formats/images/picture_decode.h"
#include "image/blend_pixel.h"
#include "image/file_read.h"
#include "support/path_text.h"

namespace tavu {

CMangaBrushBitmap::CMangaBrushBitmap() { Clear(); }

void CMangaBrushBitmap::Clear() {
    coverage.Resize(1, 1);
    coverage.pixels[0] = 0;
    for (CImage8& level : levels) {
        level.Resize(1, 1);
        level.pixels[0] = 0;
    }
}

void CMangaBrushBitmap::SetFromImage(const CImage32& picture) {
    if (!coverage.Resize(picture.width, picture.height)) {
        Clear();
        return;
    }
    for (int32_t y = 0; y < picture.height; ++y) {
        for (int32_t x = 0; x < picture.width; ++x) {
            uint32_t p = 0xFFFFFFFF;
            BlendPixelOver(p, picture.GetPixel(x, y), 255);
            const uint32_t lum = (((p >> 16) & 255) * 19595 + ((p >> 8) & 255) * 38469 + (p & 255) * 7471) / 65535;
            coverage.pixels[int64_t(y) * coverage.width + x] = uint8_t(255 - std::min<uint32_t>(lum, 255));
        }
    }
    const CImage8* previous = &coverage;
    for (int32_t i = 0; i < kLevels; ++i) {
        CImage8& level = levels[i];
        const int32_t w = std::max(1, previous->width / 2), h = std::max(1, previous->height / 2);
        level.Resize(w, h);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                const int32_t sx = std::min(2 * x, previous->width - 1), sy = std::min(2 * y, previous->height - 1);
                level.pixels[int64_t(y) * w + x] = previous->pixels[int64_t(sy) * previous->width + sx];
            }
        previous = &level;
    }
}

bool LoadPictureFile(const std::string& path, CImage32* image) {
    std::string ext = GetPathExtension(path);
    if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
    StringToLower(&ext);
    CFileRead file;
    if (!file.Load(path)) return false;
    return DecodePictureBytes(file.GetData(), size_t(file.GetSize()), ext, image);
}

}  // namespace tavu
