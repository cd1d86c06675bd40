/*
 * Keeps an image's size record in step with its pixel block. Both allocators obtain the block
 * first and set the record from the outcome, and they note the block's origin in tileBlockBytes_.
 * FreeBlock reads that note to return the block where it came from, and leaves the size fields as
 * they are.
 */
#include "image/image_base.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "image/blit_clip.h"
#include "image/safe_math.h"
#include "image/tile_memory.h"

namespace tavu {

void CImageBase::SetSize(int32_t w, int32_t h, double bytesPerPixel) {
    if (w <= 0 || h <= 0) {
        width = height = stride = squarePow2 = wrapMask = 0;
        return;
    }
    width = w;
    height = h;
    stride = int32_t(std::ceil(w * bytesPerPixel));
    squarePow2 = (w == h && IsPowerOfTwo(w)) ? 1 : 0;
    // A 13 x 13 image gets mask 12 although squarePow2 is 0; ANDing a coordinate with the mask
    // wraps it correctly only when squarePow2 is 1.
    wrapMask = w == h ? w - 1 : 0;
}

bool CImageBase::RectIntersects(int32_t x, int32_t y, int32_t w, int32_t h) const {
    NRECT r(x, y, w, h);
    return ClipRectToSize(width, height, &r);
}

void* CImageBase::AllocateBlock(int32_t w, int32_t h, double bytesPerPixel) {
    if (w < 1) w = 1;
    if (h < 1) h = 1;
    const double rowBytes = std::ceil(w * bytesPerPixel);
    void* block = nullptr;
    // Compared while still a double, because converting a value beyond the integer range is
    // undefined.
    if (rowBytes <= INT32_MAX) {
        const int64_t bytes = int64_t(h) * int64_t(rowBytes);
        // Through operator new, as every other block of the program: one allocator to limit and to
        // count (the test programs watch memory running out through it).
        block = ::operator new(size_t(bytes), std::nothrow);
    }
    SetSize(block ? w : 0, block ? h : 0, bytesPerPixel);
    tileBlockBytes_ = 0;
    return block;
}

void* CImageBase::AllocateTileBlock(int32_t side, double bytesPerPixel) {
    side = std::max(side, 1);
    const size_t bytes = size_t(side) * size_t(std::ceil(side * bytesPerPixel));
    void* block = TakeTileBlock(bytes);
    SetSize(block ? side : 0, block ? side : 0, bytesPerPixel);
    tileBlockBytes_ = block ? bytes : 0;
    return block;
}

void CImageBase::FreeBlock(void* block) {
    // The stored byte count both selects the allocator and tells the tile memory the block's size.
    if (tileBlockBytes_) GiveTileBlock(block, tileBlockBytes_);
    else ::operator delete(block);
    tileBlockBytes_ = 0;
}

}  // namespace tavu
