// The brush kinds that stamp coloured dabs: the airbrush (a soft dab in the paint colour), the
// watercolour (a dab in a colour mixed from the paint and what lies under the brush) and the
// texture brush (colours taken from a texture). Kinds 2, 3 and 12 paint straight into the layer,
// so their dabs build up; kinds 8 and 9 paint into the colour buffer that the composite lays over
// the restored layer.
#include "brush/manga_brush.h"
#include "image/blend_pixel.h"
#include "image/pixel_value.h"
#include "image/round_dab_stamp.h"
#include "image/safe_math.h"

namespace tavu {

namespace {

// The soft dithered dab of the airbrush and the watercolour on 1-bit layers.
void SoftDab1(CImageTile1* layer, CImageTile8* mask, int32_t ox, int32_t oy, uint32_t colour, const TDabStep& step) {
    if (!layer) return;
    TDabParam8 param;
    param.value = uint8_t(ColorIsDark(colour));
    param.opacity = step.alpha;
    param.grid = TParam3(5, 1, 1);
    param.dither = 1;
    param.soft = 1;
    StampRoundDab1(layer, mask, ox, oy, step.x, step.y, step.r, &param);
}

// Source-over of s onto d at full opacity.
uint32_t Over(uint32_t d, uint32_t s) {
    BlendPixelOver(d, s, 255);
    return d;
}

}  // namespace

bool CMangaBrush::AirbrushDab(const TBrushDrawInfo& info, const TDabStep& step, bool buffered) {
    if (depth == 1) {
        SoftDab1(layer1, mask1, layerOffsetX, layerOffsetY, info.color, step);
        return true;
    }
    if (depth == 32) {
        TDabParam param;
        param.color = info.color;
        param.opacity = step.alpha;
        param.grid = TParam3(5, 1, 1);
        param.antiAlias = info.antiAlias;
        param.dither = info.dither;
        param.soft = 1;
        if (buffered) {
            if (!mix32) return false;
            StampRoundDab32(mix32, mask32, 0, 0, step.x + layerOffsetX, step.y + layerOffsetY, step.r, &param);
        } else {
            if (!layer32) return false;
            param.composite = !protectAlpha;
            StampRoundDab32(layer32, mask32, layerOffsetX, layerOffsetY, step.x, step.y, step.r, &param);
        }
        return true;
    }
    TDabParam8 param;
    param.opacity = step.alpha;
    param.grid = TParam3(5, 1, 1);
    param.antiAlias = info.antiAlias;
    param.dither = info.dither;
    param.soft = 1;
    if (buffered) {
        if (!coverage8) return false;
        param.value = 255;
        param.alphaOver = 1;
        StampRoundDab8(coverage8, mask8, 0, 0, step.x + layerOffsetX, step.y + layerOffsetY, step.r, &param);
    } else {
        if (!layer8) return false;
        param.value = uint8_t(255u - PixelLuminance(info.color));
        StampRoundDab8(layer8, mask8, layerOffsetX, layerOffsetY, step.x, step.y, step.r, &param);
    }
    return true;
}

bool CMangaBrush::WatercolorDab(const TBrushDrawInfo& info, CBrushInfo& brush, const TDabStep& step, bool buffered) {
    if (depth == 1) {
        SoftDab1(layer1, mask1, layerOffsetX, layerOffsetY, info.color, step);
        return true;
    }
    const double d = 0.8 * step.r;
    const int32_t xs[4] = {TruncToInt32(step.x - d), TruncToInt32(step.x + d), TruncToInt32(step.x + d),
                           TruncToInt32(step.x - d)};
    const int32_t ys[4] = {TruncToInt32(step.y - d), TruncToInt32(step.y - d), TruncToInt32(step.y + d),
                           TruncToInt32(step.y + d)};
    if (depth == 32) {
        if (!layer32) return false;
        uint32_t s[4];
        for (int i = 0; i < 4; ++i) {
            s[i] = layer32->GetPixel(xs[i], ys[i]);
            // The buffered brush sees what the stroke has already painted.
            if (buffered && mix32) s[i] = Over(s[i], mix32->GetPixel(xs[i] + layerOffsetX, ys[i] + layerOffsetY));
        }
        brush.mixer.PickUp(s[0], s[1], s[2], s[3], step.take, step.refill);
        TDabParam param;
        param.color = brush.mixer.Color32();
        param.opacity = step.alpha;
        param.grid = TParam3(5, 1, 1);
        param.antiAlias = info.antiAlias;
        param.dither = info.dither;
        param.soft = brush.softEdge;
        if (buffered) {
            if (!mix32) return false;
            StampRoundDab32(mix32, mask32, 0, 0, step.x + layerOffsetX, step.y + layerOffsetY, step.r, &param);
        } else {
            param.composite = !protectAlpha;
            StampRoundDab32(layer32, mask32, layerOffsetX, layerOffsetY, step.x, step.y, step.r, &param);
        }
        return true;
    }
    if (!layer8) return false;
    uint32_t s[4];
    for (int i = 0; i < 4; ++i) s[i] = uint32_t(layer8->GetPixel(xs[i], ys[i])) << 16;
    brush.mixer.PickUp8(s[0], s[1], s[2], s[3], step.take, step.refill);
    TDabParam8 param;
    param.value = brush.mixer.Value8();
    param.opacity = step.alpha;
    param.grid = TParam3(5, 1, 1);
    param.antiAlias = info.antiAlias;
    param.dither = info.dither;
    param.soft = brush.softEdge;
    StampRoundDab8(layer8, mask8, layerOffsetX, layerOffsetY, step.x, step.y, step.r, &param);
    return true;
}

bool CMangaBrush::TextureDab(const TBrushDrawInfo& info, const CBrushInfo& brush, const TDabStep& step) {
    // Without a texture there is nothing to stamp: painting the plain colour or level 0 would put
    // ink where the user asked for a pattern, or erase it on 8- and 1-bit layers.
    if (!kindParam1 && !kindParam2 && !kindParam3) return false;
    if (depth == 32) {
        if (!layer32) return false;
        TDabParam param;
        param.color = info.color;
        param.opacity = step.alpha;
        param.antiAlias = info.antiAlias;
        param.grid = step.grid;
        param.soft = brush.softEdge;
        param.dither = info.dither;
        param.composite = !protectAlpha;
        param.texture32 = kindParam1;
        param.texture8 = kindParam2;
        param.texture1 = kindParam3;
        StampRoundDab32(layer32, mask32, layerOffsetX, layerOffsetY, step.x, step.y, step.r, &param);
        return true;
    }
    TDabParam8 param;
    param.value = 0;
    param.opacity = step.alpha;
    param.antiAlias = info.antiAlias;
    param.grid = step.grid;
    param.soft = brush.softEdge;
    param.dither = info.dither;
    param.texture32 = kindParam1;
    param.texture8 = kindParam2;
    param.texture1 = kindParam3;
    if (depth == 8) {
        if (!layer8) return false;
        StampRoundDab8(layer8, mask8, layerOffsetX, layerOffsetY, step.x, step.y, step.r, &param);
    } else {
        if (!layer1) return false;
        StampRoundDab1(layer1, mask1, layerOffsetX, layerOffsetY, step.x, step.y, step.r, &param);
    }
    return true;
}

}  // namespace tavu
