// Small files that declare pictures far larger than they hold, built here, and what every use does
// with them: File > Open's readers, the open dialog's preview, a picture object, a pattern, a brush
// tip. Each is refused with a reason, or read within the limit of its use; a child process runs each
// reader and tells how far its memory rose, since a reader that decodes a picture whole before it
// refuses it answers just like one that refuses it from the header.
#include <gtest/gtest.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

#include "formats/images/bmp_tiles.h"
#include "formats/images/jpeg_file.h"
#include "formats/images/load_image_file.h"
#include "formats/images/picture_decode.h"
#include "formats/images/picture_failure.h"
#include "formats/images/png_file.h"
#include "formats/images/radiance_hdr.h"
#include "formats/images/tiff_file.h"
#include "image/child_memory_test_util.h"
#include "image/image32.h"
#include "image/image_f4.h"
#include "image/image_tile.h"
#include "image/picture_limits.h"
#include "platform/little_endian.h"
#include "platform/test_tools.h"

namespace tavu {
namespace {

using namespace testtools;
using Bytes = std::vector<uint8_t>;

// What a refused hostile file may make a reader's process grow by: the file's own bytes and the
// reader's tables, nowhere near the picture it declares.
constexpr double kRefusalMb = 48;

constexpr EPictureUse kEveryUse[] = {EPictureUse::kDocument, EPictureUse::kClipboard, EPictureUse::kObjectImage,
                                     EPictureUse::kPreview,  EPictureUse::kPattern,   EPictureUse::kBrushTip};

void AppendLe16(Bytes& b, uint16_t v) { b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)}); }
void AppendLe32(Bytes& b, uint32_t v) { b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}); }
void AppendBe32(Bytes& b, uint32_t v) { b.insert(b.end(), {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)}); }

// A run-length 8-bit BMP file of 32760 x 32760 in 1,094 bytes: a full palette, seven runs and the
// end of the bitmap.
Bytes RunLengthBmpBomb() {
    Bytes stream;
    for (int i = 0; i < 7; ++i) stream.insert(stream.end(), {255, 1});
    stream.insert(stream.end(), {0, 1});
    Bytes f = {'B', 'M'};
    const uint32_t offset = 14 + 40 + 256 * 4;
    AppendLe32(f, uint32_t(offset + stream.size()));
    AppendLe32(f, 0);
    AppendLe32(f, offset);
    AppendLe32(f, 40);
    AppendLe32(f, 32760);
    AppendLe32(f, 32760);
    AppendLe16(f, 1);
    AppendLe16(f, 8);
    AppendLe32(f, 1);  // run-length 8 bits
    AppendLe32(f, uint32_t(stream.size()));
    AppendLe32(f, 2835);
    AppendLe32(f, 2835);
    AppendLe32(f, 256);
    AppendLe32(f, 0);
    for (uint32_t i = 0; i < 256; ++i) AppendLe32(f, i * 0x010101u);
    f.insert(f.end(), stream.begin(), stream.end());
    return f;
}

// An uncompressed 8-bit TIFF of w x h whose strips of one row each start at the given offsets
// (from the first pixel byte); the pixel bytes are pixelBytes long.
Bytes StripTiff(uint32_t w, uint32_t h, const std::vector<uint32_t>& rowStarts, size_t pixelBytes) {
    const uint16_t entries = 8;
    const uint32_t arrayAt = 8 + 2 + entries * 12 + 4;
    const uint32_t pixelsAt = arrayAt + uint32_t(rowStarts.size()) * 4;
    Bytes f = {'I', 'I', 42, 0, 8, 0, 0, 0};
    AppendLe16(f, entries);
    auto entry = [&](uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
        AppendLe16(f, tag);
        AppendLe16(f, type);
        AppendLe32(f, count);
        AppendLe32(f, value);
    };
    entry(256, 4, 1, w);
    entry(257, 4, 1, h);
    entry(258, 3, 1, 8);
    entry(259, 3, 1, 1);
    entry(262, 3, 1, 1);
    entry(273, 4, uint32_t(rowStarts.size()), rowStarts.size() == 1 ? pixelsAt + rowStarts[0] : arrayAt);
    entry(277, 3, 1, 1);
    entry(278, 4, 1, 1);
    AppendLe32(f, 0);
    if (rowStarts.size() > 1)
        for (uint32_t start : rowStarts) AppendLe32(f, pixelsAt + start);
    for (size_t i = 0; i < pixelBytes; ++i) f.push_back(uint8_t(i * 7));
    return f;
}

