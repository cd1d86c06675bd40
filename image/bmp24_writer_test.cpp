/*
 * Saves small images and checks the resulting files byte by byte, with a reader of its own and
 * with Pillow. The helpers save an image, load the file back and look up pixels through the
 * offsets and sizes stored in its header, so a wrong header field shows up as wrong pixels too.
 * Files go into a scratch folder made for the test. The remaining tests cover progress reports,
 * cancelling and refused saves.
 */
#include "image/bmp24_writer.h"

#include <gtest/gtest.h>

#include <vector>

#include "image/image32.h"
#include "image/progress_test_util.h"
#include "image/runtime_info.h"
#include "platform/test_tools.h"

using namespace tavu;
using namespace tavu::testtools;

namespace {

// Reads the fields back by their offsets in the bitmap file format, independently of the writer.
uint32_t U32(const std::vector<uint8_t>& f, size_t at) {
    // The bytes are widened before the shift, since a byte promoted to int and shifted by 24 could
    // reach the sign bit.
    return uint32_t(f[at]) | uint32_t(f[at + 1]) << 8 | uint32_t(f[at + 2]) << 16 | uint32_t(f[at + 3]) << 24;
}
uint32_t U16(const std::vector<uint8_t>& f, size_t at) {
    return uint32_t(f[at]) | uint32_t(f[at + 1]) << 8;
}

struct Bmp {
    std::vector<uint8_t> bytes;
    // B, G, R of image pixel (x, y), with y counted from the top of the image.
    uint32_t Bgr(int x, int y) const {
        const uint32_t w = U32(bytes, 18), h = U32(bytes, 22);
        // Rounds up to a multiple of 4: for w = 5, (15 + 3) / 4 * 4 = 16.
        const uint32_t rowBytes = (w * 3 + 3) / 4 * 4;
        const size_t at = U32(bytes, 10) + size_t(h - 1 - y) * rowBytes + size_t(x) * 3;
        // The first stored byte, blue, lands in the top place, so opaque red reads as 0x0000FF.
        return uint32_t(bytes[at]) << 16 | uint32_t(bytes[at + 1]) << 8 | bytes[at + 2];
    }
};

// Uses EXPECT because ASSERT cannot leave a function that returns a value. After a failure bytes
// may be empty, so callers must assert the size before they index it.
Bmp Save(const CImage32& img, int dpi, const std::string& path) {
    Bmp b;
    EXPECT_TRUE(SaveBmp24(img, path, dpi));
    EXPECT_TRUE(ReadWholeFile(path, &b.bytes));
    return b;
}

}  // namespace

TEST(Bmp24Writer, HeaderFieldsForEveryRowPadding) {
    ScratchFolder dir;
    ASSERT_FALSE(dir.Path().empty());
    struct Case {
        int w, h, dpi;
        uint32_t rowBytes, ppm;
    };
    // Widths 1 to 5 give 3, 6, 9, 12 and 15 pixel bytes, so padding of 0, 1, 2 and 3 bytes occurs.
    // The last number is dpi / 0.0254 rounded: 72 gives 2834.6, stored as 2835.
    for (const Case& c : {Case{1, 1, 600, 4, 23622}, Case{4, 2, 350, 12, 13780}, Case{2, 3, 96, 8, 3780},
                          Case{3, 1, 72, 12, 2835}, Case{5, 2, 0, 16, 0}}) {
        CImage32 img(c.w, c.h);
        img.Fill(0xFF102030);
        const Bmp b = Save(img, c.dpi, dir.Path() + "/t.bmp");
        const uint32_t fileSize = 54 + c.rowBytes * c.h;
        ASSERT_EQ(b.bytes.size(), fileSize) << c.w << "x" << c.h;
        EXPECT_EQ(b.bytes[0], 'B');
        EXPECT_EQ(b.bytes[1], 'M');
        EXPECT_EQ(U32(b.bytes, 2), fileSize);
        EXPECT_EQ(U32(b.bytes, 6), 0u);
        EXPECT_EQ(U32(b.bytes, 10), 54u);
        EXPECT_EQ(U32(b.bytes, 14), 40u);
        EXPECT_EQ(U32(b.bytes, 18), uint32_t(c.w));
        EXPECT_EQ(U32(b.bytes, 22), uint32_t(c.h));  // positive: bottom-up
        EXPECT_EQ(U16(b.bytes, 26), 1u);
        EXPECT_EQ(U16(b.bytes, 28), 24u);
        EXPECT_EQ(U32(b.bytes, 30), 0u);
        EXPECT_EQ(U32(b.bytes, 34), c.rowBytes * c.h);
        EXPECT_EQ(U32(b.bytes, 38), c.ppm);
        EXPECT_EQ(U32(b.bytes, 42), c.ppm);
        EXPECT_EQ(U32(b.bytes, 46), 0u);
        EXPECT_EQ(U32(b.bytes, 50), 0u);
        // The padding after each row is zero.
        for (int r = 0; r < c.h; ++r) {
            for (uint32_t p = uint32_t(c.w) * 3; p < c.rowBytes; ++p)
                EXPECT_EQ(b.bytes[54 + r * c.rowBytes + p], 0);
        }
    }
}

