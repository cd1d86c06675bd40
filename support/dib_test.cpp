// Packed bitmaps into images: rows bottom-up, 16-bit pixels as 5-6-5 only where the masks say so,
// 1-bit ink chosen by the palette, 8-bit values from the palette's luminance, and blocks whose
// header, palette, masks or rows do not fit refused before anything is read.
#include "support/dib.h"

#include <gtest/gtest.h>

#include "image/image1.h"
#include "image/image32.h"
#include "image/image8.h"
#include "support/dib_test_util.h"

namespace tavu {
namespace {

using testdib::Build;
using testdib::Spec;

uint32_t First32(const std::vector<uint8_t>& block) {
    CDIB dib(block.data(), block.size());
    EXPECT_TRUE(dib.IsValid());
    CImage32 image(dib.width, dib.height);
    image.Fill(0x01020304u);
    dib.ToImage32(image);
    return image.GetPixel(0, 0);
}

TEST(Dib, SixteenBitPixelsFollowTheirMasksAndDefaultToFiveFiveFive) {
    struct Case {
        std::vector<uint32_t> masks;
        uint16_t pixel;
        uint32_t expected;
    };
    const Case cases[] = {
        {{0xF800, 0x07E0, 0x001F}, 0xFFFF, 0xFFF8FCF8u},
        {{0x7C00, 0x03E0, 0x001F}, 0x7FFF, 0xFFF8F8F8u},
        {{}, 0x7FFF, 0xFFF8F8F8u},  // no masks: 5-5-5, as the format defines
        {{}, 0x001F, 0xFF0000F8u},
        {{}, 0x7C00, 0xFFF80000u},
    };
    for (const Case& c : cases) {
        Spec s;
        s.bits = 16;
        s.compression = c.masks.empty() ? platform::kDibRgb : platform::kDibBitFields;
        s.masks = c.masks;
        s.rows = {uint8_t(c.pixel), uint8_t(c.pixel >> 8), 0, 0};
        EXPECT_EQ(First32(Build(s)), c.expected) << std::hex << c.pixel;
    }
}

TEST(Dib, TrueColourRowsAreBottomUpAndKeepTheirAlpha) {
    Spec s;
    s.width = 2;
    s.height = 2;
    s.bits = 32;
    s.rows = {1, 2, 3, 0,    4,  5,  6,  0x80,  // bottom row
              7, 8, 9, 0xFF, 10, 11, 12, 0};
    const auto block = Build(s);
    CDIB read(block.data(), block.size());
    ASSERT_TRUE(read.IsValid());
    CImage32 image(2, 2);
    read.ToImage32(image);
    EXPECT_EQ(image.GetPixel(0, 0), 0xFF090807u);
    EXPECT_EQ(image.GetPixel(1, 0), 0x000C0B0Au);  // alpha 0 stays transparent
    EXPECT_EQ(image.GetPixel(1, 1), 0x80060504u);

    s.bits = 24;
    s.rows = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
    const auto rgb = Build(s);
    CDIB read24(rgb.data(), rgb.size());
    CImage32 image24(2, 2);
    read24.ToImage32(image24);
    EXPECT_EQ(image24.GetPixel(0, 0), 0xFF090807u);
    EXPECT_EQ(image24.GetPixel(1, 1), 0xFF060504u);
}

TEST(Dib, PalettedBitmapsGiveInkValues) {
    Spec s;
    s.width = 2;
    s.bits = 8;
    for (uint32_t i = 0; i < 256; ++i) s.palette.push_back(i * 0x010101u);
    s.rows = {0, 255, 0, 0};
    const auto grey = Build(s);
    CDIB dib8(grey.data(), grey.size());
    ASSERT_TRUE(dib8.IsValid());
    CImage8 image8;
    ASSERT_TRUE(image8.Resize(2, 1));
    dib8.ToImage8(image8);
    EXPECT_EQ(image8.GetPixel(0, 0), 255);  // black
    EXPECT_EQ(image8.GetPixel(1, 0), 0);    // white

    // 1 bit: the darker entry is the ink, whichever index it has.
    struct Case {
        uint32_t entry0, entry1;
        uint8_t firstByte;
        uint8_t expected;  // image byte 0 (pixel x in bit x)
    };
    const Case cases[] = {
        {0x000000, 0xFFFFFF, 0x80, 0xFE},  // leftmost white, the other seven black
        {0xFFFFFF, 0x000000, 0x80, 0x01},  // the same bits under an inverted palette
        {0x808080, 0x808080, 0x0F, 0x0F},  // a palette that does not tell: 0 bits are ink
    };
    for (const Case& c : cases) {
        Spec one;
        one.width = 8;
        one.bits = 1;
        one.palette = {c.entry0, c.entry1};
        one.rows = {c.firstByte, 0, 0, 0};
        const auto block = Build(one);
        CDIB dib(block.data(), block.size());
        ASSERT_TRUE(dib.IsValid());
        CImage1 image;
        ASSERT_TRUE(image.Resize(8, 1));
        dib.ToImage1(image);
        EXPECT_EQ(image.GetByte(0, 0), c.expected) << std::hex << c.entry0;
    }
}

TEST(Dib, PaletteSizes) {
    struct Case {
        uint32_t headerSize;
        uint16_t bits;
        uint32_t used;
        int32_t expected;
    };
    const Case cases[] = {{40, 24, 0, 0},  {40, 8, 16, 16}, {40, 8, 0, 256}, {40, 1, 0, 2},
                          {40, 8, 300, 0}, {12, 24, 0, 0},  {12, 8, 16, 256}};
    for (const Case& c : cases) {
        platform::DibInfoHeader h;
        h.size = c.headerSize;
        h.bitCount = c.bits;
        h.clrUsed = c.used;
        EXPECT_EQ(DibPaletteSize(h), c.expected) << c.headerSize << " " << c.bits << " " << c.used;
    }
}

TEST(Dib, BlocksThatDoNotFitAreRefusedBeforeAnyRead) {
    Spec good;
    good.width = 3;
    good.height = 2;
    good.bits = 8;
    good.clrUsed = 4;
    good.palette = {0, 0x404040, 0x808080, 0xFFFFFF};
    good.rows.assign(8, 1);
    const std::vector<uint8_t> ok = Build(good);
    ASSERT_TRUE(CDIB(ok.data(), ok.size()).IsValid());

    auto with = [&](auto change) {
        Spec s = good;
        change(s);
        return Build(s);
    };
    std::vector<std::pair<const char*, std::vector<uint8_t>>> bad = {
        {"last row short", std::vector<uint8_t>(ok.begin(), ok.end() - 1)},
        {"palette cut", std::vector<uint8_t>(ok.begin(), ok.begin() + 48)},
        {"header cut", std::vector<uint8_t>(ok.begin(), ok.begin() + 39)},
        {"more colours than given", with([](Spec& s) { s.clrUsed = 200; })},
        {"top-down", with([](Spec& s) { s.height = -2; })},
        {"no width", with([](Spec& s) { s.width = 0; })},
        {"huge height", with([](Spec& s) { s.height = 0x7FFFFFFF; })},
        {"huge width", with([](Spec& s) { s.width = 0x7FFFFFFF; })},
        {"run-length rows", with([](Spec& s) { s.compression = 1; })},
        {"four bits", with([](Spec& s) { s.bits = 4; })},
        {"masks cut", with([](Spec& s) {
             s.bits = 16;
             s.compression = platform::kDibBitFields;
             s.clrUsed = 0;
             s.palette.clear();
             s.rows.clear();
             s.masks = {0xF800, 0x07E0};
         })},
    };
    std::vector<uint8_t> v5 = ok;  // a later header version
    v5[0] = 124;
    bad.push_back({"version 5 header", v5});
    for (const auto& [what, block] : bad) {
        CDIB dib(block.data(), block.size());
        EXPECT_FALSE(dib.IsValid()) << what;
        CImage8 image;
        ASSERT_TRUE(image.Resize(3, 2));
        image.Fill(7);
        dib.ToImage8(image);
        EXPECT_EQ(image.GetPixel(0, 0), 7) << what;
    }
    EXPECT_FALSE(CDIB(nullptr, 0).IsValid());
}

TEST(Dib, ImagesOfAnotherSizeGetOnlyTheSharedPart) {
    Spec s;
    s.width = 2;
    s.height = 1;
    s.bits = 24;
    s.rows = {1, 2, 3, 4, 5, 6, 0, 0};
    const auto block = Build(s);
    CDIB dib(block.data(), block.size());
    CImage32 image(4, 3);
    image.Fill(0);
    dib.ToImage32(image);
    EXPECT_EQ(image.GetPixel(1, 0), 0xFF060504u);
    EXPECT_EQ(image.GetPixel(2, 0), 0u);
    EXPECT_EQ(image.GetPixel(0, 1), 0u);
}

}  // namespace
}  // namespace tavu
