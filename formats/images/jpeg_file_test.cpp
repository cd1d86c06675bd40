// JPEG files and blocks: opaque on reading, alpha ignored on writing, damaged data refused with the
// image's size untouched by garbage, and blocks read back at their size.
#include "formats/images/jpeg_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "formats/images/picture_failure.h"
#include "image/image32.h"
#include "image/image_tile.h"
#include "platform/test_tools.h"

namespace tavu {
namespace {

using namespace testtools;

int Difference(uint32_t a, uint32_t b) {
    int most = 0;
    for (int s = 0; s < 24; s += 8) most = std::max(most, std::abs(int((a >> s) & 255) - int((b >> s) & 255)));
    return most;
}

TEST(JpegFile, FilesAndBlocksRoundTripOpaqueWithTheColoursAsStored) {
    ScratchFolder dir;
    CImage32 image(40, 24);
    image.Fill(0x001E140A);  // alpha 0: written as its colour, not composited
    image.FillRect(20, 0, 20, 24, 0xFF8090A0);
    const std::string path = dir.Path() + "/p.jpg";
    ASSERT_TRUE(SaveJpegFile(&image, path, 90));
    CImage32 back;
    ASSERT_TRUE(LoadJpegFile(back, path));
    ASSERT_EQ(back.width, 40);
    ASSERT_EQ(back.height, 24);
    EXPECT_EQ(back.GetPixel(2, 2) >> 24, 255u);
    EXPECT_LE(Difference(back.GetPixel(2, 2), 0x1E140A), 3);
    EXPECT_LE(Difference(back.GetPixel(37, 20), 0x8090A0), 3);
    EXPECT_FALSE(SaveJpegFile(nullptr, path, 90));

    uint8_t* block = nullptr;
    int32_t size = 0;
    ASSERT_TRUE(EncodeJpegToMemory(image, 90, &block, &size));
    CImage32 decoded;
    ASSERT_TRUE(DecodePsdJpegThumbnail(decoded, block, size));
    EXPECT_EQ(decoded.width, 40);
    EXPECT_EQ(decoded.height, 24);

    // Cut short, or with the data replaced: refused with a reason, never painted grey.
    for (int32_t keep : {size / 2, 200, 3}) {
        TakePictureFailure();
        EXPECT_FALSE(DecodeJpegFromMemory(decoded, block, keep)) << keep;
        EXPECT_FALSE(TakePictureFailure().empty()) << keep;
    }
    std::free(block);
    std::vector<uint8_t> text = {'n', 'o', 't', ' ', 'j', 'p', 'e', 'g'};
    EXPECT_FALSE(DecodeJpegFromMemory(decoded, text.data(), int32_t(text.size())));
    EXPECT_FALSE(LoadJpegFile(back, dir.Path() + "/missing.jpg"));
}

// A file read into tiles holds the pixels the plain reader gives, its tile rows handed over in
// order as they are complete; a file cut short is refused with its reason.
TEST(JpegFile, TilesHoldWhatThePlainReaderGives) {
    ScratchFolder dir;
    CImage32 image(300, 150);
    for (int32_t y = 0; y < 150; ++y)
        for (int32_t x = 0; x < 300; ++x) image.SetPixel(x, y, 0xFF000000u | uint32_t(x * 7 ^ y * 13) * 0x010305u);
    const std::string path = dir.Path() + "/p.jpg";
    ASSERT_TRUE(SaveJpegFile(&image, path, 80));
    CImage32 plain;
    ASSERT_TRUE(LoadJpegFile(plain, path));
    CImageTile32 tiles;
    std::vector<int32_t> done;
    ASSERT_TRUE(ReadJpegTiles32(path, &tiles, [&](int32_t row) { done.push_back(row); }));
    ASSERT_EQ(tiles.width, 300u);
    ASSERT_EQ(tiles.height, 150u);
    for (int32_t y = 0; y < 150; ++y)
        for (int32_t x = 0; x < 300; ++x) ASSERT_EQ(tiles.GetPixel(x, y), plain.GetPixel(x, y)) << x << "," << y;
    EXPECT_EQ(done, (std::vector<int32_t>{0, 1}));

    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(path, &bytes));
    bytes.resize(bytes.size() / 2);
    ASSERT_TRUE(WriteWholeFile(path, bytes));
    TakePictureFailure();
    EXPECT_FALSE(ReadJpegTiles32(path, &tiles));
    EXPECT_FALSE(TakePictureFailure().empty());
}

}  // namespace
}  // namespace tavu
