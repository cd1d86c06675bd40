// Plain image of 32 bits per pixel, 0xAARRGGBB (bytes B, G, R, A in memory), colours not
// premultiplied. Free and Resize are virtual so that a window-backed image can supply its own
// storage.
#pragma once

#include <cstdint>
#include <string>

#include "image/image_base.h"
#include "image/progress.h"

namespace platform {
class TDeviceContext;
}

namespace tavu {

struct TFillInfo32;
struct TBltInfo32;
struct TDabParam;
struct TBpp32;
template <class TImage, int TileSize, class TPixel, class TPixel2>
class CImageTile;

class CImage32 : public CImageBase {
public:
    uint32_t* pixels = nullptr;

    CImage32();
    CImage32(int32_t w, int32_t h);
    CImage32(const CImage32& source);
    virtual ~CImage32();

    // Releases the block; width and height stay. No pixel may be touched until a Resize succeeds.
    virtual void Free();
    // The same size keeps the pixels. Otherwise the block is replaced by one of at least 1 x 1
    // whose pixels are undefined; false (and an empty 0 x 0 image) when it cannot be obtained.
    virtual bool Resize(int32_t w, int32_t h);
    // The same, the new block taken before the old one goes back: when it cannot be had, the image
    // keeps its size and pixels. For a plain image only (not a window-backed one, not a tile).
    bool ResizeKeeping(int32_t w, int32_t h);
    // Resize to a square tile of a grid, its block from the tile memory (image/tile_memory.h).
    bool ResizeAsTile(int32_t side);
    // Resize to the source's size and copy its pixels; false when either has no pixels.
    bool Copy(const CImage32& source);
    bool operator=(const CImage32& source) { return Copy(source); }
    // Takes w x h pixels from (0, 0) of a device context (a window's picture, a memory DC) through a
    // temporary window image; every pixel comes out opaque, as screens carry no alpha. False only
    // when the image cannot be given that size (image_view.cpp).
    bool CopyFromDC(platform::TDeviceContext* source, int32_t w, int32_t h);

    uint32_t* GetPixelPtr(int32_t x, int32_t y) { return IsInside(x, y) ? At(x, y) : nullptr; }
    const uint32_t* GetPixelPtr(int32_t x, int32_t y) const { return IsInside(x, y) ? At(x, y) : nullptr; }
    void SetPixel(int32_t x, int32_t y, uint32_t colour) {
        if (IsInside(x, y)) *At(x, y) = colour;
    }
    void SetPixelFast(int32_t x, int32_t y, uint32_t colour) { *At(x, y) = colour; }
    uint32_t GetPixel(int32_t x, int32_t y) const { return IsInside(x, y) ? *At(x, y) : 0; }
    // x and y reduced into the image, for tiling patterns and textures.
    uint32_t GetPixelWrap(int32_t x, int32_t y) const;
    // Luminance 0 to 255 of the pixel; 0 outside.
    uint32_t GetLuminance(int32_t x, int32_t y) const;

    // Alpha-weighted mean of the 2 x 2 block at (x, y); 0 when the block does not lie wholly inside.
    uint32_t GetAverage2x2(int32_t x, int32_t y) const;
    uint32_t GetAverage2x2Fast(int32_t x, int32_t y) const;