// 32760 x 32760 in 164 KB: every strip points at the same row of bytes.
Bytes AliasedTiffBomb() { return StripTiff(32760, 32760, std::vector<uint32_t>(32760, 0), 32760); }

Bytes PngChunk(const char* type, const Bytes& data, uint32_t declared) {
    Bytes c;
    AppendBe32(c, declared);
    c.insert(c.end(), type, type + 4);
    c.insert(c.end(), data.begin(), data.end());
    AppendBe32(c, uint32_t(crc32(crc32(0, reinterpret_cast<const Bytef*>(type), 4), data.data(), uInt(data.size()))));
    return c;
}

// A 1 x 1 RGB PNG whose text chunk, after or before the image data, declares 2 GB and holds
// nothing: some 70 bytes.
Bytes LyingChunkPng(bool textFirst) {
    const Bytes raw = {0, 0x12, 0x34, 0x56};  // filter byte, one pixel
    Bytes idat(64);
    uLongf size = idat.size();
    compress(idat.data(), &size, raw.data(), raw.size());
    idat.resize(size);
    Bytes ihdr;
    AppendBe32(ihdr, 1);
    AppendBe32(ihdr, 1);
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
    Bytes f = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const Bytes header = PngChunk("IHDR", ihdr, 13), data = PngChunk("IDAT", idat, uint32_t(idat.size()));
    Bytes text = PngChunk("tEXt", {'a', 0}, 0x7FFFFFF0u);
    text.resize(text.size() - 4);  // no room for the crc either
    f.insert(f.end(), header.begin(), header.end());
    if (textFirst) f.insert(f.end(), text.begin(), text.end());
    f.insert(f.end(), data.begin(), data.end());
    if (!textFirst) f.insert(f.end(), text.begin(), text.end());
    return f;
}

// A valid Radiance picture of w x h in the fewest bytes: every channel of every scanline one run
// per 127 pixels.
Bytes FlatHdr(int32_t w, int32_t h) {
    const std::string header = "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y " + std::to_string(h) + " +X " +
                               std::to_string(w) + "\n";
    Bytes line = {2, 2, uint8_t(w >> 8), uint8_t(w)};
    for (int c = 0; c < 4; ++c)
        for (int32_t left = w; left > 0; left -= 127) line.insert(line.end(), {uint8_t(128 + std::min(left, 127)), uint8_t(c == 3 ? 128 : 100)});
    Bytes f(header.begin(), header.end());
    f.reserve(f.size() + line.size() * size_t(h));
    for (int32_t y = 0; y < h; ++y) f.insert(f.end(), line.begin(), line.end());
    return f;
}

struct JpegSink {
    jpeg_error_mgr err;
    std::jmp_buf exit;
};

