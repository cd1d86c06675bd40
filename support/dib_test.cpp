// Packed bitmaps into images: rows bottom-up or top-down, 16-bit pixels as 5-6-5 only where the masks
// say so, 1-bit ink chosen by the palette, 8-bit values from the palette's luminance, run-length
// rows, later header versions, and blocks whose header, palette, masks or rows do not fit refused
// before anything is read.
#include "support/dib.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "image/image1.h"
#include "image/image32.h"
#include "image/image8.h"
#include "image/picture_limits.h"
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
        {"no width", with([](Spec& s) { s.width = 0; })},
        {"huge height", with([](Spec& s) { s.height = 0x7FFFFFFF; })},
        {"huge width", with([](Spec& s) { s.width = 0x7FFFFFFF; })},
        {"run-length rows past the row's end", with([](Spec& s) { s.compression = 1; })},
        {"masks that are not one run of bits", with([](Spec& s) {
             s.bits = 16;
             s.compression = platform::kDibBitFields;
             s.clrUsed = 0;
             s.palette.clear();
             s.masks = {0xF00F, 0x00F0, 0x0F00};
             s.rows.assign(16, 0);
         })},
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

// A run-length 8-bit bitmap of w x h, palette black, red and blue, holding the stream given.
std::vector<uint8_t> RunLength8(int32_t w, int32_t h, std::vector<uint8_t> stream) {
    Spec s;
    s.width = w;
    s.height = h;
    s.bits = 8;
    s.compression = 1;
    s.clrUsed = 3;
    s.palette = {0x000000, 0xFF0000, 0x0000FF};
    s.rows = std::move(stream);
    return Build(s);
}

// n runs of 255 pixels of index 1, then the end of the bitmap.
std::vector<uint8_t> FullRuns(size_t n) {
    std::vector<uint8_t> stream;
    for (size_t i = 0; i < n; ++i) stream.insert(stream.end(), {255, 1});
    stream.insert(stream.end(), {0, 1});
    return stream;
}

