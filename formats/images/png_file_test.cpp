// PNG files: what the four writers put in the file and the readers give back, how the decoder
// delivers the colour types, and that damaged files end with false instead of ending the program.
#include "formats/images/png_file.h"

#include <gtest/gtest.h>

#include <csetjmp>
#include <cstring>
#include <utility>
#include <vector>

#include <zlib.h>

#include "formats/images/picture_failure.h"
#include "platform/test_tools.h"

namespace tavu {
namespace {

using namespace testtools;

// A PNG file written by libpng's simplified interface (independent of the writers under test).
std::vector<uint8_t> Encode(uint32_t w, uint32_t h, uint32_t format, const std::vector<uint8_t>& pixels,
                            const std::vector<uint8_t>& colourMap = {}, uint32_t entries = 0) {
    // libpng sizes the output itself: the first call gets no buffer and only puts the bytes needed
    // in `size`, the second encodes into a vector that large. A zero row stride means rows without
    // padding, and the zero before the pixels keeps linear input at 16 bits a sample instead of
    // converting it to 8.
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = w;
    image.height = h;
    image.format = format;
    image.colormap_entries = entries;
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0,
                              colourMap.empty() ? nullptr : colourMap.data());
    std::vector<uint8_t> out(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0,
                                          colourMap.empty() ? nullptr : colourMap.data()));
    // The second call sets `size` to the bytes it really wrote, so any spare room is cut off the
    // end of the file.
    out.resize(size);
    return out;
}

TEST(PngFile, WrittenPlanesReadBackAtTheirDepth) {
    ScratchFolder dir;
    CImageTile32 rgba;
    rgba.Resize(130, 2);
    rgba.SetPixel(0, 0, 0x80102030);
    rgba.SetPixel(129, 1, 0xFF405060);
    // (1, 0) and the rest are transparent black.
    CImageTile8 grey;
    grey.Resize(5, 2);
    grey.SetPixel(1, 0, 255);
    // 40 goes into the file as 255 - 40 = 215, and ReadPngTiles8 turns that back into 255 - 215 =
    // 40.
    grey.SetPixel(4, 1, 40);
    CImageTile1 bits;
    bits.Resize(9, 1);
    bits.SetPixel(8, 0, 1);
    ASSERT_TRUE(SavePngTiles32(dir.Path() + "/32.png", rgba, nullptr));
    ASSERT_TRUE(SavePngTiles24(dir.Path() + "/24.png", rgba, nullptr));
    ASSERT_TRUE(SavePngTiles8(dir.Path() + "/8.png", grey, nullptr));
    ASSERT_TRUE(SavePngTiles1(dir.Path() + "/1.png", bits, nullptr));

    struct Expect {
        const char* file;
        int32_t depth, colourType;
    };
    // The bilevel plane is written at 8 bits a sample as well, so it opens with the same depth and
    // colour type as the grey one.
    for (const Expect& e : {Expect{"/32.png", 32, 6}, Expect{"/24.png", 24, 2}, Expect{"/8.png", 8, 0},
                            Expect{"/1.png", 8, 0}}) {
        CPngDecoder d;
        ASSERT_TRUE(d.Open(dir.Path() + e.file)) << e.file;
        EXPECT_EQ(d.depth, e.depth) << e.file;
        EXPECT_EQ(d.colourType, e.colourType) << e.file;
    }
    CPngDecoder d32;
    ASSERT_TRUE(d32.Open(dir.Path() + "/32.png"));
    CImageTile32 back;
    ASSERT_TRUE(ReadPngTiles32(d32, &back, nullptr));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 130; ++x) ASSERT_EQ(back.GetPixel(x, y), rgba.GetPixel(x, y)) << x;
    // RGB drops alpha without compositing: a transparent pixel is black.
    CPngDecoder d24;
    ASSERT_TRUE(d24.Open(dir.Path() + "/24.png"));
    CImage32 flat;
    ASSERT_TRUE(ReadPngRows32(d24, &flat, nullptr));
    // Only 10 20 30 of 0x80102030 is in the RGB file; the reader fills in the full alpha.
    EXPECT_EQ(flat.GetPixel(0, 0), 0xFF102030u);
    EXPECT_EQ(flat.GetPixel(1, 0), 0xFF000000u);
    // Grey is written as 255 - value and read back as the value; absent tiles are white.
    CPngDecoder d8;
    ASSERT_TRUE(d8.Open(dir.Path() + "/8.png"));
    CImageTile8 grey8;
    ASSERT_TRUE(ReadPngTiles8(d8, &grey8, nullptr));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(grey8.GetPixel(x, y), grey.GetPixel(x, y));
    // A bilevel plane is a grey file of only 0 and 255.
    CPngDecoder d1;
    ASSERT_TRUE(d1.Open(dir.Path() + "/1.png"));
    CImage32 one;
    ASSERT_TRUE(ReadPngRows32(d1, &one, nullptr));
    // The clear bit at x = 7 was written as 255 and the set one at x = 8 as 0, which come out as
    // opaque white and opaque black.
    EXPECT_EQ(one.GetPixel(7, 0), 0xFFFFFFFFu);
    EXPECT_EQ(one.GetPixel(8, 0), 0xFF000000u);
    // A transfer is made once per decoder.
    EXPECT_FALSE(ReadPngRows32(d1, &one, nullptr));
}

