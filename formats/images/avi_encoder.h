// The writer of a screen recording: one video stream in an AVI file, with the compression the user
// chooses as the file is opened. Frames are 32-bit pictures of the size the file was opened with;
// each is written at the stream position that matches the time since the last one, so a recording
// plays back at the speed it was made even when frames come late.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/avi_file.h"

namespace platform {
class TForm;
}

namespace tavu {

class CImage32;

// Results of CAVIEncoder::Open.
enum : int32_t {
    kAviEncoderOk = 0,
    kAviEncoderFileFailed = 1,
    kAviEncoderStreamFailed = 2,
    kAviEncoderNoCompressor = 3,
    kAviEncoderMemory = 4,
    kAviEncoderUnsupported = 5,
    kAviEncoderFormatFailed = 6,
    kAviEncoderCancelled = 13,
};

class CAVIEncoder {
public:
    CAVIEncoder();
    ~CAVIEncoder();
    CAVIEncoder(const CAVIEncoder&) = delete;
    CAVIEncoder& operator=(const CAVIEncoder&) = delete;

    // Creates the file (an existing one of that name is replaced), asks the user for the compression
    // and sets the stream up for frames of width x height at framesPerSecond. *result takes one of
    // the codes above. On failure nothing is left open and no file is left behind.
    bool Open(platform::TForm* owner, const std::string& fileName, int32_t width, int32_t height,
              int32_t framesPerSecond, int32_t length, int32_t* result);
    // A frame interval has passed since the last frame (the first frame is always due).
    bool IsFrameDue() const;
    // Writes the image as the next frame: false, with nothing written, when its size is not the
    // stream's, when no file is open, or when force is false and no frame is due. The stream moves
    // on by the number of frame intervals that passed since the last frame, at least one.
    bool WriteFrame(const CImage32& image, bool force);
    // Completes and closes the file; false when it could not be written whole.
    bool Close();

    bool IsOpen() const { return compressed_ != nullptr; }
    int32_t Position() const { return position_; }
    int32_t FrameInterval() const { return 1000 / framesPerSecond_; }
    int32_t Stride() const { return stride_; }

    // The millisecond clock the timing reads (tests give their own); empty restores the system's.
    void SetClock(std::function<uint32_t()> clock);

private:
    uint32_t Now() const;

    platform::AviFile* file_ = nullptr;
    platform::AviStream* stream_ = nullptr;
    platform::AviStream* compressed_ = nullptr;
    platform::AviStreamInfo header_;
    platform::DibInfoHeader format_;
    platform::AviCompressOptions options_;
    std::vector<uint8_t> frame_;
    int32_t width_ = 0, height_ = 0, stride_ = 0;
    bool firstFrame_ = true;
    int32_t position_ = 0;
    uint32_t lastFrameTime_ = 0;
    int32_t framesPerSecond_ = 1;
    bool failed_ = false;
    std::function<uint32_t()> clock_;
};

}  // namespace tavu
