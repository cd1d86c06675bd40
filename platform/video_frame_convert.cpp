/*
 * Checks a captured frame against the size its layout needs, then turns it row by row into opaque
 * 32-bit pixels. ConvertVideoFrame hands Jpeg to the decoder first, because that layout has no
 * fixed number of bytes per pixel. For the others it works out what one row needs and refuses a
 * short stride or buffer. ConvertRow relies on those checks and tests no bounds itself.
 */
#include "platform/video_frame_convert.h"

#include "platform/jpeg_frame_codec.h"

namespace platform {

namespace {

inline uint32_t Clamp8(int v) {
    return v < 0 ? 0u : v > 255 ? 255u : uint32_t(v);
}

// Studio-range YCbCr of standard-definition video to RGB, in integer steps of 1/256.
inline uint32_t YuvToPixel(int y, int u, int v) {
    // The 128 is half a step, so the later shift by 8 rounds to nearest. With u = v = 128, y = 235
    // gives 298 * 219 + 128 = 65390, which shifts to 255, and y = 16 gives 0.
    const int c = 298 * (y - 16) + 128;
    const int d = u - 128, e = v - 128;
    // Each channel is clamped before it is moved into place, or an overshoot would spill into its
    // neighbour: y = 235 with v = 255 gives a red of 458, which becomes 255.
    return 0xFF000000u | (Clamp8((c + 409 * e) >> 8) << 16) | (Clamp8((c - 100 * d - 208 * e) >> 8) << 8) |
           Clamp8((c + 516 * d) >> 8);
}

void ConvertRow(VideoPixelFormat format, const uint8_t* s, int width, uint32_t* out) {
    switch (format) {
        case VideoPixelFormat::Yuyv:
        case VideoPixelFormat::Uyvy: {
            const bool yFirst = format == VideoPixelFormat::Yuyv;
            // Each pass reads four bytes for two pixels that share one u and v. A width of 3 takes
            // two passes and 8 bytes, and the last y1 is dropped because out has no room for it.
            for (int x = 0; x < width; x += 2, s += 4) {
                const int y0 = yFirst ? s[0] : s[1], y1 = yFirst ? s[2] : s[3];
                const int u = yFirst ? s[1] : s[0], v = yFirst ? s[3] : s[2];
                out[x] = YuvToPixel(y0, u, v);
                if (x + 1 < width) out[x + 1] = YuvToPixel(y1, u, v);
            }
            break;
        }
        case VideoPixelFormat::Rgb24:
            for (int x = 0; x < width; ++x, s += 3)
                out[x] = 0xFF000000u | (uint32_t(s[0]) << 16) | (uint32_t(s[1]) << 8) | s[2];
            break;
        case VideoPixelFormat::Bgr24:
            for (int x = 0; x < width; ++x, s += 3)
                out[x] = 0xFF000000u | (uint32_t(s[2]) << 16) | (uint32_t(s[1]) << 8) | s[0];
            break;
        case VideoPixelFormat::Bgrx32:
            for (int x = 0; x < width; ++x, s += 4)
                out[x] = 0xFF000000u | (uint32_t(s[2]) << 16) | (uint32_t(s[1]) << 8) | s[0];
            break;
        case VideoPixelFormat::Grey:
            // The multiplication copies the grey byte into all three channels: 0x80 becomes
            // 0x808080.
            for (int x = 0; x < width; ++x) out[x] = 0xFF000000u | (uint32_t(s[x]) * 0x010101u);
            break;
        case VideoPixelFormat::Jpeg:
            break;
    }
}

}  // namespace

int VideoBytesPerPixel(VideoPixelFormat format) {
    switch (format) {
        case VideoPixelFormat::Yuyv:
        case VideoPixelFormat::Uyvy:
            return 2;
        case VideoPixelFormat::Rgb24:
        case VideoPixelFormat::Bgr24:
            return 3;
        case VideoPixelFormat::Bgrx32:
            return 4;
        case VideoPixelFormat::Grey:
            return 1;
        case VideoPixelFormat::Jpeg:
            return 0;
    }
    return 0;
}

bool ConvertVideoFrame(VideoPixelFormat format, const uint8_t* data, size_t size, int width, int height,
                       int64_t bytesPerLine, uint32_t* pixels) {
    if (data == nullptr || pixels == nullptr || width <= 0 || height <= 0) return false;
    if (format == VideoPixelFormat::Jpeg) return DecodeJpegToPixels(data, size, width, height, pixels);
    // 4:2:2 rows hold whole pixel pairs.
    const int64_t rowBytes = format == VideoPixelFormat::Yuyv || format == VideoPixelFormat::Uyvy
                                 ? (int64_t(width) + 1) / 2 * 4
                                 : int64_t(width) * VideoBytesPerPixel(format);
    if (bytesPerLine < rowBytes) return false;
    // The last row need not bring its padding. A Yuyv frame 3 wide and 2 high with a stride of 10
    // has rows of 8 bytes and needs 10 + 8 = 18 bytes, not 20.
    if (int64_t(size) < bytesPerLine * (height - 1) + rowBytes) return false;
    for (int y = 0; y < height; ++y)
        ConvertRow(format, data + bytesPerLine * y, width, pixels + int64_t(width) * y);
    return true;
}

}  // namespace platform