TEST(PngFile, ColourTypesAsTheDecoderDeliversThem) {
    ScratchFolder dir;
    const std::string path = dir.Path() + "/t.png";
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        int32_t depth;
        uint32_t first;  // 32-bit pixel (0, 0)
        int ink;         // 8-bit plane value at (0, 0); -1: not a grey file
    };
    const std::vector<uint8_t> map = {255, 0, 0, 255, 0, 0, 255, 0};  // RGBA entries: red, blue with alpha 0
    // The 16-bit samples are given low byte first: red 0x1234, green 0xFF00, blue 0x5678, whose
    // high bytes make 0xFF12FF56. In the palette case the first pixel is index 1, blue with alpha
    // 0; the 32-bit reader gives 0x000000FF, while the 8-bit one leaves alpha out and stores 255 -
    // (0 + 0 + 255) / 3 = 170.
    const Case cases[] = {
        {"16-bit RGB keeps the high byte", Encode(1, 1, PNG_FORMAT_RGB | PNG_FORMAT_FLAG_LINEAR, {0x34, 0x12, 0, 0xFF, 0x78, 0x56}),
         24, 0xFF12FF56u, -1},
        {"grey with alpha", Encode(1, 1, PNG_FORMAT_GA, {0x40, 0x80}), 32, 0x80404040u, -1},
        {"palette with transparency", Encode(2, 1, PNG_FORMAT_RGBA_COLORMAP, {1, 0}, map, 2), 8, 0x000000FFu, 255 - 85},
        {"grey", Encode(1, 1, PNG_FORMAT_GRAY, {0x30}), 8, 0xFF303030u, 255 - 0x30},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteWholeFile(path, c.file));
        CPngDecoder d;
        ASSERT_TRUE(d.Open(path)) << c.what << TakePictureFailure();
        EXPECT_EQ(d.depth, c.depth) << c.what;
        CImage32 image;
        ASSERT_TRUE(ReadPngRows32(d, &image, nullptr)) << c.what;
        EXPECT_EQ(image.GetPixel(0, 0), c.first) << c.what;
        // A second decoder is opened because the first has spent its one transfer on the 32-bit
        // image.
        if (c.ink >= 0) {
            CPngDecoder d8;
            ASSERT_TRUE(d8.Open(path));
            CImageTile8 plane;
            ASSERT_TRUE(ReadPngTiles8(d8, &plane, nullptr)) << c.what;
            EXPECT_EQ(plane.GetPixel(0, 0), c.ink) << c.what;
        }
    }
}

