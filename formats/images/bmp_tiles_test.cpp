// BMP files of documents: the three writers' files read back at their depth, the probe's choice of
// reader, the resolution, and the kinds the tiled readers leave to the loader of every BMP (which
// always gives opaque 32-bit pixels).
#include "formats/images/bmp_tiles.h"

#include <gtest/gtest.h>

#include <vector>

#include "formats/images/picture_failure.h"
#include "image/runtime_info.h"
#include "platform/test_tools.h"
#include "support/bmp_file.h"

namespace tavu {
namespace {

using namespace testtools;

void Put32(std::vector<uint8_t>& f, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) f[at + i] = uint8_t(v >> (8 * i));
}

// A BMP file with a 40-byte header, the palette and the rows as given (bottom row first, padded).
std::vector<uint8_t> Bmp(int32_t w, int32_t h, uint16_t bits, const std::vector<uint32_t>& palette,
                         const std::vector<uint8_t>& rows, uint32_t compression = 0, uint32_t ppm = 2835) {
    std::vector<uint8_t> f(54, 0);
    f[0] = 'B';
    f[1] = 'M';
    Put32(f, 10, uint32_t(54 + 4 * palette.size()));
    Put32(f, 14, 40);
    Put32(f, 18, uint32_t(w));
    Put32(f, 22, uint32_t(h));
    f[26] = 1;
    f[28] = uint8_t(bits);
    Put32(f, 30, compression);
    Put32(f, 38, ppm);
    Put32(f, 42, ppm);
    Put32(f, 46, uint32_t(palette.size()));
    for (uint32_t c : palette) {
        f.resize(f.size() + 4);
        Put32(f, f.size() - 4, c);
    }
    f.insert(f.end(), rows.begin(), rows.end());
    Put32(f, 2, uint32_t(f.size()));
    return f;
}

std::vector<uint32_t> GreyRamp() {
    std::vector<uint32_t> p;
    for (uint32_t i = 0; i < 256; ++i) p.push_back(i * 0x010101u);
    return p;
}

TEST(BmpTiles, EachDepthReadsBackThroughItsReader) {
    SetBlendCpuLevelForTesting(3);  // the level of every x86-64 processor
    ScratchFolder dir;
    // Widths that need padding: 1 at 24 bits (3 + 1 bytes), 3 at 8 bits (3 + 1), 33 at 1 bit (5 + 3).
    CImageTile32 rgb;
    rgb.Resize(1, 2);
    rgb.SetPixel(0, 0, 0xFF123456);
    rgb.SetPixel(0, 1, 0x00ABCDEF);  // transparent: white
    CImageTile8 grey;
    grey.Resize(3, 2);
    grey.SetPixel(0, 0, 255);
    grey.SetPixel(2, 1, 77);
    CImageTile1 bits;
    bits.Resize(33, 2);
    bits.SetPixel(0, 0, 1);
    bits.SetPixel(32, 1, 1);
    ASSERT_TRUE(SaveBmpTiles24(rgb, dir.Path() + "/24.bmp", 600, nullptr));
    ASSERT_TRUE(SaveBmpTiles8(grey, dir.Path() + "/8.bmp", 72, nullptr));
    ASSERT_TRUE(SaveBmpTiles1(bits, dir.Path() + "/1.bmp", 300, nullptr));

    std::vector<uint8_t> f;
    ASSERT_TRUE(ReadWholeFile(dir.Path() + "/24.bmp", &f));
    EXPECT_EQ(f.size(), 54u + 2 * 4);
    ASSERT_TRUE(ReadWholeFile(dir.Path() + "/8.bmp", &f));
    EXPECT_EQ(f.size(), 1078u + 2 * 4);
    ASSERT_TRUE(ReadWholeFile(dir.Path() + "/1.bmp", &f));
    EXPECT_EQ(f.size(), 62u + 2 * 8);

    struct Probe {
        const char* file;
        int32_t bits;
        bool colour;
    };
    for (const Probe& p : {Probe{"/24.bmp", 24, false}, Probe{"/8.bmp", 8, false}, Probe{"/1.bmp", 1, false}}) {
        int32_t bitCount = 0;
        bool compressed = true, colour = true;
        ASSERT_TRUE(ProbeBmpFile(dir.Path() + p.file, &bitCount, &compressed, &colour)) << p.file;
        EXPECT_EQ(bitCount, p.bits);
        EXPECT_FALSE(compressed);
        EXPECT_EQ(colour, p.colour);
    }
    CImageTile32 r32;
    CImageTile8 r8;
    CImageTile1 r1;
    int32_t dpi = 0;
    ASSERT_TRUE(ReadBmpTiles24(&r32, dir.Path() + "/24.bmp", &dpi, nullptr));
    EXPECT_EQ(dpi, 600);
    EXPECT_EQ(r32.GetPixel(0, 0), 0xFF123456u);
    EXPECT_EQ(r32.GetPixel(0, 1), 0xFFFFFFFFu);
    ASSERT_TRUE(ReadBmpTiles8Grey(&r8, dir.Path() + "/8.bmp", &dpi, nullptr));
    EXPECT_EQ(dpi, 72);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(r8.GetPixel(x, y), grey.GetPixel(x, y));
    ASSERT_TRUE(ReadBmpTiles1(&r1, dir.Path() + "/1.bmp", &dpi, nullptr));
    EXPECT_EQ(dpi, 300);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 33; ++x) EXPECT_EQ(r1.GetPixel(x, y), bits.GetPixel(x, y)) << x << "," << y;
    // A reader of another depth refuses the file.
    EXPECT_FALSE(ReadBmpTiles24(&r32, dir.Path() + "/8.bmp", &dpi, nullptr));
}