TEST(Bmp24Writer, PixelsAreFlattenedOntoWhiteBottomRowFirst) {
    SetBlendCpuLevelForTesting(3);  // the level of every x86-64 processor
    ScratchFolder dir;
    ASSERT_FALSE(dir.Path().empty());
    CImage32 img(3, 2);
    img.SetPixel(0, 0, 0xFFFF0000);  // opaque red
    img.SetPixel(1, 0, 0x00FF0000);  // transparent red
    img.SetPixel(2, 0, 0x80000000);  // half-transparent black
    img.SetPixel(0, 1, 0xFF00FF00);
    img.SetPixel(1, 1, 0xFF0000FF);
    img.SetPixel(2, 1, 0xFF123456);
    {
        // One percentage per row, rows counted from 0.
        testing_util::ScopedProgressClock clock;
        testing_util::ProgressRecorder recorder;
        ASSERT_TRUE(SaveBmp24(img, dir.Path() + "/p.bmp", 600, &testing_util::ProgressRecorder::Callback));
        ASSERT_EQ(recorder.reports.size(), 2u);
        EXPECT_EQ(recorder.reports[0].kind, 0);
        EXPECT_DOUBLE_EQ(recorder.reports[0].percent, 0.0);
        // The ratio uses the index of the row just written, so the second of two rows reports 1 /
        // 2 and 100 is not reached.
        EXPECT_DOUBLE_EQ(recorder.reports[1].percent, 50.0);
    }
    {
        // A false answer (a script's limit or Cancel) stops the export at that row: nothing is
        // written and the previous file stays.
        testing_util::ScopedProgressClock clock;
        testing_util::ProgressRecorder recorder;
        recorder.answer = false;
        EXPECT_FALSE(SaveBmp24(img, dir.Path() + "/p.bmp", 600, &testing_util::ProgressRecorder::Callback));
        // One report shows that the loop ended after the first row rather than running on.
        EXPECT_EQ(recorder.reports.size(), 1u);
    }
    const Bmp b = Save(img, 600, dir.Path() + "/p.bmp");
    ASSERT_EQ(b.bytes.size(), 54u + 12 * 2);
    // The first row stored is the bottom row of the image.
    EXPECT_EQ(b.bytes[54], 0x00);
    EXPECT_EQ(b.bytes[55], 0xFF);
    EXPECT_EQ(b.bytes[56], 0x00);
    EXPECT_EQ(b.Bgr(0, 0), 0x0000FFu);
    EXPECT_EQ(b.Bgr(1, 0), 0xFFFFFFu);
    // 127 is 255 - 128, the rest of the cover. 32385 / 256 is 126.5, cut down to 126, or 0x7E;
    // rounding up would give 0x7F.
    EXPECT_EQ(b.Bgr(2, 0), 0x7E7E7Eu);  // mid grey: (255 * 127) / 256
    EXPECT_EQ(b.Bgr(0, 1), 0x00FF00u);
    EXPECT_EQ(b.Bgr(1, 1), 0xFF0000u);
    EXPECT_EQ(b.Bgr(2, 1), 0x563412u);
}

TEST(Bmp24Writer, FailuresLeaveThePreviousFile) {
    ScratchFolder dir;
    ASSERT_FALSE(dir.Path().empty());
    const std::string path = dir.Path() + "/keep.bmp";
    ASSERT_TRUE(WriteWholeFile(path, {1, 2, 3}));
    CImage32 empty;
    // Without pixels the save is refused before a file is opened.
    empty.Free();
    EXPECT_FALSE(SaveBmp24(empty, path, 600));
    CImage32 img(2, 2);
    img.Fill(0xFFFFFFFF);
    EXPECT_FALSE(SaveBmp24(img, dir.Path() + "/missing/x.bmp", 600));
    // 0x81 begins a two-byte Shift-JIS character, and the dot after it is not a valid second byte,
    // so the path cannot be converted.
    EXPECT_FALSE(SaveBmp24(img, dir.Path() + "/\x81.bmp", 600));
    std::vector<uint8_t> kept;
    ASSERT_TRUE(ReadWholeFile(path, &kept));
    EXPECT_EQ(kept, (std::vector<uint8_t>{1, 2, 3}));
}

// Someone else's reader: Pillow must see the size, the resolution and the pixels we wrote.
TEST(Bmp24Writer, OpensInPillowWithSizeResolutionAndPixels) {
    if (!CommandWorks("python3 -c 'import PIL'")) GTEST_SKIP() << "python3 with Pillow is not installed";
    SetBlendCpuLevelForTesting(3);
    ScratchFolder dir;
    ASSERT_FALSE(dir.Path().empty());
    CImage32 img(5, 3);  // 15 bytes per row: padded to 16
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) img.SetPixel(x, y, 0xFF000000u | uint32_t(x * 40) << 16 | uint32_t(y * 90) << 8 | 7);
    const std::string path = dir.Path() + "/pil.bmp";
    ASSERT_TRUE(SaveBmp24(img, path, 300));
    std::vector<uint8_t> out;
    const std::string script =
        "python3 -c \"from PIL import Image; im = Image.open('" + path +
        "'); print(im.format, im.mode, im.size[0], im.size[1], round(im.info['dpi'][0]));"
        " print(' '.join('%02x%02x%02x' % im.getpixel((x, y)) for y in range(3) for x in range(5)))\"";
    // Pillow counts rows from the top, as the image does. 300 dpi is stored as 11811 pixels per
    // metre, which reads back as 299.9994, hence the rounding in the script.
    ASSERT_TRUE(RunFilter(script, {}, &out));
    std::string expected = "BMP RGB 5 3 300\n";
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "%02x%02x%02x", x * 40, y * 90, 7);
            // A space goes before each pixel but the first, matching the join in the script.
            expected += std::string(x || y ? " " : "") + buf;
        }
    EXPECT_EQ(std::string(out.begin(), out.end()), expected + "\n");
}
