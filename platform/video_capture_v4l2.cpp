// Video capture over Video4Linux2: memory-mapped streaming buffers, taken without blocking so the
// timer that polls them never waits for the camera.
#include <dirent.h>
#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/video_capture.h"
#include "platform/video_frame_convert.h"

namespace platform {

namespace {

// Repeats a call that a signal interrupted. Any other failure goes back to the caller with errno
// set, including the EAGAIN of a non-blocking dequeue that finds nothing ready.
int Ioctl(int fd, unsigned long request, void* arg) {
    int r;
    do {
        r = ioctl(fd, request, arg);
    } while (r == -1 && errno == EINTR);
    return r;
}

bool IsCaptureDevice(int fd) {
    v4l2_capability cap;
    std::memset(&cap, 0, sizeof(cap));
    if (Ioctl(fd, VIDIOC_QUERYCAP, &cap) != 0) return false;
    // The capabilities field covers the whole physical device, device_caps only the opened node. A
    // camera may have further nodes that deliver no pictures, and the node's own flags keep those
    // out of the list.
    const uint32_t caps = (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
    return (caps & V4L2_CAP_VIDEO_CAPTURE) && (caps & V4L2_CAP_STREAMING);
}

// The layouts this layer reads, in the order it prefers them when the device's current one is
// not among them.
struct KnownFormat {
    uint32_t fourcc;
    VideoPixelFormat format;
};
constexpr KnownFormat kKnownFormats[] = {
    {V4L2_PIX_FMT_YUYV, VideoPixelFormat::Yuyv},     {V4L2_PIX_FMT_MJPEG, VideoPixelFormat::Jpeg},
    {V4L2_PIX_FMT_JPEG, VideoPixelFormat::Jpeg},     {V4L2_PIX_FMT_UYVY, VideoPixelFormat::Uyvy},
    {V4L2_PIX_FMT_BGR24, VideoPixelFormat::Bgr24},   {V4L2_PIX_FMT_RGB24, VideoPixelFormat::Rgb24},
    {V4L2_PIX_FMT_XBGR32, VideoPixelFormat::Bgrx32}, {V4L2_PIX_FMT_ABGR32, VideoPixelFormat::Bgrx32},
    {V4L2_PIX_FMT_BGR32, VideoPixelFormat::Bgrx32},  {V4L2_PIX_FMT_GREY, VideoPixelFormat::Grey},
};

// Leaves format untouched when the code is unknown.
bool LookUp(uint32_t fourcc, VideoPixelFormat& format) {
    for (const KnownFormat& k : kKnownFormats)
        if (k.fourcc == fourcc) {
            format = k.format;
            return true;
        }
    return false;
}

// The video node number of a name "videoN", or -1.
int VideoNodeNumber(const char* name) {
    if (std::strncmp(name, "video", 5) != 0 || name[5] == 0) return -1;
    int n = 0;
    for (const char* p = name + 5; *p; ++p) {
        // The limit is tested before the next digit is added, so n never passes 1000009 and cannot
        // overflow an int. "video12" gives 12, "video1x" gives -1.
        if (*p < '0' || *p > '9' || n > 100000) return -1;
        n = n * 10 + (*p - '0');
    }
    return n;
}

// Holds one device from Connect to Disconnect: the descriptor, the mapped driver buffers and the
// frame layout. GrabFrame works only while streaming_ is set, which is the last step of a
// successful Connect.
class V4l2Capture : public VideoCapture {
public:
    explicit V4l2Capture(std::string devDir) : devDir_(std::move(devDir)) {}
    ~V4l2Capture() override { Disconnect(); }

    bool Connect(int device) override {
        // Connecting again first releases the earlier device, whose descriptor and mappings would
        // otherwise be lost. The list is then read afresh, and the number is a position in it, not
        // the node's number: with only video0 and video2 capturing, device 1 is video2.
        Disconnect();
        const std::vector<std::string> devices = ListVideoCaptureDevices(devDir_);
        if (device < 0 || size_t(device) >= devices.size()) return Fail("no video capture device");
        // O_NONBLOCK is what lets GrabFrame's dequeue return at once when no frame is ready.
        fd_ = open(devices[size_t(device)].c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0) return Fail(devices[size_t(device)] + ": " + std::strerror(errno));
        // Either step can stop half way, with the descriptor open and some buffers mapped.
        // Disconnect releases as much as was reached, and Error() still gives the reason.
        if (!ChooseFormat() || !StartStream()) {
            const std::string why = error_;
            Disconnect();
            error_ = why;
            return false;
        }
        error_.clear();
        return true;
    }

    bool Connected() const override { return streaming_; }
    int Width() const override { return width_; }
    int Height() const override { return height_; }

    bool GrabFrame(uint32_t* pixels) override {
        if (!streaming_ || pixels == nullptr) return false;
        // Take every buffer that is ready and keep only the newest, so a slow timer shows the
        // present rather than a queue of old frames.
        v4l2_buffer newest;
        bool have = false;
        for (;;) {
            v4l2_buffer buf;
            std::memset(&buf, 0, sizeof(buf));
            buf.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            buf.memory = V4L2_MEMORY_MMAP;
            if (Ioctl(fd_, VIDIOC_DQBUF, &buf) != 0) break;
            // Hands the older frame's buffer back to the driver, which needs it to go on
            // capturing. With buffers 0, 1 and 2 ready, 0 and 1 are queued again and 2 is kept.
            if (have) Ioctl(fd_, VIDIOC_QBUF, &newest);
            newest = buf;
            have = true;
        }
        if (!have) return false;
        bool ok = false;
        // A frame the driver marks as damaged is not converted, but its buffer is still queued
        // again below.
        if (newest.index < buffers_.size() && !(newest.flags & V4L2_BUF_FLAG_ERROR)) {
            const Mapping& m = buffers_[newest.index];
            // The driver's byte count is capped at the mapped length, so the conversion is never
            // told of bytes beyond the mapping.
            const size_t used = std::min<size_t>(newest.bytesused, m.length);
            ok = ConvertVideoFrame(format_, static_cast<const uint8_t*>(m.start), used, width_, height_,
                                   bytesPerLine_, pixels);
        }
        // Only after the conversion: once queued, the driver may write the next frame into this
        // memory.
        Ioctl(fd_, VIDIOC_QBUF, &newest);
        return ok;
    }

    // Works from any stage of Connect and may be repeated. The order matters: the stream stops
    // before its buffers are unmapped, and they are unmapped before the driver is asked to free
    // them, which it may refuse while mappings remain.
    void Disconnect() override {
        if (fd_ >= 0 && streaming_) {
            int type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            Ioctl(fd_, VIDIOC_STREAMOFF, &type);
        }
        streaming_ = false;
        for (const Mapping& m : buffers_) munmap(m.start, m.length);
        buffers_.clear();
        if (fd_ >= 0) {
            v4l2_requestbuffers req;
            // The count stays zero, which asks the driver to free all its buffers.
            std::memset(&req, 0, sizeof(req));
            req.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            req.memory = V4L2_MEMORY_MMAP;
            Ioctl(fd_, VIDIOC_REQBUFS, &req);
            close(fd_);
        }
        fd_ = -1;
        width_ = height_ = 0;
    }

    std::string Error() const override { return error_; }

private:
    // A mapping's position in buffers_ is the driver's buffer index, since StartStream adds them
    // in that order; GrabFrame relies on it.
    struct Mapping {
        void* start;
        size_t length;
    };

    // Returns false so that a failing step can record its reason and leave in one statement.
    bool Fail(std::string why) {
        error_ = std::move(why);
        return false;
    }

    // Keeps the device's current format when this layer can read it; otherwise asks for the first
    // readable one the device lists, at the current size.
    bool ChooseFormat() {
        v4l2_format fmt;
        std::memset(&fmt, 0, sizeof(fmt));
        fmt.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        if (Ioctl(fd_, VIDIOC_G_FMT, &fmt) != 0) return Fail("the device reports no video format");
        if (!LookUp(fmt.fmt.pix.pixelformat, format_)) {
            bool found = false;
            // The table's order decides, not the device's: one that lists GREY before MJPEG is
            // still asked for MJPEG. The inner loop ends when the driver has no format at index i.
            for (const KnownFormat& k : kKnownFormats) {
                v4l2_fmtdesc desc;
                for (uint32_t i = 0; !found; ++i) {
                    std::memset(&desc, 0, sizeof(desc));
                    desc.index = i;
                    desc.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
                    if (Ioctl(fd_, VIDIOC_ENUM_FMT, &desc) != 0) break;
                    if (desc.pixelformat == k.fourcc) found = true;
                }
                if (!found) continue;
                fmt.fmt.pix.pixelformat = k.fourcc;
                fmt.fmt.pix.field = V4L2_FIELD_ANY;
                // A driver may accept the request yet put another format in its place, so the one
                // it returned is looked up again. The size and line length below also come from
                // this answer.
                if (Ioctl(fd_, VIDIOC_S_FMT, &fmt) != 0 || !LookUp(fmt.fmt.pix.pixelformat, format_))
                    found = false;
                break;
            }
            if (!found) return Fail("the device offers no picture format that can be read");
        }
        // The bound keeps the casts to int and the pixel count in range: 16384 x 16384 is
        // 268435456.
        if (fmt.fmt.pix.width == 0 || fmt.fmt.pix.height == 0 || fmt.fmt.pix.width > 16384 ||
            fmt.fmt.pix.height > 16384)
            return Fail("the device reports no usable frame size");
        width_ = int(fmt.fmt.pix.width);
        height_ = int(fmt.fmt.pix.height);
        const int bpp = VideoBytesPerPixel(format_);
        // Drivers may pad their rows, so the reported length comes first. With none reported, rows
        // count as packed: 640 pixels of 2 bytes give 1280.
        bytesPerLine_ =
            fmt.fmt.pix.bytesperline != 0 ? int64_t(fmt.fmt.pix.bytesperline) : int64_t(width_) * bpp;
        return true;
    }

    bool StartStream() {
        v4l2_requestbuffers req;
        std::memset(&req, 0, sizeof(req));
        req.count = 4;
        req.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        req.memory = V4L2_MEMORY_MMAP;
        // The driver may grant a number other than the four asked for and writes it back to
        // req.count, which the loop below follows.
        if (Ioctl(fd_, VIDIOC_REQBUFS, &req) != 0 || req.count == 0)
            return Fail("the device gives no streaming buffers");
        for (uint32_t i = 0; i < req.count; ++i) {
            v4l2_buffer buf;
            std::memset(&buf, 0, sizeof(buf));
            buf.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            buf.memory = V4L2_MEMORY_MMAP;
            buf.index = i;
            if (Ioctl(fd_, VIDIOC_QUERYBUF, &buf) != 0) return Fail("a streaming buffer cannot be queried");
            void* start = mmap(nullptr, buf.length, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, buf.m.offset);
            if (start == MAP_FAILED) return Fail("a streaming buffer cannot be mapped");
            // Recorded before it is queued, so that Disconnect unmaps it even when the queueing
            // fails.
            buffers_.push_back({start, buf.length});
            if (Ioctl(fd_, VIDIOC_QBUF, &buf) != 0) return Fail("a streaming buffer cannot be queued");
        }
        int type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        if (Ioctl(fd_, VIDIOC_STREAMON, &type) != 0) return Fail("the stream does not start");
        streaming_ = true;
        return true;
    }

    std::string devDir_;
    int fd_ = -1;
    bool streaming_ = false;
    int width_ = 0, height_ = 0;
    int64_t bytesPerLine_ = 0;
    VideoPixelFormat format_ = VideoPixelFormat::Yuyv;
    std::vector<Mapping> buffers_;
    std::string error_;
};

// An empty function stands for the V4L2 capture.
VideoCaptureFactory& Factory() {
    static VideoCaptureFactory factory;
    return factory;
}

}  // namespace

std::vector<std::string> ListVideoCaptureDevices(const std::string& devDir) {
    std::vector<std::pair<int, std::string>> found;
    DIR* dir = opendir(devDir.c_str());
    if (dir == nullptr) return {};
    while (dirent* e = readdir(dir)) {
        const int n = VideoNodeNumber(e->d_name);
        if (n < 0) continue;
        const std::string path = devDir + "/" + e->d_name;
        // Opened with the same flags as in Connect, so a node this process may not open takes up
        // no device number.
        const int fd = open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        if (IsCaptureDevice(fd)) found.emplace_back(n, path);
        close(fd);
    }
    closedir(dir);
    // readdir gives no useful order. Sorting by the parsed number puts video2 before video10,
    // which sorting by name would not.
    std::sort(found.begin(), found.end());
    std::vector<std::string> paths;
    for (auto& f : found) paths.push_back(std::move(f.second));
    return paths;
}

std::unique_ptr<VideoCapture> CreateV4l2Capture(const std::string& devDir) {
    return std::make_unique<V4l2Capture>(devDir);
}

void SetVideoCaptureFactory(VideoCaptureFactory factory) {
    Factory() = std::move(factory);
}

std::unique_ptr<VideoCapture> CreateVideoCapture() {
    // Looked up at each call, so replacing the maker affects only captures created afterwards.
    if (Factory()) return Factory()();
    return CreateV4l2Capture();
}

}  // namespace platform
