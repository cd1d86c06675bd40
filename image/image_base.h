// The size record at the start of every plain image, and the storage rules they share.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tavu {

class CImageBase {
public:
    // Written only by SetSize. An image whose pixel block could not be obtained has all five at 0.
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;      // bytes per row
    int32_t squarePow2 = 0;  // 1 for a square image whose side is a power of two
    int32_t wrapMask = 0;    // width - 1 for a square image, else 0

    // stride = ceil(w * bytesPerPixel); a zero width or height clears all five fields.
    void SetSize(int32_t w, int32_t h, double bytesPerPixel);

    // True when some part of the rectangle lies inside the image; the image is not changed.
    bool RectIntersects(int32_t x, int32_t y, int32_t w, int32_t h) const;

    // Negative coordinates are outside: both are compared as unsigned numbers.
    bool IsInside(int32_t x, int32_t y) const {
        return uint32_t(x) < uint32_t(width) && uint32_t(y) < uint32_t(height);
    }

    // Size of the pixel block in bytes; 64-bit, as large canvases exceed 4 GiB.
    int64_t BlockBytes() const { return int64_t(height) * stride; }
    // Byte offset of row y.
    int64_t RowOffset(int32_t y) const { return int64_t(y) * stride; }

protected:
    // Clamps the size to at least 1 x 1, sets it and allocates the block (not cleared). When the
    // block cannot be obtained, or its row would not fit the 32-bit stride, the size record is
    // cleared to 0 x 0 and the answer is null: never a size without pixels.
    void* AllocateBlock(int32_t w, int32_t h, double bytesPerPixel);
    // The same for the square block of a grid's tile, taken from the tile memory
    // (image/tile_memory.h).
    void* AllocateTileBlock(int32_t side, double bytesPerPixel);
    // Gives back a block either of them allocated.
    void FreeBlock(void* block);

private:
    // The bytes of a block from the tile memory; 0 for one from operator new.
    size_t tileBlockBytes_ = 0;
};

}  // namespace tavu
