// Plain image of 8 bits per pixel: grey layers, selection masks, coverage buffers, brush tips.
#pragma once

#include <cstdint>

#include "image/image_base.h"
#include "image/progress.h"

namespace tavu {

struct TBltInfo8;
struct TBpp8;
struct TBpp1;
template <class TImage, int TileSize, class TPixel, class TPixel2>
class CImageTile;
class CImage1;

class CImage8 : public CImageBase {
public:
    uint8_t* pixels = nullptr;

    CImage8();
    CImage8(int32_t w, int32_t h);
    CImage8(const CImage8& source);
    ~CImage8();

    // Releases the block; width and height stay. No pixel may be touched until a Resize succeeds.
    void Free();
    // The same size keeps the pixels. Otherwise the block is replaced by one of at least 1 x 1
    // whose pixels are undefined; false (and an empty 0 x 0 image) when it cannot be obtained.
    bool Resize(int32_t w, int32_t h);
    // Resize to a square tile of a grid, its block from the tile memory (image/tile_memory.h).
    bool ResizeAsTile(int32_t side);
    // Resize to the source's size and copy its pixels; false when either has no pixels.
    bool Copy(const CImage8& source);
    bool operator=(const CImage8& source) { return Copy(source); }

    uint8_t* GetPixelPtr(int32_t x, int32_t y) { return IsInside(x, y) ? At(x, y) : nullptr; }
    const uint8_t* GetPixelPtr(int32_t x, int32_t y) const { return IsInside(x, y) ? At(x, y) : nullptr; }
    void SetPixel(int32_t x, int32_t y, uint8_t value) {
        if (IsInside(x, y)) *At(x, y) = value;
    }
    // Every pixel becomes the largest value of the (2r + 1) x (2r + 1) square around it, pixels
    // beyond the image counting as 0: a grey-level dilation that widens shapes by r. A radius of 0
    // or less leaves the image as it is. Progress 0 to 50 % over the rows, 50 to 100 % over the
    // columns.
    void MaxFilter(int32_t r, TProgressCallback progress);
    void SetPixelFast(int32_t x, int32_t y, uint8_t value) { *At(x, y) = value; }
    uint8_t GetPixel(int32_t x, int32_t y) const { return IsInside(x, y) ? *At(x, y) : 0; }
    // x and y reduced into the image, for tiling patterns and textures.
    uint8_t GetPixelWrap(int32_t x, int32_t y) const;

    // (opacity * value + (255 - opacity) * old) / 255; opacity 255 stores the value.
    void BlendPixel(int32_t x, int32_t y, uint8_t value, uint8_t opacity);

    // Mean of the 2 x 2 block at (x, y); 0 when the block does not lie wholly inside.
    uint8_t GetAverage2x2(int32_t x, int32_t y) const;
    uint8_t GetAverage2x2Fast(int32_t x, int32_t y) const;

    bool Fill(uint8_t value);
    // The span x0..x1 (inclusive, either order, clamped to the row) of row y, blended by value
    // at the opacity; false when nothing of it lies inside.
    bool BlendHLine(int32_t x0, int32_t x1, int32_t y, uint8_t value, uint8_t opacity);
    // Anti-aliased span between two fractional positions of row y: the end pixels get their
    // covered fraction.
    bool FillHLineAA(double x0, double x1, int32_t y, uint8_t value, uint8_t opacity);

    // On each pixel of the clipped rectangle: kind 0 AND value, 1 OR, 2 XOR, 3 NOT; another kind
    // changes nothing. False when the rectangle misses the image.
    bool LogicOpRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t kind, uint8_t value);
    bool LogicOp(int32_t kind, uint8_t value) { return LogicOpRect(0, 0, width, height, kind, value); }

    bool IsFilledWith(uint8_t value) const;
    // Pixel (0, 0) goes to *value; true when every pixel equals it.
    bool IsUniform(uint8_t* value) const;
    bool IsUniform() const;
    bool IsEmpty() const { return IsFilledWith(0); }

    // Blits (image_blit.cpp): both rectangles are clipped first, false when nothing is left; each
    // destination row goes to BltSpan8 with the record.
    bool BltRect(const TBltInfo8& info, int32_t dx, int32_t dy, const CImage8& source, int32_t sx, int32_t sy,
                 int32_t w, int32_t h);
    bool BltImage(const TBltInfo8& info, int32_t dx, int32_t dy, const CImage8& source);
    bool CopyFrom(int32_t dx, int32_t dy, const CImage8& source);

    // Quarter and half turns in place (image_rotate.cpp); see CImage32::Rotate90CW.
    bool RotateRight(TProgressCallback progress);
    bool RotateLeft(TProgressCallback progress);
    bool Rotate180(TProgressCallback progress);

    // The tile resampler with this image as destination (tile_resample.cpp; see
    // CImageTile::ResampleRectFrom). A 1-bit source gives coverage levels: a set pixel counts as
    // 255, so quality 1 gives the covered share of set pixels.
    void ResampleFromRect(const CImageTile<CImage8, 128, TBpp8, TBpp8>& source, int32_t x, int32_t y, int32_t w,
                          int32_t h, uint8_t quality, TProgressCallback progress);
    void ResampleFromRect(const CImageTile<CImage1, 128, TBpp1, TBpp8>& source, int32_t x, int32_t y, int32_t w,
                          int32_t h, uint8_t quality, TProgressCallback progress);
    void ResampleRectFromTiles1(const CImageTile<CImage1, 128, TBpp1, TBpp8>& source, int32_t x, int32_t y,
                                int32_t w, int32_t h, uint8_t quality, TProgressCallback progress);

private:
    uint8_t* At(int32_t x, int32_t y) const { return pixels + RowOffset(y) + x; }
};

}  // namespace tavu
