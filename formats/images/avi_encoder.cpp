/*
 * Converts 32-bit pictures to 24-bit bottom-up frames and writes them to an AVI stream at
 * positions worked out from a millisecond clock. Open builds the chain of file, stream, compressed
 * stream and format, in that order, and takes it down again if a step fails. WriteFrame fills one
 * reused buffer and remembers a failed write, which Close later reports once it has released
 * everything.
 */
#include "formats/images/avi_encoder.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "image/image32.h"
#include "image/time_ms.h"
#include "platform/fs_file.h"
#include "support/file_services.h"

namespace tavu {

using namespace platform;

CAVIEncoder::CAVIEncoder() = default;

CAVIEncoder::~CAVIEncoder() {
    // The result is lost here, so a caller that needs to know whether the file is whole calls
    // Close itself.
    Close();
}

void CAVIEncoder::SetClock(std::function<uint32_t()> clock) {
    clock_ = std::move(clock);
}

uint32_t CAVIEncoder::Now() const {
    return clock_ ? clock_() : GetTimeMs();
}

bool CAVIEncoder::Open(TForm*, const std::string& fileName, int32_t width, int32_t height, int32_t framesPerSecond,
                       int32_t length, int32_t* result) {
    Close();
    *result = kAviEncoderOk;
    width_ = width;
    height_ = height;
    lastFrameTime_ = 0;
    firstFrame_ = true;
    position_ = 0;
    failed_ = false;
    // FrameInterval divides 1000 by this, so a rate of zero or below becomes 1.
    framesPerSecond_ = framesPerSecond > 0 ? framesPerSecond : 1;
    if (width <= 0 || height <= 0) {
        *result = kAviEncoderFormatFailed;
        return false;
    }
    AVIFileInit();
    // Rows are padded to a multiple of 4 bytes: 250 pixels take 750 bytes and are stored 752
    // apart.
    stride_ = int32_t(DibRowStride(width, 24));

    header_ = AviStreamInfo();
    header_.fccType = kStreamTypeVideo;
    header_.fccHandler = kHandlerDib;
    header_.scale = 1;
    header_.rate = uint32_t(framesPerSecond_);
    // A negative length would turn into a huge unsigned count.
    header_.length = uint32_t(std::max(length, 0));
    header_.quality = 0xFFFFFFFFu;
    header_.frame = {0, 0, width, height};
    std::strncpy(header_.name, "Video", sizeof header_.name - 1);

    format_ = DibInfoHeader();
    format_.size = kDibInfoHeaderSize;
    format_.width = width;
    format_.height = height;  // positive: rows bottom-up
    format_.planes = 1;
    format_.bitCount = 24;
    format_.compression = kDibRgb;
    format_.sizeImage = uint32_t(int64_t(stride_) * height);

    // The old file goes before the compression is chosen, so cancelling that choice loses it too.
    if (PathExists(fileName)) RemoveFile(fileName);
    // Whatever fails from here leaves neither handles nor a half-made file behind.
    auto fail = [this, &fileName, result](int32_t code) {
        *result = code;
        Close();
        RemoveFile(fileName);
        return false;
    };
    if (AVIFileOpen(&file_, fileName) != kAviOk) {
        *result = kAviEncoderFileFailed;
        // Close calls AVIFileExit only when file_ is set, so after a failed open the matching exit
        // is made here.
        AVIFileExit();
        return false;
    }
    if (AVIFileCreateStream(file_, &stream_, header_) != kAviOk) return fail(kAviEncoderStreamFailed);
    if (!AVISaveOptions(options_)) return fail(kAviEncoderCancelled);
    switch (AVIMakeCompressedStream(&compressed_, stream_, options_)) {
        case kAviUnsupported:
            return fail(kAviEncoderUnsupported);
        case kAviMemory:
            return fail(kAviEncoderMemory);
        case kAviNoCompressor:
            return fail(kAviEncoderNoCompressor);
        // Other error codes pass through; a missing compressed stream is caught just below.
        default:
            break;
    }
    if (compressed_ == nullptr || AVIStreamSetFormat(compressed_, 0, format_) != kAviOk)
        return fail(kAviEncoderFormatFailed);
    // Zeroed once: the bytes after each row's last pixel stay zero for every frame.
    try {
        frame_.assign(size_t(format_.sizeImage), 0);
    } catch (const std::bad_alloc&) {
        return fail(kAviEncoderMemory);
    }
    return true;
}

bool CAVIEncoder::IsFrameDue() const {
    // Unsigned subtraction survives the clock's wrap: from 0xFFFFFFF0 to 130 ms later still gives
    // 130.
    return Now() - lastFrameTime_ >= uint32_t(FrameInterval());
}

bool CAVIEncoder::WriteFrame(const CImage32& image, bool force) {
    if (image.width != width_ || image.height != height_ || !image.pixels || !file_ || !stream_ || !compressed_)
        return false;
    if (!force && !IsFrameDue()) return false;
    // Rows bottom-up, each pixel as its blue, green and red bytes.
    for (int32_t i = 0; i < height_; ++i) {
        // The first stored row is the picture's last one.
        const uint32_t* src = image.pixels + int64_t(height_ - 1 - i) * image.width;
        uint8_t* dst = frame_.data() + int64_t(i) * stride_;
        for (int32_t x = 0; x < width_; ++x, dst += 3) {
            const uint32_t p = src[x];
            dst[0] = uint8_t(p);
            dst[1] = uint8_t(p >> 8);
            dst[2] = uint8_t(p >> 16);
        }
    }
    const uint32_t now = Now();
    if (firstFrame_) {
        position_ = 0;
        firstFrame_ = false;
    } else {
        // Every interval that passed takes a position, so a late frame holds the picture on screen
        // for as long as it really stayed.
        const uint32_t periods = (now - lastFrameTime_) / uint32_t(FrameInterval());
        // A forced frame can come before an interval has passed; moving on by at least one keeps
        // it off the previous frame's position.
        const int64_t next = int64_t(position_) + std::max<uint32_t>(periods, 1);
        position_ = int32_t(std::min<int64_t>(next, INT32_MAX - 1));
    }
    lastFrameTime_ = now;
    // A failed write does not change the return value; it shows up when Close returns false.
    if (AVIStreamWrite(compressed_, position_, 1, frame_.data(), int64_t(frame_.size()), kAviKeyFrame) != kAviOk)
        failed_ = true;
    return true;
}

bool CAVIEncoder::Close() {
    const bool wasOpen = file_ != nullptr;
    bool ok = !failed_;
    // The compressed stream was made from stream_, and both belong to the file, so they are
    // released in the reverse order of creation.
    if (compressed_) AVIStreamRelease(compressed_);
    if (stream_) AVIStreamRelease(stream_);
    if (file_ && AVIFileRelease(file_) != kAviOk) ok = false;
    compressed_ = stream_ = nullptr;
    file_ = nullptr;
    if (wasOpen) AVIFileExit();
    // Swapping with an empty vector gives the memory back, where clear() would keep it.
    std::vector<uint8_t>().swap(frame_);
    failed_ = false;
    return ok;
}

}  // namespace tavu
