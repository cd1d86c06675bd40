// Video capture devices (cameras, capture cards): connect to one, take its newest frame as 32-bit
// pixels, disconnect. The capture dialog polls GrabFrame from a timer; a device that has no new
// frame leaves the last picture in place.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class VideoCapture {
public:
    virtual ~VideoCapture() = default;

    // Connects to the capture device of that number (0 = the first) and starts its stream. False
    // when there is no such device or it offers no picture format this layer can read; Error()
    // then says why.
    virtual bool Connect(int device) = 0;
    virtual bool Connected() const = 0;

    // Size of the device's frames once connected.
    virtual int Width() const = 0;
    virtual int Height() const = 0;

    // Writes the newest frame into width x height words (0xAARRGGBB, alpha 0xFF, top row first).
    // False when no new frame has arrived since the last call, or it could not be read: the
    // pixels are then untouched.
    virtual bool GrabFrame(uint32_t* pixels) = 0;

    // Stops the stream and lets the device go; harmless when not connected.
    virtual void Disconnect() = 0;

    // Why the last Connect failed (English, for logs and tests).
    virtual std::string Error() const = 0;
};

// The capture devices of the system (V4L2 nodes under devDir that can capture video by streaming),
// in the order of their numbers. Device number i of Connect is entry i.
std::vector<std::string> ListVideoCaptureDevices(const std::string& devDir = "/dev");

// A capture over Video4Linux2.
std::unique_ptr<VideoCapture> CreateV4l2Capture(const std::string& devDir = "/dev");

// What the capture dialog uses: the V4L2 capture, unless tests installed their own maker (an empty
// one restores V4L2).
using VideoCaptureFactory = std::function<std::unique_ptr<VideoCapture>()>;
void SetVideoCaptureFactory(VideoCaptureFactory factory);
std::unique_ptr<VideoCapture> CreateVideoCapture();

// A capture that serves frames handed to it: for tests of the forms that show a camera.
class FakeVideoCapture : public VideoCapture {
public:
    // present false: Connect fails as with no camera.
    FakeVideoCapture(bool present, int width, int height);

    // Queues a frame of width x height words for the next GrabFrame.
    void PushFrame(std::vector<uint32_t> frame);

    bool Connect(int device) override;
    bool Connected() const override { return connected_; }
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    bool GrabFrame(uint32_t* pixels) override;
    void Disconnect() override;
    std::string Error() const override { return error_; }

    int connectCount = 0;
    int disconnectCount = 0;

private:
    bool present_;
    bool connected_ = false;
    int width_, height_;
    std::vector<std::vector<uint32_t>> queue_;
    std::string error_;
};

}  // namespace platform