// A JPEG of w x h grey or colour pixels (a smooth ramp), baseline or progressive, with Huffman tables
// fitted to the picture; empty when libjpeg fails.
Bytes EncodeJpeg(int32_t w, int32_t h, bool colour, bool progressive) {
    jpeg_compress_struct cinfo;
    JpegSink sink;
    cinfo.err = jpeg_std_error(&sink.err);
    sink.err.error_exit = [](j_common_ptr c) { std::longjmp(reinterpret_cast<JpegSink*>(c->err)->exit, 1); };
    unsigned char* out = nullptr;
    unsigned long size = 0;
    if (setjmp(sink.exit)) {
        jpeg_destroy_compress(&cinfo);
        return {};
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = JDIMENSION(w);
    cinfo.image_height = JDIMENSION(h);
    cinfo.input_components = colour ? 3 : 1;
    cinfo.in_color_space = colour ? JCS_RGB : JCS_GRAYSCALE;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 50, TRUE);
    cinfo.optimize_coding = TRUE;
    if (progressive) jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(size_t(w) * (colour ? 3 : 1));
    while (cinfo.next_scanline < cinfo.image_height) {
        for (size_t i = 0; i < row.size(); ++i) row[i] = uint8_t(i + cinfo.next_scanline);
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    Bytes bytes(out, out + size);
    std::free(out);
    return bytes;
}

// A 64 x 64 grey JPEG with its frame header saying 8000 x 8000, cut to 234 bytes.
Bytes TruncatedJpegBomb() {
    Bytes f = EncodeJpeg(64, 64, false, false);
    for (size_t i = 0; i + 8 < f.size(); ++i) {
        if (f[i] == 0xFF && f[i + 1] == 0xC0) {
            f[i + 5] = 8000 >> 8;
            f[i + 6] = 8000 & 255;
            f[i + 7] = 8000 >> 8;
            f[i + 8] = 8000 & 255;
            break;
        }
    }
    f.resize(std::min<size_t>(f.size(), 234));
    return f;
}

class HostilePictures : public testing::Test {
protected:
    std::string Write(const std::string& name, const Bytes& bytes) {
        const std::string path = dir_.Path() + "/" + name;
        EXPECT_TRUE(WriteWholeFile(path, bytes));
        return path;
    }
    ScratchFolder dir_;
};

// Every use of the loader by extension refuses each bomb with a reason, in little memory.
TEST_F(HostilePictures, EveryUseRefusesFilesThatCannotHoldTheirPicture) {
    struct Case {
        const char* file;
        Bytes bytes;
    };
    const Case cases[] = {
        {"rle.bmp", RunLengthBmpBomb()},
        {"aliased.tif", AliasedTiffBomb()},
        {"cut.jpg", TruncatedJpegBomb()},
    };
    EXPECT_EQ(cases[0].bytes.size(), 1094u);
    EXPECT_LT(cases[1].bytes.size(), 170000u);
    EXPECT_EQ(cases[2].bytes.size(), 234u);
    for (const Case& c : cases) {
        const std::string path = Write(c.file, c.bytes);
        const std::string ext = path.substr(path.rfind('.'));
        for (EPictureUse use : kEveryUse) {
            const std::string what = std::string(c.file) + " as " + PictureSizeLimit(use).name;
            const TChildRun run = RunInChildMeasured([&] {
                CImage32 image;
                int32_t dpi = 0;
                const bool loaded = LoadImageFileFor(use, image, path, ext, &dpi);
                // The refusal says why.
                return loaded || TakePictureFailure().empty();
            });
            ASSERT_TRUE(run.ran) << what;
            EXPECT_FALSE(run.result) << what;
            EXPECT_LT(run.peakGrowthMb, kRefusalMb) << what;
        }
    }
}

// One rule for every format: a plain picture as wide as a brush tip may be is read as one, a pixel
// wider is refused with the use's name, whatever the kind of file.
TEST_F(HostilePictures, EveryFormatHoldsTheUseFromItsHeader) {
    const int32_t side = PictureSizeLimit(EPictureUse::kBrushTip).side;
    for (const int32_t width : {side, side + 1}) {
        CImageTile32 plane;
        ASSERT_TRUE(plane.Resize(width, 2));
        plane.SetPixel(width - 1, 1, 0xFF204060u);
        CImage32 flat(width, 2);
        flat.Fill(0xFF204060u);
        const std::string stem = dir_.Path() + "/w" + std::to_string(width);
        ASSERT_TRUE(SaveBmpTiles24(plane, stem + ".bmp", 96, nullptr));
        ASSERT_TRUE(SavePngTiles32(stem + ".png", plane, nullptr));
        ASSERT_TRUE(SaveTiffTiles24(plane, 96, stem + ".tif", nullptr));
        ASSERT_TRUE(SaveJpegFile(&flat, stem + ".jpg", 90));
        ASSERT_TRUE(flat.SaveTga(stem + ".tga"));
        for (const char* ext : {".bmp", ".png", ".tif", ".jpg", ".tga"}) {
            CImage32 image;
            int32_t dpi = 0;
            TakePictureFailure();
            const bool read = LoadImageFileFor(EPictureUse::kBrushTip, image, stem + ext, ext, &dpi);
            const std::string why = TakePictureFailure();
            EXPECT_EQ(read, width == side) << ext << " " << width << " " << why;
            if (width > side) {
                EXPECT_NE(why.find("larger than a brush tip may be"), std::string::npos) << ext << why;
            }
            // Read for a document, the same file is taken.
            EXPECT_TRUE(LoadImageFile(image, stem + ext, ext, &dpi)) << ext << " " << width;
            EXPECT_EQ(image.width, width) << ext;
        }
    }
}

// File > Open reads TIFF files into tiles: the aliased strips are refused there too, and strips that
// share a single byte as well; distinct strips in any order are read.
TEST_F(HostilePictures, TiffStripsMustNotShareBytes) {
    const TChildRun bomb = RunInChildMeasured([&] {
        const Bytes f = AliasedTiffBomb();
        CImageTile32 p32;
        CImageTile8 p8;
        CImageTile1 p1;
        int32_t dpi = 0, depth = 0;
        return ReadTiffData(f.data(), f.size(), &p32, &p8, &p1, &dpi, &depth, nullptr) ||
               TakePictureFailure() != "TIFF: strips of the image data overlap";
    });
    ASSERT_TRUE(bomb.ran);
    EXPECT_FALSE(bomb.result);
    EXPECT_LT(bomb.peakGrowthMb, kRefusalMb);

    struct Case {
        const char* what;
        std::vector<uint32_t> starts;
        bool read;
    };
    const Case cases[] = {
        {"rows in order", {0, 4, 8}, true},
        {"rows in reverse order", {8, 4, 0}, true},
        {"rows apart", {0, 5, 10}, true},
        {"two rows on one", {0, 4, 4}, false},
        {"one byte shared", {0, 3, 8}, false},
    };
    for (const Case& c : cases) {
        const Bytes f = StripTiff(4, 3, c.starts, 16);
        CImageTile8 plane;
        int32_t dpi = 0, depth = 0;
        EXPECT_EQ(ReadTiffData(f.data(), f.size(), nullptr, &plane, nullptr, &dpi, &depth, nullptr), c.read) << c.what;
        if (c.read) {
            EXPECT_EQ(plane.GetPixel(0, 1), uint8_t(255 - uint8_t(c.starts[1] * 7))) << c.what;
        }
    }
}

// libpng is held to chunks no longer than the file and passes over the text it does not need: a
// lying text chunk after the image data costs nothing, and one before it ends the file as damaged.
TEST_F(HostilePictures, PngChunksThatLieAboutTheirLengthCostNothing) {
    const Bytes after = LyingChunkPng(false), before = LyingChunkPng(true);
    EXPECT_LE(after.size(), 80u);
    const std::string afterPath = Write("after.png", after), beforePath = Write("before.png", before);
    const TChildRun read = RunInChildMeasured([&] {
        for (int i = 0; i < 3; ++i) {
            CPngDecoder decoder;
            CImage32 image;
            if (!decoder.Open(afterPath) || !ReadPngRows32(decoder, &image, nullptr)) return false;
            if (image.GetPixel(0, 0) != 0xFF123456u) return false;
        }
        return true;
    });
    ASSERT_TRUE(read.ran);
    EXPECT_TRUE(read.result);
    EXPECT_LT(read.peakGrowthMb, kRefusalMb);
    const TChildRun refused = RunInChildMeasured([&] {
        CPngDecoder decoder;
        CImage32 image;
        return decoder.Open(beforePath) && ReadPngRows32(decoder, &image, nullptr);
    });
    ASSERT_TRUE(refused.ran);
    EXPECT_FALSE(refused.result);
    EXPECT_LT(refused.peakGrowthMb, kRefusalMb);
    // The picture objects of vector-layer files go through the same reader.
    CImage32 image;
    ASSERT_TRUE(DecodePictureBytes(after.data(), after.size(), "png", EPictureUse::kObjectImage, nullptr, &image));
    EXPECT_EQ(image.GetPixel(0, 0), 0xFF123456u);
}

// A valid Radiance file of 68 MB holds a picture of 32760 x 32760 whose floating-point pixels would
// take 17 GB: refused from its header. With a smaller budget the same rule shows at a small size.
TEST_F(HostilePictures, RadiancePicturesCountTheirFloatingPointPixels) {
    const TChildRun run = RunInChildMeasured([] {
        const Bytes f = FlatHdr(32760, 32760);
        const long before = ResidentKilobytes("VmRSS");
        CImageF4 picture;
        const bool read = ReadRadianceHdrData(&picture, f.data(), f.size(), nullptr);
        const std::string why = TakePictureFailure();
        // Report only what reading took, not the file made here.
        return !read && why.find("needs more memory to read than a document may take") != std::string::npos &&
               ResidentKilobytes("VmHWM") - before < long(kRefusalMb) * 1024;
    });
    ASSERT_TRUE(run.ran);
    EXPECT_TRUE(run.result);

    const int64_t saved = GetPicturePixelBudget();
    const Bytes small = FlatHdr(100, 100);
    for (const auto& [budget, read] : {std::pair<int64_t, bool>{60000, true}, {40000, false}}) {
        // 10000 pixels of 20 bytes: within 4 bytes for each of 60000 pixels, beyond 40000.
        SetPicturePixelBudget(budget);
        CImageF4 picture;
        EXPECT_EQ(ReadRadianceHdrData(&picture, small.data(), small.size(), nullptr), read) << budget;
        TakePictureFailure();
    }
    SetPicturePixelBudget(saved);
}

// One rule for every use: the truncated JPEG is refused as a picture object as by File > Open, and a
// progressive file counts the coefficients it keeps until its last scan.
TEST_F(HostilePictures, JpegFilesAreHeldToOneRuleForEveryUse) {
    const Bytes bomb = TruncatedJpegBomb();
    const TChildRun object = RunInChildMeasured([&] {
        CImage32 image;
        CPictureBudget budget;
        return DecodePictureBytes(bomb.data(), bomb.size(), "jpg", EPictureUse::kObjectImage, &budget, &image);
    });
    ASSERT_TRUE(object.ran);
    EXPECT_FALSE(object.result);
    EXPECT_LT(object.peakGrowthMb, kRefusalMb);

    const Bytes baseline = EncodeJpeg(512, 512, true, false), progressive = EncodeJpeg(512, 512, true, true);
    ASSERT_FALSE(baseline.empty());
    ASSERT_FALSE(progressive.empty());
    const int64_t saved = GetPicturePixelBudget();
    // 1 MB of picture fits 1.4 MB; with the 0.75 MB of coefficients of a progressive file it does not.
    SetPicturePixelBudget(360000);
    CImage32 image;
    EXPECT_TRUE(DecodeJpegFromMemory(image, baseline.data(), int32_t(baseline.size())));
    EXPECT_FALSE(DecodeJpegFromMemory(image, progressive.data(), int32_t(progressive.size())));
    EXPECT_NE(TakePictureFailure().find("needs more memory to read"), std::string::npos);
    SetPicturePixelBudget(int64_t(1) << 20);
    EXPECT_TRUE(DecodeJpegFromMemory(image, progressive.data(), int32_t(progressive.size())));
    SetPicturePixelBudget(saved);
}

// A TGA file is read whole into its record and then into the picture: both count.
TEST_F(HostilePictures, TgaFilesCountTheRecordBesideThePicture) {
    auto tga = [](uint8_t type, uint8_t depth) {
        Bytes f = {0, 0, type, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        AppendLe16(f, 512);
        AppendLe16(f, 512);
        f.insert(f.end(), {depth, uint8_t(depth == 32 ? 8 : 0)});
        f.resize(f.size() + size_t(512) * 512 * (depth / 8), 0x40);
        return f;
    };
    const std::string rgba = Write("rgba.tga", tga(2, 32)), grey = Write("grey.tga", tga(3, 8));
    const int64_t saved = GetPicturePixelBudget();
    // 262144 pixels: 8 bytes each for RGBA are beyond 4 bytes for each of 400000, 5 for grey within.
    SetPicturePixelBudget(400000);
    CImage32 image;
    EXPECT_FALSE(image.LoadTga(rgba));
    EXPECT_NE(TakePictureFailure().find("needs more memory to read"), std::string::npos);
    EXPECT_TRUE(image.LoadTga(grey)) << TakePictureFailure();
    SetPicturePixelBudget(int64_t(1) << 20);
    EXPECT_TRUE(image.LoadTga(rgba)) << TakePictureFailure();
    SetPicturePixelBudget(saved);
}

}  // namespace
}  // namespace tavu
