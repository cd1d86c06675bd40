// Single pixels of the target as brush scripts read and write them. Reads see the layer itself,
// with what the stroke has painted so far; writes go straight into the layer.
#include "brush/manga_brush.h"
#include "image/pixel_value.h"
#include "image/plot_tile_pixel.h"

namespace tavu {

uint32_t CMangaBrush::GetScriptPixel(int32_t x, int32_t y) const {
    if (depth == 32 && layer32) return layer32->GetPixel(x, y);
    if (depth == 8 && layer8) {
        const uint32_t g = 255u - layer8->GetPixel(x, y);
        return 0xFF000000u | g << 16 | g << 8 | g;
    }
    if (depth == 1 && layer1) return layer1->GetPixel(x, y) ? 0xFF000000u : 0xFFFFFFFFu;
    return 0;
}

uint8_t CMangaBrush::GetScriptAlpha(int32_t x, int32_t y) const {
    if (depth == 32 && layer32) return uint8_t(layer32->GetPixel(x, y) >> 24);
    if (depth == 8 && layer8) return layer8->GetPixel(x, y);
    if (depth == 1 && layer1) return layer1->GetPixel(x, y) ? 255 : 0;
    return 0;
}

void CMangaBrush::SetScriptPixel(int32_t x, int32_t y, int32_t r, int32_t g, int32_t b, int32_t a) {
    const uint32_t c = 0xFF000000u | uint32_t(r & 0xFF) << 16 | uint32_t(g & 0xFF) << 8 | uint32_t(b & 0xFF);
    // The mask is read in canvas coordinates; positions outside it read 0.
    auto maskAt = [&](const CImageTile8* mask) -> int32_t {
        return mask->GetPixel(int32_t(int64_t(x) + layerOffsetX), int32_t(int64_t(y) + layerOffsetY));
    };
    if (depth == 32 && layer32) {
        if (mask32) a = int32_t(int64_t(a) * maskAt(mask32) / 255);
        const uint8_t opacity = uint8_t(a & 0xFF);
        if (protectAlpha) {
            PlotTilePixelNormal32(layer32, x, y, c, opacity);
        } else {
            PlotTilePixelOnTransparent32(layer32, x, y, c, opacity);
        }
    } else if (depth == 8 && layer8) {
        if (mask8) a = int32_t(int64_t(a) * maskAt(mask8) / 255);
        if (layer8->IsInside(x, y)) layer8->BlendPixel(x, y, uint8_t(255 - PixelLuminance(c)), uint8_t(a & 0xFF));
    } else if (depth == 1 && layer1) {
        if (!(mask1 && maskAt(mask1) < 128) && layer1->IsInside(x, y))
            layer1->SetPixel(x, y, PixelLuminance(c) < 128 ? 1 : 0);
    }
    dabRect.UnionPoint(x, y);
}

}  // namespace tavu
