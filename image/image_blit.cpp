/*
 * Copies rectangles between plain images of equal depth, and from 1-bit into 8-bit. Every public
 * call ends in BltRows, which clips the rectangle against both images and passes each remaining
 * row to a span kernel chosen by the caller's lambda. The info record goes through to the kernel
 * unread, so the result reports whether anything was left after clipping, not whether a pixel
 * changed.
 */
#include "image/image_blit.h"

#include "image/blit_clip.h"
#include "image/image32.h"
#include "image/row_kernel1.h"
#include "image/row_kernel32.h"
#include "image/row_kernel8.h"

namespace tavu {

namespace {

// Clips once, then hands the kernel one row pointer pair per destination row.
template <class TDst, class TSrc, class TRowOp>
bool BltRows(TDst& dest, int32_t dx, int32_t dy, const TSrc& source, int32_t sx, int32_t sy, int32_t w,
             int32_t h, TRowOp rowOp) {
    // Tested apart from the clipping, because an image keeps its width and height after Free and
    // would still clip to a non-empty rectangle.
    if (!dest.pixels || !source.pixels) return false;
    TBltRect r{sx, sy, w, h, dx, dy};
    // Clipping one side shifts the other: a 20 pixel wide source placed at x -10 on an 8 pixel
    // wide destination becomes source x 10, destination x 0, width 8.
    if (!ClipBltRect(source.width, source.height, dest.width, dest.height, &r)) return false;
    for (int32_t i = 0; i < r.height; ++i) {
        // RowOffset counts bytes but pointer arithmetic counts elements. A 32-bit image 5 pixels
        // wide has a stride of 20, so row 2 lies 40 bytes or 10 elements in; for byte-based pixels
        // the divisor is 1.
        const auto* srcRow = source.pixels + source.RowOffset(r.srcY + i) / int64_t(sizeof(*source.pixels));
        auto* dstRow = dest.pixels + dest.RowOffset(r.dstY + i) / int64_t(sizeof(*dest.pixels));
        // The x positions travel beside the row pointers instead of being added to them, since a
        // 1-bit pixel has no address of its own.
        rowOp(srcRow, r.srcX, dstRow, r.dstX, r.width);
    }
    return true;
}

}  // namespace

bool CImage32::BltRect(const TBltInfo32& info, int32_t dx, int32_t dy, const CImage32& source, int32_t sx,
                       int32_t sy, int32_t w, int32_t h) {
    // The lambda holds info by reference, which is enough because BltRows makes all its calls
    // before it returns.
    return BltRows(*this, dx, dy, source, sx, sy, w, h,
                   [&info](const uint32_t* s, int sxx, uint32_t* d, int dxx, int n) {
                       BltSpan32(info, s, sxx, d, dxx, n);
                   });
}

bool CImage32::BltImage(const TBltInfo32& info, int32_t dx, int32_t dy, const CImage32& source) {
    return BltRect(info, dx, dy, source, 0, 0, source.width, source.height);
}

bool CImage32::CopyRectFrom(int32_t dx, int32_t dy, const CImage32& source, int32_t sx, int32_t sy, int32_t w,
                            int32_t h) {
    // A default-constructed record stands for a plain copy.
    return BltRect(TBltInfo32(), dx, dy, source, sx, sy, w, h);
}

bool CImage32::CopyFrom(int32_t dx, int32_t dy, const CImage32& source) {
    return CopyRectFrom(dx, dy, source, 0, 0, source.width, source.height);
}

bool CImage8::BltRect(const TBltInfo8& info, int32_t dx, int32_t dy, const CImage8& source, int32_t sx,
                      int32_t sy, int32_t w, int32_t h) {
    return BltRows(*this, dx, dy, source, sx, sy, w, h,
                   [&info](const uint8_t* s, int sxx, uint8_t* d, int dxx, int n) {
                       BltSpan8(info, s, sxx, d, dxx, n);
                   });
}

bool CImage8::BltImage(const TBltInfo8& info, int32_t dx, int32_t dy, const CImage8& source) {
    return BltRect(info, dx, dy, source, 0, 0, source.width, source.height);
}

bool CImage8::CopyFrom(int32_t dx, int32_t dy, const CImage8& source) {
    return BltImage(TBltInfo8(), dx, dy, source);
}

bool CImage1::BltRect(const TBltInfo8& info, int32_t dx, int32_t dy, const CImage1& source, int32_t sx,
                      int32_t sy, int32_t w, int32_t h) {
    // Both pointers address the first byte of a row, while sxx and dxx count bits from there.
    return BltRows(*this, dx, dy, source, sx, sy, w, h,
                   [&info](const uint8_t* s, int sxx, uint8_t* d, int dxx, int n) {
                       BltSpan1(info, s, sxx, d, dxx, n);
                   });
}

bool CImage1::BltImage(const TBltInfo8& info, int32_t dx, int32_t dy, const CImage1& source) {
    return BltRect(info, dx, dy, source, 0, 0, source.width, source.height);
}

bool CImage1::CopyFrom(int32_t dx, int32_t dy, const CImage1& source) {
    return BltImage(TBltInfo8(), dx, dy, source);
}

bool BltRect1ToImage8(const TBltInfo8& info, CImage8* dest, int32_t dx, int32_t dy, const CImage1& source,
                      int32_t sx, int32_t sy, int32_t w, int32_t h) {
    // The destination is dereferenced at once, so dest must point to an image; one without pixels
    // is answered with false.
    return BltRows(*dest, dx, dy, source, sx, sy, w, h,
                   [&info](const uint8_t* s, int sxx, uint8_t* d, int dxx, int n) {
                       BltSpan1To8(info, s, sxx, d, dxx, n);
                   });
}

bool BltImage1ToImage8(const TBltInfo8& info, CImage8* dest, int32_t dx, int32_t dy, const CImage1& source) {
    return BltRect1ToImage8(info, dest, dx, dy, source, 0, 0, source.width, source.height);
}

}  // namespace tavu
