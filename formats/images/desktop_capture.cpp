/*
 * Takes a picture of a desktop rectangle in two steps: a copy at full size into a scratch image,
 * then a reduction into the caller's image. ReducedSize alone decides the target's size.
 */
#include "formats/images/desktop_capture.h"

#include "image/image32.h"
#include "platform/screen_capture.h"

namespace tavu {

// Integer division truncates: 101 at mode 2 gives 25, while 3 gives 0, which ReduceBySizeMode
// turns down. Any other mode, such as -1, keeps the size.
int32_t ReducedSize(int32_t size, int32_t sizeMode) {
    return sizeMode == 1 ? size / 2 : sizeMode == 2 ? size / 4 : size;
}

bool CopyDesktopInto(CImage32* image, int32_t x, int32_t y) {
    if (!image->pixels || image->width <= 0 || image->height <= 0) return false;
    return platform::CopyScreenPixels(x, y, image->width, image->height, image->pixels, image->width);
}

bool ReduceBySizeMode(const CImage32& source, CImage32* target, int32_t sizeMode) {
    const int32_t w = ReducedSize(source.width, sizeMode), h = ReducedSize(source.height, sizeMode);
    if (w < 1 || h < 1 || !target->Resize(w, h)) return false;
    if (sizeMode == 1) return target->HalveFrom(source);
    if (sizeMode == 2) return target->QuarterFrom(source);
    return target->Copy(source);
}

bool CaptureDesktopRegion(CImage32* image, int32_t x, int32_t y, int32_t w, int32_t h, int32_t sizeMode) {
    if (w < 1 || h < 1) return false;
    CImage32 screen;
    if (!screen.Resize(w, h)) return false;
    // The copy's result is not looked at, so pixels it does not write stay opaque black.
    screen.Fill(0xFF000000);
    CopyDesktopInto(&screen, x, y);
    return ReduceBySizeMode(screen, image, sizeMode);
}

}  // namespace tavu
