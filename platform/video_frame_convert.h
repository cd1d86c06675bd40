// Turns one frame of a capture device, in one of the layouts cameras deliver, into 0xAARRGGBB
// pixels, top row first, alpha 0xFF.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

enum class VideoPixelFormat {
    Yuyv,    // 4:2:2, bytes Y0 U Y1 V
    Uyvy,    // 4:2:2, bytes U Y0 V Y1
    Rgb24,   // bytes R, G, B
    Bgr24,   // bytes B, G, R
    Bgrx32,  // bytes B, G, R, X
    Grey,    // one byte
    Jpeg,    // one JPEG picture (Motion JPEG)
};

// Bytes per pixel of the packed layouts; 0 for JPEG.
int VideoBytesPerPixel(VideoPixelFormat format);

// Converts a frame of width x height whose rows are bytesPerLine apart (ignored for JPEG).
// False, with the pixels left as they were, when the frame is shorter than its rows need or the
// JPEG picture is damaged or of another size.
bool ConvertVideoFrame(VideoPixelFormat format, const uint8_t* data, size_t size, int width, int height,
                       int64_t bytesPerLine, uint32_t* pixels);

}  // namespace platform