    void Fill(uint32_t colour);
    // FillSpan32 with the record over each row of the clipped rectangle; false when it misses.
    bool FillRectOp(const TFillInfo32& info, int32_t x, int32_t y, int32_t w, int32_t h);
    // Stores the colour.
    bool FillRect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour);
    // Blends the colour at the opacity, keeping the destination alpha.
    bool BlendRect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour, uint8_t opacity);
    bool BlendFill(uint32_t colour, uint8_t opacity) {
        return BlendRect(0, 0, width, height, colour, opacity);
    }
    // Spans x0..x1 of row y (or y0..y1 of column x), inclusive, either order, clamped to the
    // image: opaque pixels get BlendPixelNormal, others BlendPixelOver. False when nothing lies inside.
    bool BlendHLine(int32_t x0, int32_t x1, int32_t y, uint32_t colour, uint8_t opacity);
    bool BlendVLine(int32_t x, int32_t y0, int32_t y1, uint32_t colour, uint8_t opacity);
    // Anti-aliased spans between fractional positions; the end pixels get their covered fraction.
    bool FillHLineAA(double x0, double x1, int32_t y, uint32_t colour, uint8_t opacity);
    bool FillVLineAA(int32_t x, double y0, double y1, uint32_t colour, uint8_t opacity);

    // Two-colour checkerboard of squares period / 2 wide (period a power of two), anchored to
    // image coordinates shifted by the offsets, so adjacent fills continue one pattern.
    bool FillCheckerRect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colourA, uint32_t colourB,
                         int32_t period, int32_t offsetX, int32_t offsetY);
    bool FillChecker(uint32_t colourA, uint32_t colourB, int32_t period) {
        return FillCheckerRect(0, 0, width, height, colourA, colourB, period, 0, 0);
    }
    bool FillCheckerOffset(uint32_t colourA, uint32_t colourB, int32_t period, int32_t offsetX,
                           int32_t offsetY) {
        return FillCheckerRect(0, 0, width, height, colourA, colourB, period, offsetX, offsetY);
    }

    // On each pixel of the clipped rectangle: kind 0 AND colour, 1 OR, 2 XOR, 3 NOT, 4 the pixel
    // composited over the colour, 5 the colour's RGB with an alpha from the pixel's darkness;
    // another kind changes nothing. False when the rectangle misses the image.
    bool PixelOpRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t kind, uint32_t colour);
    bool PixelOp(int32_t kind, uint32_t colour) { return PixelOpRect(0, 0, width, height, kind, colour); }

    bool IsFilledWith(uint32_t colour) const;
    // Pixel (0, 0) goes to *colour; true when every pixel equals it.
    bool IsUniform(uint32_t* colour) const;
    // True when every pixel's alpha is 0.
    bool IsTransparent() const;

    // Encodes the whole image as one JPEG (JFIF) file image into a new block from the C heap (release
    // it with free); alpha is dropped (image/jpeg_encode.cpp).
    [[nodiscard]] bool SaveJpegToMemory(uint8_t quality, uint8_t** block, int32_t* size) const;

    // TGA files (formats/images/tga_image.cpp). LoadTga reads every image type into this image, top
    // row first whatever the file's origin, and leaves the image unchanged when it fails; SaveTga
    // writes a run-length coded 32-bit file with alpha. Paths are Shift-JIS.
    bool LoadTga(const std::string& path);
    bool SaveTga(const std::string& path) const;

    // Blits (image_blit.cpp). Both rectangles are clipped first; false when nothing is left.
    // Each destination row goes to BltSpan32 with the record.
    bool BltRect(const TBltInfo32& info, int32_t dx, int32_t dy, const CImage32& source, int32_t sx,
                 int32_t sy, int32_t w, int32_t h);
    bool BltImage(const TBltInfo32& info, int32_t dx, int32_t dy, const CImage32& source);
    bool CopyRectFrom(int32_t dx, int32_t dy, const CImage32& source, int32_t sx, int32_t sy, int32_t w,
                      int32_t h);
    bool CopyFrom(int32_t dx, int32_t dy, const CImage32& source);

    // Scaled blits (image_stretch.cpp): the source rectangle scaled onto the destination
    // rectangle, stepping through the source in 16.16 fixed point.
    bool StretchBltRect(const TBltInfo32& info, int32_t dx, int32_t dy, int32_t dw, int32_t dh,
                        const CImage32& source, int32_t sx, int32_t sy, int32_t sw, int32_t sh);
    bool StretchBltImage(const TBltInfo32& info, int32_t dx, int32_t dy, int32_t dw, int32_t dh,
                         const CImage32& source);
    bool StretchCopyTo(int32_t dx, int32_t dy, int32_t dw, int32_t dh, const CImage32& source);
    bool StretchCopy(const CImage32& source);

    // One-pixel lines (image_line.cpp), plotted with PlotPixelOnTransparent32 so that they draw
    // correctly onto transparent layers. DrawLine answers false when the line misses the image.
    bool DrawLine(double x0, double y0, double x1, double y1, uint32_t colour, uint8_t opacity);
    // The sides stop one pixel short of the corners, so no corner is blended twice; a width or
    // height below 2 is drawn as 2. Always true.
    bool DrawRectOutline(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour, uint8_t opacity);

    // One round dab (round_dab_draw.cpp, image/round_dab.h) plotted onto possibly transparent
    // pixels, or with the colour only when the record's `composite` is clear. False when r is not
    // in (0, 500] or the dab's box misses the image; true otherwise, also when no pixel changed.
    // The record's textures, maxMode and alphaOver play no part here.
    bool DrawRoundDab(double x, double y, double r, const TDabParam* param);

    // Resampling (image_resample.cpp): fills the rectangle (clipped to this image) with the source
    // scaled to this image's size. Quality 0 nearest, 1 area average, 3 a 3 x 2 supersample;
    // enlarging twofold or more in either direction always samples nearest. Reports progress per
    // row and does not stop when it answers false. False for any other quality, with nothing
    // written.
    bool ResampleRectFrom(const CImage32& source, int32_t x, int32_t y, int32_t w, int32_t h, uint8_t quality,
                          TProgressCallback progress);
    bool ResampleFrom(const CImage32& source, uint8_t quality, TProgressCallback progress);
    // Redraws the part of this image that shows the source rectangle (x, y, w, h): the rectangle
    // is mapped by the size ratios and the whole source is resampled into it only.
    bool ResampleFromRect(const CImage32& source, int32_t x, int32_t y, int32_t w, int32_t h, uint8_t quality,
                          TProgressCallback progress);
    // The same from a 32-bit tile grid, and the rectangle form of the tile resampler with this
    // image as destination (tile_resample.cpp; see CImageTile::ResampleRectFrom).
    void ResampleFromRect(const CImageTile<CImage32, 128, TBpp32, TBpp32>& source, int32_t x, int32_t y, int32_t w,
                          int32_t h, uint8_t quality, TProgressCallback progress);
    void ResampleRectFromTiles(const CImageTile<CImage32, 128, TBpp32, TBpp32>& source, int32_t x, int32_t y,
                               int32_t w, int32_t h, uint8_t quality, TProgressCallback progress);
    // Plain 2 x 2 (and 4 x 4) means of the source into this image, which the caller has sized to
    // half (a quarter) of it; odd edges are dropped, the results are opaque. False only when
    // either image has no pixel block.
    bool HalveFrom(const CImage32& source);
    bool QuarterFrom(const CImage32& source);

    // Quarter and half turns in place (image_rotate.cpp); quarter turns exchange width and
    // height. Progress per row, not stopping. False, with the image unchanged, when the working
    // copy cannot be made.
    bool Rotate90CW(TProgressCallback progress);
    bool RotateLeft(TProgressCallback progress);
    bool Rotate180(TProgressCallback progress);

    // Affine resampling (image_transform.cpp): each pixel of the rectangle (normalised and
    // clipped to this image) is traced back into the source: its offset from this image's centre
    // is multiplied by the factors (when given) and by 1 / scale, turned by the angle, and added
    // to the centre plus half a pixel. Nearest sampling leaves pixels whose source lies outside
    // unchanged; bilinear sampling fades them out. Nothing happens at scale 0. Rows may be worked
    // on by several threads (image/parallel_for.h); without a turn, bilinear rows take the vector
    // spans of image/bilinear_span.h. The pixels are the same either way.
    void TransformRectFrom(const CImage32& source, double angle, double scale, uint8_t bilinear,
                           const double* factors, int32_t x, int32_t y, int32_t w, int32_t h, double centreX,
                           double centreY);
    void TransformFrom(const CImage32& source, double angle, double scale, uint8_t bilinear,
                       const double* factors, double centreX, double centreY);
    // Alpha-weighted bilinear sample of the source at the 16.16 position; neighbours outside the
    // source count as transparent.
    static void SampleBilinear(const CImage32& source, int64_t x16, int64_t y16, uint32_t* dest);

    // Rotated drawing (draw_rotated.cpp): the source turned by the angle about (cx, cy), scaled,
    // and mirrored by negative axis factors (null for 1, 1), fills the rectangle (normalised and
    // clipped), the centre of this image showing (cx, cy). No blending: a sample replaces the
    // pixel (bilinear samples across differing neighbours only its colour), and pixels whose
    // source lies outside keep their value. Nothing is drawn at scale 0.
    void DrawRotatedRect(const CImage32& source, double angle, double scale, uint8_t bilinear,
                         const double* factors, int32_t x, int32_t y, int32_t w, int32_t h, int32_t cx,
                         int32_t cy);
    void DrawRotated(const CImage32& source, double angle, double scale, uint8_t bilinear,
                     const double* factors, int32_t cx, int32_t cy);

protected:
    struct TNoStorage {};
    // For derived classes that supply their own storage: allocates nothing, size 0 x 0.
    explicit CImage32(TNoStorage) {}

    uint32_t* At(int32_t x, int32_t y) const { return pixels + int64_t(y) * width + x; }
};

}  // namespace tavu
