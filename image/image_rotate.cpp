#include <type_traits>

#include "image/image1.h"
#include "image/image32.h"
#include "image/image8.h"

namespace tavu {

namespace {

enum class ETurn { kRight, kLeft, kHalf };

// Pixel access of the three depths for the turn loop: whole words and bytes by index, bits through
// the bit accessors.
inline uint32_t Read(const CImage32& im, int32_t x, int32_t y) {
    return im.pixels[int64_t(y) * im.width + x];
}
inline void Write(CImage32& im, int32_t x, int32_t y, uint32_t v) {
    im.pixels[int64_t(y) * im.width + x] = v;
}
inline uint8_t Read(const CImage8& im, int32_t x, int32_t y) {
    return im.pixels[im.RowOffset(y) + x];
}
inline void Write(CImage8& im, int32_t x, int32_t y, uint8_t v) {
    im.pixels[im.RowOffset(y) + x] = v;
}
inline uint8_t Read(const CImage1& im, int32_t x, int32_t y) {
    return im.GetPixel(x, y);
}
inline void Write(CImage1& im, int32_t x, int32_t y, uint8_t v) {
    im.SetPixelFast(x, y, v);
}

// Keeps a copy of the former content, resizes, and sets every new pixel in row order, reporting
// after each row. When the copy or the new block cannot be had the image keeps (or gets back) its
// former content and the answer is false.
template <class TImage>
bool TurnInPlace(TImage& image, ETurn turn, TProgressCallback progress) {
    if (!image.pixels) return false;
    TImage former;
    if (!former.Copy(image)) return false;
    const int32_t w = former.width, h = former.height;
    const int32_t nw = turn == ETurn::kHalf ? w : h;
    const int32_t nh = turn == ETurn::kHalf ? h : w;
    if (!image.Resize(nw, nh)) {
        image.Copy(former);
        return false;
    }
    if constexpr (std::is_same_v<TImage, CImage1>) image.Fill(0);  // defined padding bits
    for (int32_t y = 0; y < nh; ++y) {
        for (int32_t x = 0; x < nw; ++x) {
            switch (turn) {
                case ETurn::kRight:
                    Write(image, x, y, Read(former, y, h - 1 - x));
                    break;
                case ETurn::kLeft:
                    Write(image, x, y, Read(former, w - 1 - y, x));
                    break;
                case ETurn::kHalf:
                    Write(image, x, y, Read(former, w - 1 - x, h - 1 - y));
                    break;
            }
        }
        ReportProgressRatio(progress, y, nh);
    }
    return true;
}

}  // namespace

bool CImage32::Rotate90CW(TProgressCallback progress) {
    return TurnInPlace(*this, ETurn::kRight, progress);
}
bool CImage32::RotateLeft(TProgressCallback progress) {
    return TurnInPlace(*this, ETurn::kLeft, progress);
}
bool CImage32::Rotate180(TProgressCallback progress) {
    return TurnInPlace(*this, ETurn::kHalf, progress);
}

bool CImage8::RotateRight(TProgressCallback progress) {
    return TurnInPlace(*this, ETurn::kRight, progress);
}
bool CImage8::RotateLeft(TProgressCallback progress) {
    return TurnInPlace(*this, ETurn::kLeft, progress);
}
bool CImage8::Rotate180(TProgressCallback progress) {
    return TurnInPlace(*this, ETurn::kHalf, progress);
}

bool CImage1::RotateRight(TProgressCallback progress) {
    return TurnInPlace(*this, ETurn::kRight, progress);
}

}  // namespace tavu