// A grey or RGBA file of w x h written by libpng's own writer, interlaced or not.
std::vector<uint8_t> EncodeRows(uint32_t w, uint32_t h, bool rgba, bool interlaced,
                                const std::vector<uint8_t>& pixels) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // An error in libpng jumps back to here. The caller then gets an empty file, which Open
    // refuses, so the test using it stops at its next assertion.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
            bytes->insert(bytes->end(), data, data + n);
        },
        nullptr);
    png_set_IHDR(png, info, w, h, 8, rgba ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_GRAY,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_bytep> rows(h);
    for (uint32_t y = 0; y < h; ++y) rows[y] = const_cast<png_bytep>(pixels.data()) + y * w * (rgba ? 4 : 1);
    // libpng keeps these row pointers, not the pixels, so `rows` and `pixels` have to stay in
    // place until png_write_png is done.
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Interlaced files are read pass by pass into the tiles, with no copy of the whole picture: every
// reader gives the pixels of the same file written without interlacing, down to sizes whose
// passes are empty.
TEST(PngFile, InterlacedFilesGiveTheirPixelsPassByPass) {
    ScratchFolder dir;
    // At 3 x 2 the Adam7 passes 2 and 3, which start at column 4 and row 4, and pass 5, which
    // starts at row 2, hold nothing; at 1 x 1 the first pass holds the only pixel.
    for (const auto& [w, h] : {std::pair<uint32_t, uint32_t>{13, 11}, {300, 9}, {3, 2}, {1, 1}}) {
        for (const bool rgba : {false, true}) {
            std::vector<uint8_t> pixels(size_t(w) * h * (rgba ? 4 : 1));
            // Neighbouring bytes differ by 37 or 38 modulo 256, so a value put one place off
            // shows.
            for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 37 + i / 7);
            const std::string plain = dir.Path() + "/plain.png", laced = dir.Path() + "/laced.png";
            ASSERT_TRUE(WriteWholeFile(plain, EncodeRows(w, h, rgba, false, pixels)));
            ASSERT_TRUE(WriteWholeFile(laced, EncodeRows(w, h, rgba, true, pixels)));
            // Each decoder serves one transfer: a and d are for the plain file, b and c for the
            // interlaced one.
            CPngDecoder a, b, c, d;
            ASSERT_TRUE(a.Open(plain) && b.Open(laced) && c.Open(laced) && d.Open(plain));
            EXPECT_EQ(b.interlaceType, PNG_INTERLACE_ADAM7);
            CImage32 expected, flat;
            CImageTile32 tiles;
            ASSERT_TRUE(ReadPngRows32(a, &expected, nullptr));
            ASSERT_TRUE(ReadPngRows32(b, &flat, nullptr));
            ASSERT_TRUE(ReadPngTiles32(c, &tiles, nullptr));
            for (uint32_t y = 0; y < h; ++y)
                for (uint32_t x = 0; x < w; ++x) {
                    ASSERT_EQ(flat.GetPixel(int32_t(x), int32_t(y)),
                              expected.GetPixel(int32_t(x), int32_t(y)))
                        << w << "x" << h << " " << x << "," << y;
                    ASSERT_EQ(tiles.GetPixel(int32_t(x), int32_t(y)),
                              expected.GetPixel(int32_t(x), int32_t(y)))
                        << w << "x" << h << " " << x << "," << y;
                }
            // An RGBA file opens with depth 32, which ReadPngTiles8 refuses.
            if (rgba) continue;
            CPngDecoder e;
            ASSERT_TRUE(e.Open(laced));
            CImageTile8 grey, greyPlain;
            ASSERT_TRUE(ReadPngTiles8(e, &grey, nullptr));
            ASSERT_TRUE(ReadPngTiles8(d, &greyPlain, nullptr));
            for (uint32_t y = 0; y < h; ++y)
                for (uint32_t x = 0; x < w; ++x)
                    ASSERT_EQ(grey.GetPixel(int32_t(x), int32_t(y)),
                              greyPlain.GetPixel(int32_t(x), int32_t(y)))
                        << w << "x" << h << " " << x << "," << y;
        }
    }
}

TEST(PngFile, DamagedFilesEndWithFalseAndAReason) {
    ScratchFolder dir;
    const std::string path = dir.Path() + "/d.png";
    std::vector<uint8_t> good = Encode(64, 64, PNG_FORMAT_RGBA, std::vector<uint8_t>(64 * 64 * 4, 0x5A));
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        bool opens;
        const char* says = nullptr;
    };
    // The end chunk takes the last 12 bytes, so cutting 30 also removes 18 from the chunk before
    // it. The header stays whole: the file opens and fails only when its rows are read.
    std::vector<uint8_t> cut(good.begin(), good.begin() + long(good.size()) - 30);
    std::vector<uint8_t> crc = good;
    // The 12-byte end chunk is preceded by the 4-byte checksum of the chunk before it, and size -
    // 16 is the first byte of that checksum.
    crc[crc.size() - 16] ^= 0xFF;  // inside the last data chunk, before the end chunk
    // The signature takes 8 bytes and the header chunk's length and type 4 each, so the width is
    // the big-endian number at bytes 16 to 19: 0x7FF9 = 32761.
    std::vector<uint8_t> huge = good;
    // Width 32761, with the header's checksum made to match.
    huge[16] = 0;
    huge[17] = 0;
    huge[18] = 0x7F;
    huge[19] = 0xF9;
    // A chunk's checksum covers its type and data but not its length: 4 + 13 = 17 bytes from byte
    // 12. It is stored right behind them, at 12 + 17 = 29, highest byte first.
    const uLong sum = crc32(0, huge.data() + 12, 17);
    for (int i = 0; i < 4; ++i) huge[29 + size_t(i)] = uint8_t(sum >> (24 - 8 * i));
    const Case cases[] = {
        {"not a PNG (a JPEG's first bytes)", {0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J', 'F', 'I', 'F', 0}, false},
        {"shorter than the signature", {0x89, 'P', 'N'}, false},
        {"cut short", cut, true, "PNG: the image data is cut short"},
        {"damaged data", crc, true},
        {"wider than the canvas", huge, false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteWholeFile(path, c.file));
        // Drops a reason left by an earlier case, so that what is read at the end of the round was
        // given for this file.
        TakePictureFailure();
        CPngDecoder d;
        const bool opened = d.Open(path);
        EXPECT_EQ(opened, c.opens) << c.what;
        CImage32 image;
        // A case that opens must fail in the row transfer instead; the reason may come from either
        // step.
        if (opened) {
            EXPECT_FALSE(ReadPngRows32(d, &image, nullptr)) << c.what;
        }
        const std::string said = TakePictureFailure();
        EXPECT_FALSE(said.empty()) << c.what;
        if (c.says) {
            EXPECT_EQ(said, c.says) << c.what;
        }
    }
}

}  // namespace
}  // namespace tavu
