#include "platform/video_capture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "platform/dib_header.h"
#include "platform/jpeg_frame_codec.h"
#include "platform/video_frame_convert.h"

namespace platform {
namespace {

TEST(VideoFrameConvert, PackedLayoutsGiveOpaquePixels) {
    struct Case {
        const char* name;
        VideoPixelFormat format;
        int width;
        int64_t bytesPerLine;
        std::vector<uint8_t> data;  // one row
        std::vector<uint32_t> expected;
    } const cases[] = {
        // Studio-range white and black share one chroma pair; a saturated red pair.
        {"yuyv",
         VideoPixelFormat::Yuyv,
         4,
         8,
         {235, 128, 16, 128, 82, 90, 82, 240},
         {0xFFFFFFFF, 0xFF000000, 0xFFFF0100, 0xFFFF0100}},
        {"uyvy", VideoPixelFormat::Uyvy, 2, 4, {128, 235, 128, 16}, {0xFFFFFFFF, 0xFF000000}},
        // An odd width still reads the last whole pair and fills the one pixel left.
        {"yuyv odd",
         VideoPixelFormat::Yuyv,
         3,
         8,
         {16, 128, 235, 128, 235, 128, 16, 128},
         {0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF}},
        {"rgb24", VideoPixelFormat::Rgb24, 2, 6, {1, 2, 3, 4, 5, 6}, {0xFF010203, 0xFF040506}},
        {"bgr24 padded", VideoPixelFormat::Bgr24, 2, 8, {1, 2, 3, 4, 5, 6, 99, 99}, {0xFF030201, 0xFF060504}},
        {"bgrx32", VideoPixelFormat::Bgrx32, 1, 4, {1, 2, 3, 0}, {0xFF030201}},
        {"grey", VideoPixelFormat::Grey, 3, 3, {0, 128, 255}, {0xFF000000, 0xFF808080, 0xFFFFFFFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two rows: the second a copy of the first, so the row step is checked as well.
        std::vector<uint8_t> frame(c.data);
        frame.insert(frame.end(), c.data.begin(), c.data.end());
        std::vector<uint32_t> pixels(size_t(c.width) * 2, 0);
        ASSERT_TRUE(ConvertVideoFrame(c.format, frame.data(), frame.size(), c.width, 2, c.bytesPerLine,
                                      pixels.data()));
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < c.width; ++x)
                EXPECT_EQ(pixels[size_t(y * c.width + x)], c.expected[size_t(x)]) << "x " << x << " y " << y;
    }
}

TEST(VideoFrameConvert, ShortOrDamagedFramesLeaveThePictureAlone) {
    std::vector<uint32_t> pixels(8, 0x12345678u);
    const std::vector<uint8_t> rgb(4 * 2 * 3 - 1, 0);  // one byte short of two rows
    EXPECT_FALSE(ConvertVideoFrame(VideoPixelFormat::Rgb24, rgb.data(), rgb.size(), 4, 2, 12, pixels.data()));
    EXPECT_FALSE(ConvertVideoFrame(VideoPixelFormat::Rgb24, rgb.data(), rgb.size(), 4, 1, 11, pixels.data()));
    const std::vector<uint8_t> junk = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0};
    EXPECT_FALSE(ConvertVideoFrame(VideoPixelFormat::Jpeg, junk.data(), junk.size(), 4, 2, 0, pixels.data()));
    for (uint32_t p : pixels) EXPECT_EQ(p, 0x12345678u);
}

// A w x h grey picture in libjpeg's own progressive script.
std::vector<uint8_t> ProgressiveGreyJpeg(int w, int h) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = JDIMENSION(w);
    cinfo.image_height = JDIMENSION(h);
    cinfo.input_components = 1;
    cinfo.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&cinfo);
    jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(size_t(w), 0x80);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::vector<uint8_t> bytes(out, out + size);
    std::free(out);
    return bytes;
}