// What files carry besides the clipboard's bitmaps: top-down rows, 4-bit palettes, run-length rows
// (with their jumps), later header versions with their masks in the header, and the core header.
TEST(Dib, TopDownFourBitRunLengthAndLaterHeadersAreRead) {
    Spec s;
    s.width = 3;
    s.height = -2;  // top row first
    s.bits = 4;
    s.clrUsed = 3;
    s.palette = {0x000000, 0xFF0000, 0x0000FF};
    s.rows = {0x01, 0x20, 0, 0, 0x22, 0x10, 0, 0};
    auto block = Build(s);
    CDIB four(block.data(), block.size());
    ASSERT_TRUE(four.IsValid()) << four.Failure();
    EXPECT_TRUE(four.IsTopDown());
    CImage32 image(3, 2);
    four.ToImage32(image);
    EXPECT_EQ(image.GetPixel(0, 0), 0xFF000000u);
    EXPECT_EQ(image.GetPixel(1, 0), 0xFFFF0000u);
    EXPECT_EQ(image.GetPixel(2, 0), 0xFF0000FFu);
    EXPECT_EQ(image.GetPixel(0, 1), 0xFF0000FFu);
    EXPECT_EQ(image.GetPixel(2, 1), 0xFFFF0000u);

    // Run-length 8 bits: a run, a jump right and up, literal pixels (padded), end of bitmap.
    block = RunLength8(4, 2, {2, 1, 0, 2, 1, 1, 0, 3, 2, 2, 1, 0, 0, 1});
    CDIB rle(block.data(), block.size());
    ASSERT_TRUE(rle.IsValid()) << rle.Failure();
    CImage32 runs(4, 2);
    rle.ToImage32(runs);
    // Bottom row: two of index 1, the rest skipped (index 0); top row from x 3 after the jump: index 2.
    EXPECT_EQ(runs.GetPixel(0, 1), 0xFFFF0000u);
    EXPECT_EQ(runs.GetPixel(2, 1), 0xFF000000u);
    EXPECT_EQ(runs.GetPixel(3, 0), 0xFF0000FFu);
    EXPECT_EQ(runs.GetPixel(0, 0), 0xFF000000u);
    block = RunLength8(4, 2, {2, 1, 0, 0, 9, 1});  // the stream ends in the middle of the top row
    CDIB cut(block.data(), block.size());
    EXPECT_FALSE(cut.IsValid());
    EXPECT_NE(std::string(cut.Failure()).find("run-length"), std::string::npos);

    // A 108-byte header with its masks in the header: red in the lowest byte, alpha in the top one.
    std::vector<uint8_t> v4(108, 0);
    platform::DibInfoHeader h;
    h.size = 108;
    h.width = 1;
    h.height = 1;
    h.bitCount = 32;
    h.compression = platform::kDibBitFields;
    platform::WriteDibInfoHeader(h, v4.data());
    const uint32_t masks[4] = {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000};
    for (int i = 0; i < 4; ++i) platform::StoreLe32(v4.data() + 40 + 4 * i, masks[i]);
    v4.insert(v4.end(), {0x11, 0x22, 0x33, 0x80});
    CDIB later(v4.data(), v4.size());
    ASSERT_TRUE(later.IsValid()) << later.Failure();
    CImage32 one(1, 1);
    later.ToImage32(one);
    EXPECT_EQ(one.GetPixel(0, 0), 0x80112233u);

    // The 12-byte core header: 16-bit sizes and 3-byte palette entries.
    std::vector<uint8_t> core = {12, 0, 0, 0, 2, 0, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x40, 0, 0, 0};
    CDIB old(core.data(), core.size());
    ASSERT_TRUE(old.IsValid()) << old.Failure();
    CImage32 pair(2, 1);
    old.ToImage32(pair);
    EXPECT_EQ(pair.GetPixel(0, 0), 0xFF000000u);
    EXPECT_EQ(pair.GetPixel(1, 0), 0xFFFFFFFFu);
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

// A stream of a thousand bytes can say "32760 x 32760, then stop": the reader refuses what its
// bytes cannot honestly code (two bytes for 255 pixels) from the header and the stream's length,
// before a row is decoded; small pictures may still pass over most of themselves.
TEST(Dib, RunLengthStreamsFarShorterThanTheirPictureAreRefused) {
    struct Case {
        const char* what;
        int32_t w, h;
        size_t runs;
        bool valid;
    };
    const Case cases[] = {
        {"32760 x 32760 from a few runs", 32760, 32760, 8, false},
        {"4000 x 4000 from 500 runs", 4000, 4000, 500, false},
        {"256 x 256 ended at once", 256, 256, 0, true},
        {"400 x 400 ended at once", 400, 400, 0, false},
        {"400 x 400 from 630 full runs", 400, 400, 630, true},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> block = RunLength8(c.w, c.h, FullRuns(c.runs));
        CDIB dib(block.data(), block.size());
        EXPECT_EQ(dib.IsValid(), c.valid) << c.what;
        if (!c.valid) {
            EXPECT_EQ(std::string(dib.Failure()), "the bitmap's run-length data is too short for its size")
                << c.what;
            EXPECT_EQ(dib.width, 0) << c.what;
        }
    }
}

// Run-length rows are decoded one at a time, bottom row first, straight into the converters'
// target: every row arrives once, rows after the end of the bitmap as index 0, and a run-length
// stream is never read a row at a time out of order.
TEST(Dib, RunLengthRowsArriveOnceEachBottomRowFirst) {
    // 300 x 300: each row one run of 255 and one of 45, the top rows cut off by the end of the bitmap.
    std::vector<uint8_t> stream;
    for (int row = 0; row < 290; ++row) stream.insert(stream.end(), {255, uint8_t(1 + row % 2), 45, 2, 0, 0});
    stream.insert(stream.end(), {0, 1});
    const auto block = RunLength8(300, 300, stream);
    CDIB dib(block.data(), block.size());
    ASSERT_TRUE(dib.IsValid()) << dib.Failure();
    EXPECT_TRUE(dib.IsRunLength());
    std::vector<int32_t> order;
    dib.ForEachRowIndices([&](int32_t y, const uint8_t* indices) {
        order.push_back(y);
        const int32_t fromBottom = 299 - y;
        const uint8_t first = fromBottom < 290 ? uint8_t(1 + fromBottom % 2) : 0;
        ASSERT_EQ(indices[0], first) << y;
        ASSERT_EQ(indices[299], fromBottom < 290 ? 2 : 0) << y;
    });
    ASSERT_EQ(order.size(), 300u);
    for (int32_t i = 0; i < 300; ++i) EXPECT_EQ(order[size_t(i)], 299 - i);

    CImage32 image(300, 300);
    dib.ToImage32(image);
    EXPECT_EQ(image.GetPixel(0, 299), 0xFFFF0000u);
    EXPECT_EQ(image.GetPixel(0, 298), 0xFF0000FFu);
    EXPECT_EQ(image.GetPixel(260, 299), 0xFF0000FFu);
    EXPECT_EQ(image.GetPixel(0, 0), 0xFF000000u);
    CImage8 ink;
    ASSERT_TRUE(ink.Resize(300, 300));
    dib.ToImage8(ink);
    EXPECT_EQ(ink.GetPixel(0, 0), 255);
    EXPECT_LT(ink.GetPixel(0, 299), 255);

    uint32_t untouched[300];
    std::fill(std::begin(untouched), std::end(untouched), 0x12345678u);
    dib.DecodeRow32(0, untouched);
    EXPECT_EQ(untouched[0], 0x12345678u);
}

// The size a bitmap declares is held to the limit of the use in force before anything is read: a
// brush tip, a pattern and a paste each refuse what a document would take.
TEST(Dib, TheDeclaredSizeIsHeldToTheUseInForce) {
    Spec s;
    s.width = 5000;
    s.height = 2;
    s.bits = 8;
    s.clrUsed = 2;
    s.palette = {0, 0xFFFFFF};
    s.rows.assign(size_t(platform::DibRowStride(5000, 8)) * 2, 1);
    const auto block = Build(s);
    EXPECT_TRUE(CDIB(block.data(), block.size()).IsValid());
    {
        CPictureUseScope tip(EPictureUse::kBrushTip);
        CDIB dib(block.data(), block.size());
        EXPECT_FALSE(dib.IsValid());
        EXPECT_EQ(std::string(dib.Failure()),
                  "the picture (5000 x 2 pixels) is larger than a brush tip may be");
    }
    {
        CPictureUseScope pattern(EPictureUse::kPattern);
        EXPECT_TRUE(CDIB(block.data(), block.size()).IsValid());
    }
    // The run-length bomb is refused by the size of a pattern before its stream is looked at.
    const auto bomb = RunLength8(32760, 32760, FullRuns(1));
    CPictureUseScope pattern(EPictureUse::kPattern);
    CDIB dib(bomb.data(), bomb.size());
    EXPECT_EQ(std::string(dib.Failure()),
              "the picture (32760 x 32760 pixels) is larger than a pattern may be");
}

}  // namespace
}  // namespace tavu
