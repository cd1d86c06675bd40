/*
 * Encodes small images as thumbnails and checks the result in two ways: by walking the JPEG
 * markers directly and by decoding the stream with libjpeg. Decode gathers header facts and pixels
 * into a Decoded, which the tests compare with the source colours within a tolerance, as JPEG is
 * lossy. Failure cases check that the output arguments stay untouched.
 */
#include "image/thumbnail_jpeg.h"

#include <gtest/gtest.h>

// jpeglib.h needs the stdio types declared first.
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

#include "image/image32.h"

using namespace tavu;

namespace {

// What one decode yielded; the other fields are meaningful only as far as decoding got, so tests
// check ok first.
struct Decoded {
    bool ok = false;
    int width = 0, height = 0, components = 0;
    bool progressive = false;
    bool jfif = false;
    std::vector<uint16_t> lumaTable;  // natural order
    std::vector<uint8_t> rgb;

    uint32_t Rgb(int x, int y) const {
        // Pixels are packed three bytes each without row padding; size_t keeps the product from
        // overflowing int.
        const size_t at = (size_t(y) * width + x) * 3;
        return uint32_t(rgb[at]) << 16 | uint32_t(rgb[at + 1]) << 8 | rgb[at + 2];
    }
};

// base must stay the first member: libjpeg hands back a pointer to it, which Jump casts to the
// whole struct.
struct JumpError {
    jpeg_error_mgr base;
    std::jmp_buf exit;
};

// libjpeg's default error_exit ends the process, and a replacement must not return; jumping back
// to Decode turns a bad stream into an ordinary test failure.
[[noreturn]] void Jump(j_common_ptr c) {
    std::longjmp(reinterpret_cast<JumpError*>(c->err)->exit, 1);
}

// An independent decode with libjpeg.
void Decode(const uint8_t* data, int32_t size, Decoded* d) {
    jpeg_decompress_struct cinfo;
    JumpError err;
    cinfo.err = jpeg_std_error(&err.base);
    err.base.error_exit = Jump;
    // setjmp answers 0 when first called and 1 when Jump comes back here, where the decoder's
    // memory still has to be released.
    if (setjmp(err.exit)) {
        jpeg_destroy_decompress(&cinfo);
        d->ok = false;
        return;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    d->components = cinfo.num_components;
    d->progressive = cinfo.progressive_mode;
    d->jfif = cinfo.saw_JFIF_marker;
    // Eight entries are one row of the 8 by 8 table, enough to recognise the quality setting.
    if (cinfo.quant_tbl_ptrs[0])
        d->lumaTable.assign(cinfo.quant_tbl_ptrs[0]->quantval, cinfo.quant_tbl_ptrs[0]->quantval + 8);
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    d->width = int(cinfo.output_width);
    d->height = int(cinfo.output_height);
    d->rgb.resize(size_t(d->width) * d->height * 3);
    // libjpeg advances output_scanline as rows are read, so it also gives the offset of the next
    // row.
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = d->rgb.data() + size_t(cinfo.output_scanline) * d->width * 3;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    d->ok = true;
}

// Compares the three colour bytes separately and ignores the top byte.
bool Near(uint32_t a, uint32_t b, int tolerance) {
    for (int shift : {0, 8, 16}) {
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
    }
    return true;
}

// True when the stream holds the baseline start-of-frame marker and no other frame kind.
bool IsBaseline(const uint8_t* p, int32_t n) {
    bool sof0 = false;
    // Starts after the two-byte start-of-image marker and hops from segment to segment.
    for (int32_t i = 2; i + 3 < n;) {
        if (p[i] != 0xFF) return false;
        const uint8_t m = p[i + 1];
        if (m == 0xDA) break;  // start of scan: the frame header has been seen
        if (m == 0xC0) sof0 = true;
        // 0xC4, 0xC8 and 0xCC lie in the frame marker range but do not start a frame.
        if (m >= 0xC1 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC) return false;
        // The big-endian length counts its own two bytes but not the marker: a length of 17 moves
        // on by 19.
        i += 2 + (p[i + 2] << 8 | p[i + 3]);
    }
    return sof0;
}

}  // namespace

TEST(ThumbnailJpeg, EncodesABaselineColourJfifAtQuality90) {
    // Transparent red (encoded as stored) on the left, green on the right, a band of half-transparent
    // blue along the bottom.
    CImage32 img(40, 24);
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 40; ++x)
            img.SetPixel(x, y, y >= 16 ? 0x800000FF : x >= 20 ? 0xFF00FF00 : 0x00FF0000);
    }
    uint8_t* block = nullptr;
    int32_t size = 0;
    ASSERT_TRUE(EncodeThumbnailJpeg(img, &block, &size));
    ASSERT_NE(block, nullptr);
    ASSERT_GT(size, 4);
    // A JPEG file begins with FF D8 and ends with FF D9.
    EXPECT_EQ(block[0], 0xFF);
    EXPECT_EQ(block[1], 0xD8);
    EXPECT_EQ(block[size - 2], 0xFF);
    EXPECT_EQ(block[size - 1], 0xD9);
    EXPECT_TRUE(IsBaseline(block, size));

    Decoded d;
    Decode(block, size, &d);
    std::free(block);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.width, 40);
    EXPECT_EQ(d.height, 24);
    EXPECT_EQ(d.components, 3);
    EXPECT_FALSE(d.progressive);
    EXPECT_TRUE(d.jfif);
    // The first row of the standard luminance table scaled for quality 90 (factor 20 %).
    EXPECT_EQ(d.lumaTable, (std::vector<uint16_t>{3, 2, 2, 3, 5, 8, 10, 12}));
    // The sample points lie away from the colour borders, where lossy coding blurs most.
    EXPECT_TRUE(Near(d.Rgb(4, 4), 0xFF0000, 12)) << std::hex << d.Rgb(4, 4);
    EXPECT_TRUE(Near(d.Rgb(32, 4), 0x00FF00, 12)) << std::hex << d.Rgb(32, 4);
    EXPECT_TRUE(Near(d.Rgb(8, 20), 0x0000FF, 12)) << std::hex << d.Rgb(8, 20);
}

TEST(ThumbnailJpeg, OnePixelAndFailuresHandNothingBack) {
    // A single pixel is less than one 8 by 8 block, so the encoder has to pad it.
    CImage32 one(1, 1);
    one.Fill(0xFF808080);
    uint8_t* block = nullptr;
    int32_t size = 0;
    ASSERT_TRUE(EncodeThumbnailJpeg(one, &block, &size));
    Decoded d;
    Decode(block, size, &d);
    std::free(block);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.width, 1);
    EXPECT_TRUE(Near(d.Rgb(0, 0), 0x808080, 3));

    // An image without pixels, and one wider than JPEG allows: false, out-values untouched.
    CImage32 empty;
    empty.Free();
    // One more than the 65500 pixels libjpeg accepts per side.
    CImage32 wide(65501, 1);
    // Makes sure the refusal below is due to the width and not to a failed allocation.
    ASSERT_NE(wide.pixels, nullptr);
    wide.Fill(0xFFFFFFFF);
    for (const CImage32* img : {&empty, &wide}) {
        // A local address and -7 serve as recognisable values that a failed call must leave in
        // place.
        uint8_t marker = 0;
        block = &marker;
        size = -7;
        EXPECT_FALSE(EncodeThumbnailJpeg(*img, &block, &size));
        EXPECT_EQ(block, &marker);
        EXPECT_EQ(size, -7);
    }
}
