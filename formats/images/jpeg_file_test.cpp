// JPEG files and blocks: opaque on reading, alpha ignored on writing, damaged data refused with the
// image's size untouched by garbage, and blocks read back at their size.
#include "formats/images/jpeg_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "formats/images/picture_failure.h"
#include "image/image32.h"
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

}  // namespace
}  // namespace tavu