TEST(VideoFrameConvert, JpegFramesOfTheRightSizeOnly) {
    // A grey 16 x 8 picture coded the way the AVI writer codes frames.
    std::vector<uint8_t> dib(size_t(DibRowStride(16, 24)) * 8, 0x80);
    std::vector<uint8_t> jpeg;
    ASSERT_TRUE(EncodeJpegFromDibRows(dib.data(), 16, 8, DibRowStride(16, 24), 3, 90, jpeg));
    std::vector<uint32_t> pixels(16 * 8, 0);
    ASSERT_TRUE(ConvertVideoFrame(VideoPixelFormat::Jpeg, jpeg.data(), jpeg.size(), 16, 8, 0, pixels.data()));
    for (uint32_t p : pixels) {
        EXPECT_EQ(p >> 24, 0xFFu);
        EXPECT_NEAR(int(p & 0xFF), 0x80, 3);
    }
    EXPECT_FALSE(ConvertVideoFrame(VideoPixelFormat::Jpeg, jpeg.data(), jpeg.size(), 8, 8, 0, pixels.data()));
    EXPECT_FALSE(
        ConvertVideoFrame(VideoPixelFormat::Jpeg, jpeg.data(), jpeg.size() / 2, 16, 8, 0, pixels.data()));
    // A frame in many scans, each going over the whole frame again, is no camera's.
    const std::vector<uint8_t> progressive = ProgressiveGreyJpeg(16, 8);
    EXPECT_FALSE(ConvertVideoFrame(VideoPixelFormat::Jpeg, progressive.data(), progressive.size(), 16, 8, 0,
                                   pixels.data()));
}

TEST(V4l2Capture, ReportsNoDeviceCleanly) {
    // Nodes named like video devices that are not: a plain file and a name with a suffix.
    char pattern[] = "/tmp/sorvel_dev_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    for (const char* name : {"video0", "video1x"}) {
        std::FILE* f = std::fopen((dir + "/" + name).c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    EXPECT_TRUE(ListVideoCaptureDevices(dir).empty());
    std::unique_ptr<VideoCapture> capture = CreateV4l2Capture(dir);
    EXPECT_FALSE(capture->Connect(0));
    EXPECT_FALSE(capture->Connected());
    EXPECT_EQ(capture->Error(), "no video capture device");
    uint32_t pixel = 7;
    EXPECT_FALSE(capture->GrabFrame(&pixel));
    EXPECT_EQ(pixel, 7u);
    capture->Disconnect();
    for (const char* name : {"video0", "video1x"}) std::remove((dir + "/" + name).c_str());
    rmdir(dir.c_str());

    // The system's own devices: this check holds only where no camera is attached.
    if (!ListVideoCaptureDevices().empty()) GTEST_SKIP() << "a capture device is attached";
    std::unique_ptr<VideoCapture> real = CreateV4l2Capture();
    EXPECT_FALSE(real->Connect(0));
    EXPECT_FALSE(real->Error().empty());
}

TEST(VideoCaptureFactory, TestsReplaceTheDevice) {
    FakeVideoCapture* fake = nullptr;
    SetVideoCaptureFactory([&fake] {
        auto capture = std::make_unique<FakeVideoCapture>(true, 2, 1);
        fake = capture.get();
        return capture;
    });
    std::unique_ptr<VideoCapture> capture = CreateVideoCapture();
    ASSERT_EQ(capture.get(), fake);
    ASSERT_TRUE(capture->Connect(0));
    fake->PushFrame({0xFF112233u, 0xFF445566u});
    uint32_t pixels[2] = {0, 0};
    EXPECT_TRUE(capture->GrabFrame(pixels));
    EXPECT_EQ(pixels[1], 0xFF445566u);
    EXPECT_FALSE(capture->GrabFrame(pixels));  // nothing new: the last picture stays
    EXPECT_EQ(pixels[0], 0xFF112233u);
    capture->Disconnect();
    EXPECT_EQ(fake->disconnectCount, 1);
    SetVideoCaptureFactory(nullptr);
}

}  // namespace
}  // namespace platform
