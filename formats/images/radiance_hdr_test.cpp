// Radiance pictures: the header and resolution line, the run-length scanlines and their scale, and
// the files refused with a reason.
#include "formats/images/radiance_hdr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/images/picture_failure.h"
#include "image/image_f4.h"

namespace tavu {
namespace {

std::vector<uint8_t> File(const std::string& header, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> f(header.begin(), header.end());
    f.insert(f.end(), data.begin(), data.end());
    return f;
}

// One run-length scanline of width w whose four channels are each one run of the given value.
std::vector<uint8_t> Runs(uint8_t w, uint8_t r, uint8_t g, uint8_t b, uint8_t e) {
    return {2, 2, 0, w, uint8_t(128 + w), r, uint8_t(128 + w), g, uint8_t(128 + w), b, uint8_t(128 + w), e};
}

const std::string kHeader = "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n";

TEST(RadianceHdr, ScanlinesDecodeInTheReadersScale) {
    // 3 x 2: the first row a literal run for red and runs elsewhere, the second a row of runs.
    std::vector<uint8_t> rows = {2, 2, 0, 3,
                                 3, 128, 7, 9,   // red: literal 128, 7, 9
                                 0, 131, 64,     // green: a code 0 copies nothing, then three 64s
                                 130, 0, 1, 5,   // blue: two 0s and a literal 5
                                 131, 129};      // exponent 129 for all three
    const std::vector<uint8_t> second = Runs(3, 1, 1, 1, 128);
    rows.insert(rows.end(), second.begin(), second.end());
    CImageF4 image;
    const std::vector<uint8_t> f = File("#?RADIANCE\nEXPOSURE=1\nFORMAT=32-bit_rle_rgbe\n\n-Y 2 +X 3\n", rows);
    ASSERT_TRUE(ReadRadianceHdrData(&image, f.data(), f.size(), nullptr)) << TakePictureFailure();
    ASSERT_EQ(image.width, 3);
    ASSERT_EQ(image.height, 2);
    // Mantissas (128, 64, 0) at exponent 129 give (256, 128, 0): 2^(e - 128), not 2^(e - 136).
    EXPECT_FLOAT_EQ(image.GetPixel(0, 0).red, 256.f);
    EXPECT_FLOAT_EQ(image.GetPixel(0, 0).green, 128.f);
    EXPECT_FLOAT_EQ(image.GetPixel(0, 0).blue, 0.f);
    EXPECT_FLOAT_EQ(image.GetPixel(2, 0).blue, 10.f);
    EXPECT_FLOAT_EQ(image.GetPixel(1, 1).red, 1.f);

    // Header lines ending in CR LF, and a file stored bottom row first and right to left.
    const std::vector<uint8_t> crlf =
        File("#?RADIANCE\r\nFORMAT=32-bit_rle_rgbe\r\n\r\n+Y 2 -X 3\r\n", rows);
    ASSERT_TRUE(ReadRadianceHdrData(&image, crlf.data(), crlf.size(), nullptr)) << TakePictureFailure();
    EXPECT_FLOAT_EQ(image.GetPixel(2, 1).red, 256.f);
    EXPECT_FLOAT_EQ(image.GetPixel(0, 1).blue, 10.f);
    EXPECT_FLOAT_EQ(image.GetPixel(0, 0).red, 1.f);
}

TEST(RadianceHdr, FilesThatAreNotReadGiveAReason) {
    const std::vector<uint8_t> row = Runs(3, 1, 1, 1, 128);
    std::vector<uint8_t> two = row;
    two.insert(two.end(), row.begin(), row.end());
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        const char* reason;
    };
    std::vector<uint8_t> flat = File(kHeader + "-Y 1 +X 3\n", {1, 1, 1, 128, 1, 1, 1, 128, 1, 1, 1, 128});
    std::vector<uint8_t> passing = File(kHeader + "-Y 1 +X 3\n", {2, 2, 0, 3, 132, 1, 131, 1, 131, 1, 131, 1});
    const Case cases[] = {
        {"#?RGBE", File("#?RGBE\nFORMAT=32-bit_rle_rgbe\n\n-Y 2 +X 3\n", two), "Radiance"},
        {"XYZE", File("#?RADIANCE\nFORMAT=32-bit_rle_xyze\n\n-Y 2 +X 3\n", two), "RGBE"},
        {"flat scanlines", flat, "run-length"},
        {"no resolution line", File(kHeader, {}), "resolution"},
        {"a resolution line of three fields", File(kHeader + "-Y 2 +X\n", two), "resolution"},
        {"a transposed picture", File(kHeader + "+X 3 -Y 2\n", two), "orientation"},
        {"a row missing", File(kHeader + "-Y 3 +X 3\n", two), "cut short"},
        {"a scanline of another length", File(kHeader + "-Y 2 +X 4\n", two), "length"},
        {"a run past the scanline", passing, "passes"},
        {"a huge picture from a few bytes", File(kHeader + "-Y 30000 +X 30000\n", two), "cut short"},
    };
    for (const Case& c : cases) {
        CImageF4 image;
        TakePictureFailure();
        EXPECT_FALSE(ReadRadianceHdrData(&image, c.file.data(), c.file.size(), nullptr)) << c.what;
        const std::string reason = TakePictureFailure();
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.what << ": " << reason;
    }
}

}  // namespace
}  // namespace tavu
