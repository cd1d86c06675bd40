/*
 * Renders text through platform device contexts and hands it back as 8-bit coverage. Begin
 * prepares one of two surfaces and notes the choice in antialias_, the caller draws through the
 * returned context, and ReadCoverage then converts that surface. The anti-aliased context is owned
 * here and ends with the next Begin.
 */
#include "vector/gdi_text_surface.h"

#include "image/image1.h"
#include "image/image8.h"
#include "image/pixel_value.h"
#include "platform/gdi_device_context.h"

namespace tavu {

CGdiTextSurface::CGdiTextSurface() = default;

// The contexts go before the pixels they draw into.
CGdiTextSurface::~CGdiTextSurface() {
    dc32_.reset();
    measureDC_.reset();
}

platform::TDeviceContext* CGdiTextSurface::MeasureContext() {
    if (!platform::CanDrawText()) return nullptr;
    // Made on first use and kept for later measuring; Begin does not touch it.
    if (!measureDC_) measureDC_ = platform::CreateMemoryDC(&measurePixel_, 1, 1, 1);
    return measureDC_.get();
}

platform::TDeviceContext* CGdiTextSurface::Begin(int32_t w, int32_t h, bool antialias) {
    // The old context goes before its pixels are freed, and this happens ahead of the size check,
    // so a refused Begin leaves no earlier drawing to read.
    dc32_.reset();
    surface32_.Free();
    surface1_.Free();
    antialias_ = antialias;
    if (w <= 0 || h <= 0 || !platform::CanDrawText()) return nullptr;
    if (!antialias) return surface1_.Create(w, h) ? surface1_.GetDC() : nullptr;
    if (!surface32_.Resize(w, h) || !surface32_.pixels) return nullptr;
    // White is the empty state: ReadCoverage takes 255 minus luminance, so untouched paper reads
    // as 0 and a black glyph as 255.
    surface32_.Fill(0xffffffffu);
    dc32_ = platform::CreateMemoryDC(surface32_.pixels, w, h, surface32_.stride / 4);
    return dc32_.get();
}

bool CGdiTextSurface::ReadCoverage(CImage8& coverage) {
    if (antialias_) {
        if (!dc32_ || !surface32_.pixels) return false;
        if (!coverage.Resize(surface32_.width, surface32_.height)) return false;
        for (int32_t y = 0; y < surface32_.height; ++y) {
            const uint32_t* src = surface32_.pixels + int64_t(y) * surface32_.width;
            uint8_t* dst = coverage.pixels + coverage.RowOffset(y);
            for (int32_t x = 0; x < surface32_.width; ++x) dst[x] = uint8_t(255 - PixelLuminance(src[x]));
        }
        return true;
    }
    if (!surface1_.Created()) return false;
    CImage1 bits;
    surface1_.ToImage1(bits);
    if (!bits.pixels || !coverage.Resize(bits.width, bits.height)) return false;
    for (int32_t y = 0; y < bits.height; ++y) {
        uint8_t* dst = coverage.pixels + coverage.RowOffset(y);
        // Set bits are the glyphs here, so nothing is inverted and coverage is either 0 or 255.
        for (int32_t x = 0; x < bits.width; ++x) dst[x] = bits.GetPixel(x, y) ? 255 : 0;
    }
    return true;
}

}  // namespace tavu
