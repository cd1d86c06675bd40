/*
 * Simulates a capture device fed from a queue: PushFrame adds pictures, and GrabFrame, once
 * Connect has succeeded, takes out the oldest one per call.
 */
#include <algorithm>
#include <utility>

#include "platform/video_capture.h"

namespace platform {

FakeVideoCapture::FakeVideoCapture(bool present, int width, int height)
    : present_(present), width_(width), height_(height) {}

void FakeVideoCapture::PushFrame(std::vector<uint32_t> frame) {
    queue_.push_back(std::move(frame));
}

bool FakeVideoCapture::Connect(int device) {
    ++connectCount;
    if (!present_ || device != 0) {
        error_ = "no video capture device";
        return false;
    }
    connected_ = true;
    return true;
}

bool FakeVideoCapture::GrabFrame(uint32_t* pixels) {
    if (!connected_ || queue_.empty() || pixels == nullptr) return false;
    const std::vector<uint32_t> frame = std::move(queue_.front());
    queue_.erase(queue_.begin());
    // The frame has already left the queue, so one of the wrong size is dropped and the next call
    // moves on to its successor.
    if (frame.size() != size_t(width_) * size_t(height_)) return false;
    std::copy(frame.begin(), frame.end(), pixels);
    return true;
}

void FakeVideoCapture::Disconnect() {
    if (connected_) ++disconnectCount;
    connected_ = false;
}

}  // namespace platform
