// Fuzz target of the capture-frame converter: a camera hands over a frame that may be shorter than
// its format says or, in Motion JPEG, damaged. The first four bytes of the input choose the layout,
// the width and height (1 to 64) and the padding after each row (0 to 15 bytes); the rest is the
// frame, copied into a block of exactly its size. The pixels go into a block of exactly width x
// height words, so the sanitizers see any read or write outside either; a frame that converts
// leaves every pixel opaque.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/video_frame_convert.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4 || size > (1u << 20)) return 0;
    const auto format = platform::VideoPixelFormat(data[0] % 7);
    const int width = 1 + data[1] % 64, height = 1 + data[2] % 64;
    const int bytesPerPixel = platform::VideoBytesPerPixel(format);
    const int64_t rowBytes = bytesPerPixel == 2 ? (int64_t(width) + 1) / 2 * 4 : int64_t(width) * bytesPerPixel;
    const int64_t bytesPerLine = rowBytes + data[3] % 16;

    const size_t frameSize = size - 4;
    std::unique_ptr<uint8_t[]> frame(new uint8_t[frameSize ? frameSize : 1]);
    if (frameSize) std::memcpy(frame.get(), data + 4, frameSize);
    const size_t count = size_t(width) * height;
    std::unique_ptr<uint32_t[]> pixels(new uint32_t[count]());

    if (platform::ConvertVideoFrame(format, frame.get(), frameSize, width, height, bytesPerLine, pixels.get())) {
        for (size_t i = 0; i < count; ++i)
            if ((pixels[i] >> 24) != 0xFF) std::abort();
    }
    return 0;
}
