#include "formats/images/picture_decode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

#include "image/test_fixture_path.h"

namespace tavu {
namespace {

std::vector<uint8_t> Seed(const char* name) {
    std::ifstream in(TestFixturePath(std::string("fuzz_seeds/picture_decode/") + name), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

constexpr EPictureUse kUses[] = {EPictureUse::kBrushTip, EPictureUse::kPattern, EPictureUse::kObjectImage};

TEST(PictureDecode, PngAndJpegForEveryUse) {
    const std::vector<uint8_t> png = Seed("three_by_two.png");
    const std::vector<uint8_t> jpg = Seed("sixteen.jpg");
    ASSERT_FALSE(png.empty());
    ASSERT_FALSE(jpg.empty());
    for (EPictureUse use : kUses) {
        CImage32 image;
        ASSERT_TRUE(DecodePictureBytes(png.data(), png.size(), "PNG", use, nullptr, &image));
        ASSERT_EQ(image.width, 3);
        ASSERT_EQ(image.height, 2);
        EXPECT_EQ(image.GetPixel(0, 0), 0xFFFF0000u);
        EXPECT_EQ(image.GetPixel(2, 1), 0xFF0A141Eu);
        ASSERT_TRUE(DecodePictureBytes(jpg.data(), jpg.size(), "jpeg", use, nullptr, &image));
        EXPECT_EQ(image.width, 16);
        EXPECT_NEAR(int((image.GetPixel(8, 8) >> 16) & 0xFF), 200, 3);
        // The extension chooses the format.
        EXPECT_FALSE(DecodePictureBytes(png.data(), png.size(), "gif", use, nullptr, &image));
        EXPECT_LE(image.width, 1);
    }
}

// A few hundred bytes of JPEG that declare 14616 x 15128 pixels: refused from the header for every
// use, before any pixel is allocated or decoded.
TEST(PictureDecode, AHeaderDeclaringAHugePictureIsRefusedForEveryUse) {
    const std::vector<uint8_t> bomb = Seed("declares_14616x15128.jpg");
    ASSERT_LT(bomb.size(), 1000u);
    for (EPictureUse use : kUses) {
        CPictureBudget budget;
        CImage32 image;
        EXPECT_FALSE(DecodePictureBytes(bomb.data(), bomb.size(), "jpg", use, &budget, &image));
        EXPECT_LE(image.width, 1);
        EXPECT_EQ(budget.Left(), kPicturePixelsPerFile);
    }
}

TEST(PictureDecode, EachUseHasItsOwnLimitAndAFileSharesOneBudget) {
    // A brush tip is the smallest, a picture object the largest.
    EXPECT_LT(PictureSizeLimit(EPictureUse::kBrushTip).pixels, PictureSizeLimit(EPictureUse::kPattern).pixels);
    EXPECT_LT(PictureSizeLimit(EPictureUse::kPattern).pixels, PictureSizeLimit(EPictureUse::kObjectImage).pixels);
    EXPECT_LE(PictureSizeLimit(EPictureUse::kObjectImage).side, kMaxImageSide);
    EXPECT_LT(PictureSizeLimit(EPictureUse::kObjectImage).pixels, kPicturePixelsPerFile);

    const std::vector<uint8_t> jpg = Seed("sixteen.jpg");
    CPictureBudget budget(16 * 16 + 100);
    CImage32 image;
    EXPECT_TRUE(DecodePictureBytes(jpg.data(), jpg.size(), "jpg", EPictureUse::kObjectImage, &budget, &image));
    EXPECT_EQ(budget.Left(), 100);
    // The second picture of the same file no longer fits; the budget keeps what was left.
    EXPECT_FALSE(DecodePictureBytes(jpg.data(), jpg.size(), "jpg", EPictureUse::kObjectImage, &budget, &image));
    EXPECT_LE(image.width, 1);
    EXPECT_EQ(budget.Left(), 100);
    EXPECT_FALSE(budget.Take(101));
    EXPECT_FALSE(budget.Take(-1));
    EXPECT_TRUE(budget.Take(100));
    EXPECT_EQ(budget.Left(), 0);
}

// The size a header declares, read from the picture's first bytes alone, as an import weighs the
// pictures of a file before decoding any: a PNG's first 24 bytes, a JPEG's bytes up to its frame
// header. A JPEG declaring more than its reader takes is not read: it will not be made.
TEST(PictureDecode, TheSizeAHeaderDeclaresIsReadFromTheFirstBytes) {
    const std::vector<uint8_t> png = Seed("three_by_two.png"), jpg = Seed("sixteen.jpg"),
                               bomb = Seed("declares_14616x15128.jpg");
    const struct {
        const char* what;
        const std::vector<uint8_t>& bytes;
        size_t first;
        const char* ext;
        bool read;
        int32_t width, height;
    } cases[] = {
        {"a PNG, whole", png, png.size(), "png", true, 3, 2},
        {"a PNG's signature and header chunk", png, 24, "PNG", true, 3, 2},
        {"a PNG cut inside its header chunk", png, 20, "png", false, 0, 0},
        {"a JPEG, whole", jpg, jpg.size(), "jpg", true, 16, 16},
        {"a JPEG declaring more than its reader takes", bomb, bomb.size(), "jpeg", false, 0, 0},
        {"a JPEG cut before its frame header", jpg, 4, "jpg", false, 0, 0},
        {"a PNG named as a JPEG", png, png.size(), "jpg", false, 0, 0},
        {"another format", png, png.size(), "gif", false, 0, 0},
    };
    for (const auto& c : cases) {
        int32_t w = -1, h = -1;
        EXPECT_EQ(PictureBytesSize(c.bytes.data(), std::min(c.first, c.bytes.size()), c.ext, &w, &h), c.read)
            << c.what;
        EXPECT_EQ(w, c.width) << c.what;
        EXPECT_EQ(h, c.height) << c.what;
    }
}

}  // namespace
}  // namespace tavu