TEST(BmpTiles, PalettesResolutionsAndTheFilesOnlyTheLoaderTakes) {
    ScratchFolder dir;
    const std::string path = dir.Path() + "/t.bmp";
    std::vector<uint32_t> grey = GreyRamp();
    grey[5] = 0x00FF0000;  // one colour entry: a 32-bit layer
    ASSERT_TRUE(WriteWholeFile(path, Bmp(2, 1, 8, grey, {5, 200, 0, 0})));
    int32_t bits = 0, dpi = 0;
    bool compressed = false, colour = false;
    ASSERT_TRUE(ProbeBmpFile(path, &bits, &compressed, &colour));
    EXPECT_TRUE(colour);
    CImageTile32 r32;
    ASSERT_TRUE(ReadBmpTiles8Colour(&r32, path, &dpi, nullptr));
    EXPECT_EQ(dpi, 72);  // 2835 pixels a metre
    EXPECT_EQ(r32.GetPixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(r32.GetPixel(1, 0), 0xFFC8C8C8u);

    // 16 colours used: exactly 16 entries precede the rows. No resolution: dpi 0.
    std::vector<uint32_t> sixteen(grey.begin(), grey.begin() + 16);
    ASSERT_TRUE(WriteWholeFile(path, Bmp(2, 1, 8, sixteen, {15, 1, 0, 0}, 0, 0)));
    CImageTile8 r8;
    ASSERT_TRUE(ReadBmpTiles8Grey(&r8, path, &dpi, nullptr));
    EXPECT_EQ(dpi, 0);
    EXPECT_EQ(r8.GetPixel(0, 0), 255 - 15);
    EXPECT_EQ(r8.GetPixel(1, 0), 255 - 1);

    // 1 bit with the palette (white, black): index 1 is black, the ink, without inverting.
    ASSERT_TRUE(WriteWholeFile(path, Bmp(8, 1, 1, {0xFFFFFF, 0}, {0x81, 0, 0, 0})));
    CImageTile1 r1;
    ASSERT_TRUE(ReadBmpTiles1(&r1, path, &dpi, nullptr));
    EXPECT_EQ(r1.GetPixel(0, 0), 1);
    EXPECT_EQ(r1.GetPixel(1, 0), 0);
    EXPECT_EQ(r1.GetPixel(7, 0), 1);

    // Run-length rows: refused by the probe, read by the loader as opaque colours.
    ASSERT_TRUE(WriteWholeFile(path, Bmp(4, 2, 8, {0x0000FF, 0x00FF00}, {4, 1, 0, 0, 2, 0, 2, 1, 0, 1}, 1)));
    EXPECT_FALSE(ProbeBmpFile(path, &bits, &compressed, &colour));
    EXPECT_TRUE(compressed);
    CImage32 image;
    ASSERT_TRUE(LoadBmpFile(image, path));
    EXPECT_EQ(image.GetPixel(0, 1), 0xFF00FF00u);  // the bottom row: four of entry 1
    EXPECT_EQ(image.GetPixel(3, 1), 0xFF00FF00u);
    EXPECT_EQ(image.GetPixel(0, 0), 0xFF0000FFu);
    EXPECT_EQ(image.GetPixel(2, 0), 0xFF00FF00u);

    // 32-bit pixels lose their alpha in the loader.
    ASSERT_TRUE(WriteWholeFile(path, Bmp(1, 1, 32, {}, {1, 2, 3, 4})));
    ASSERT_TRUE(LoadBmpFile(image, path));
    EXPECT_EQ(image.GetPixel(0, 0), 0xFF030201u);

    // A damaged file: the reason comes with the refusal.
    std::vector<uint8_t> cut = Bmp(4, 4, 24, {}, std::vector<uint8_t>(48, 9));
    cut.resize(cut.size() - 5);
    ASSERT_TRUE(WriteWholeFile(path, cut));
    TakePictureFailure();
    EXPECT_FALSE(LoadBmpFile(image, path));
    EXPECT_NE(TakePictureFailure().find("cut short"), std::string::npos);
}

}  // namespace
}  // namespace tavu
