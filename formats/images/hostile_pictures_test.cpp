// Small files that declare pictures far larger than they hold, built here, and what every use does
// with them: File > Open's readers, the open dialog's preview, a picture object, a pattern, a brush
// tip. Each is refused with a reason, or read within the limit of its use; a child process runs each
// reader and tells how far its memory rose, since a reader that decodes a picture whole before it
// refuses it answers just like one that refuses it from the header.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "document/manga_engine.h"
#include "document/picture_weight.h"
#include "formats/images/bmp_tiles.h"
#include "formats/images/hostile_pictures_test_util.h"
#include "formats/images/jpeg_file.h"
#include "formats/images/jpeg_scans.h"
#include "formats/images/load_image_file.h"
#include "formats/images/picture_decode.h"
#include "formats/images/picture_failure.h"
#include "formats/images/png_file.h"
#include "formats/images/psd_input.h"
#include "formats/images/psd_layered.h"
#include "formats/images/radiance_hdr.h"
#include "formats/images/tiff_file.h"
#include "image/image32.h"
#include "image/image_f4.h"
#include "image/image_tile.h"
#include "image/language_test_util.h"
#include "image/picture_limits.h"
#include "platform/test_memory_limit.h"
#include "platform/test_tools.h"
#include "support/child_room_test_util.h"
#include "support/memory_budget.h"

namespace tavu {
namespace {

using namespace testtools;
using namespace hostile;

// What a refused hostile file may make a reader's process grow by: the file's own bytes and the
// reader's tables, nowhere near the picture it declares.
constexpr double kRefusalMb = 48;

constexpr EPictureUse kEveryUse[] = {EPictureUse::kDocument,    EPictureUse::kClipboard,
                                     EPictureUse::kObjectImage, EPictureUse::kPreview,
                                     EPictureUse::kPattern,     EPictureUse::kBrushTip};

class HostilePictures : public testing::Test {
protected:
    std::string Write(const std::string& name, const Bytes& bytes) {
        const std::string path = dir_.Path() + "/" + name;
        EXPECT_TRUE(WriteWholeFile(path, bytes));
        return path;
    }
    ScratchFolder dir_;
    // The reasons are read as the English interface gives them.
    testing_util::CInterfaceLanguage english_{1};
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
        {"arithmetic32760.jpg", ArithmeticJpegHeader(32760, 32760)},
        {"arithmetic23168.jpg", ArithmeticJpegHeader(23168, 23168)},
    };
    EXPECT_EQ(cases[0].bytes.size(), 1094u);
    EXPECT_LT(cases[1].bytes.size(), 170000u);
    EXPECT_EQ(cases[2].bytes.size(), 234u);
    EXPECT_EQ(cases[3].bytes.size(), 104u);
    for (const Case& c : cases) {
        const std::string path = Write(c.file, c.bytes);
        const std::string ext = path.substr(path.rfind('.'));
        for (EPictureUse use : kEveryUse) {
            const std::string what = std::string(c.file) + " as " + PictureSizeLimit(use).name;
            const TChildRun run = RunInChildWithRoom(kChildTestRoom, [&] {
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
    const TChildRun bomb = RunInChildWithRoom(kChildTestRoom, [&] {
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
        {"rows in order", {0, 4, 8}, true},    {"rows in reverse order", {8, 4, 0}, true},
        {"rows apart", {0, 5, 10}, true},      {"two rows on one", {0, 4, 4}, false},
        {"one byte shared", {0, 3, 8}, false},
    };
    for (const Case& c : cases) {
        const Bytes f = StripTiff(4, 3, c.starts, 16);
        CImageTile8 plane;
        int32_t dpi = 0, depth = 0;
        EXPECT_EQ(ReadTiffData(f.data(), f.size(), nullptr, &plane, nullptr, &dpi, &depth, nullptr), c.read)
            << c.what;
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
    const TChildRun read = RunInChildWithRoom(kChildTestRoom, [&] {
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
    const TChildRun refused = RunInChildWithRoom(kChildTestRoom, [&] {
        CPngDecoder decoder;
        CImage32 image;
        return decoder.Open(beforePath) && ReadPngRows32(decoder, &image, nullptr);
    });
    ASSERT_TRUE(refused.ran);
    EXPECT_FALSE(refused.result);
    EXPECT_LT(refused.peakGrowthMb, kRefusalMb);
    // The picture objects of vector-layer files go through the same reader.
    CImage32 image;
    ASSERT_TRUE(
        DecodePictureBytes(after.data(), after.size(), "png", EPictureUse::kObjectImage, nullptr, &image));
    EXPECT_EQ(image.GetPixel(0, 0), 0xFF123456u);
}

// A valid Radiance file of 68 MB holds a picture of 32760 x 32760 whose floating-point pixels would
// take 17 GB: refused from its header on a desktop with a gigabyte free. With a smaller budget the same rule shows at a small size:
// the floating-point picture counts beside the 32-bit one and the document made of it.
TEST_F(HostilePictures, RadiancePicturesCountTheirFloatingPointPixels) {
    const TChildRun run = RunInChildWithRoom(kChildTestRoom, [] {
        const Bytes f = FlatHdr(32760, 32760);
        const long before = ResidentKilobytes("VmRSS");
        CImageF4 picture;
        const bool read = ReadRadianceHdrData(&picture, f.data(), f.size(), nullptr);
        const std::string why = TakePictureFailure();
        // Report only what reading took, not the file made here.
        return !read && why.rfind("Not enough memory\n\n", 0) == 0 &&
               why.find("more than the program can still have") != std::string::npos &&
               ResidentKilobytes("VmHWM") - before < long(kRefusalMb) * 1024;
    });
    ASSERT_TRUE(run.ran);
    EXPECT_TRUE(run.result);

    const int64_t saved = GetPicturePixelBudget();
    const Bytes small = FlatHdr(100, 100);
    TPictureHold hold{100, 100, 32, false, 0};
    hold.sourceBytes = 100 * 100 * 16;
    const int64_t need = PictureHoldBytes(hold);
    EXPECT_GT(need, 100 * 100 * 20);
    for (const auto& [budget, read] : {std::pair<int64_t, bool>{(need + 3) / 4, true}, {need / 4 - 1, false}}) {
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
    const TChildRun object = RunInChildWithRoom(kChildTestRoom, [&] {
        CImage32 image;
        CPictureBudget budget;
        return DecodePictureBytes(bomb.data(), bomb.size(), "jpg", EPictureUse::kObjectImage, &budget,
                                  &image);
    });
    ASSERT_TRUE(object.ran);
    EXPECT_FALSE(object.result);
    EXPECT_LT(object.peakGrowthMb, kRefusalMb);

    const Bytes baseline = EncodeJpeg(512, 512, true, false), progressive = EncodeJpeg(512, 512, true, true);
    ASSERT_FALSE(baseline.empty());
    ASSERT_FALSE(progressive.empty());
    const int64_t saved = GetPicturePixelBudget();
    // As a picture object, 1 MB of picture fits 1.4 MB; with the 0.75 MB of coefficients of a
    // progressive file it does not.
    CPictureUseScope asObject(EPictureUse::kObjectImage);
    SetPicturePixelBudget(360000);
    CImage32 image;
    EXPECT_TRUE(DecodeJpegFromMemory(image, baseline.data(), int32_t(baseline.size())));
    EXPECT_FALSE(DecodeJpegFromMemory(image, progressive.data(), int32_t(progressive.size())));
    EXPECT_EQ(TakePictureFailure().rfind("Not enough memory\n\n1 MB\n\n", 0), 0u);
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
    // As a picture object, 262144 pixels: 8 bytes each for RGBA are beyond 4 bytes for each of
    // 400000, 5 for grey within.
    CPictureUseScope asObject(EPictureUse::kObjectImage);
    SetPicturePixelBudget(400000);
    CImage32 image;
    EXPECT_FALSE(image.LoadTga(rgba));
    EXPECT_NE(TakePictureFailure().find("more than a picture object may take"), std::string::npos);
    EXPECT_TRUE(image.LoadTga(grey)) << TakePictureFailure();
    SetPicturePixelBudget(int64_t(1) << 20);
    EXPECT_TRUE(image.LoadTga(rgba)) << TakePictureFailure();
    SetPicturePixelBudget(saved);
}

// A progressive file of thousands of scans, each a few bytes that send the decoder over every block
// again, is refused from its markers before any scan is read, by every use and every way in: the
// 8192 x 8192 file of 12,000 scans (1.6 MB) and the 16384 x 16384 one of 2,400 would keep 128 MB and
// 512 MB of coefficients while they are read.
TEST_F(HostilePictures, ProgressiveJpegOfThousandsOfScansIsRefusedBeforeAnyIsRead) {
    struct Case {
        const char* file;
        Bytes bytes;
    };
    const Case cases[] = {
        {"scans12000.jpg", ManyScanJpeg(8192, 8192, 12000)},
        {"scans2400.jpg", ManyScanJpeg(16384, 16384, 2400)},
    };
    EXPECT_LT(cases[0].bytes.size(), 1700000u);
    for (const Case& c : cases) {
        const std::string path = Write(c.file, c.bytes);
        for (EPictureUse use : kEveryUse) {
            const std::string what = std::string(c.file) + " as " + PictureSizeLimit(use).name;
            const TChildRun run = RunInChildWithRoom(kChildTestRoom, [&] {
                CImage32 image;
                int32_t dpi = 0;
                TakePictureFailure();
                const bool loaded = LoadImageFileFor(use, image, path, ".jpg", &dpi);
                return loaded || TakePictureFailure().empty();
            });
            ASSERT_TRUE(run.ran) << what;
            EXPECT_FALSE(run.result) << what;
            EXPECT_LT(run.peakGrowthMb, kRefusalMb) << what;
        }
        // Opened as a page, decoded straight into the tiles of its layer.
        const TChildRun tiled = RunInChildWithRoom(kChildTestRoom, [&] {
            CPictureUseScope scope(EPictureUse::kDocument);
            CImageTile32 plane;
            TakePictureFailure();
            return ReadJpegTiles32(path, &plane) || TakePictureFailure().empty();
        });
        ASSERT_TRUE(tiled.ran) << c.file;
        EXPECT_FALSE(tiled.result) << c.file;
        EXPECT_LT(tiled.peakGrowthMb, kRefusalMb) << c.file;
        // Embedded in a document, and as a PSD file's thumbnail in the open dialog.
        const TChildRun embedded = RunInChildWithRoom(kChildTestRoom, [&] {
            CImage32 image;
            CPictureBudget budget;
            return DecodePictureBytes(c.bytes.data(), c.bytes.size(), "jpg", EPictureUse::kObjectImage,
                                      &budget, &image) ||
                   DecodePsdJpegThumbnail(image, c.bytes.data(), int32_t(c.bytes.size()));
        });
        ASSERT_TRUE(embedded.ran) << c.file;
        EXPECT_FALSE(embedded.result) << c.file;
        EXPECT_LT(embedded.peakGrowthMb, kRefusalMb) << c.file;
        CImage32 image;
        EXPECT_FALSE(DecodeJpegFromMemory(image, c.bytes.data(), int32_t(c.bytes.size())));
        EXPECT_EQ(TakePictureFailure(), "JPEG: the file has more than 64 scans") << c.file;
    }
}

// Within the limits a many-scan file is read: up to 64 scans, going over no more than 8 times the
// pixels of the use's largest picture. libjpeg's own progressive script (8 passes over a colour
// picture at half colour resolution, 6 over a grey one) is read at the largest size the memory its
// coefficients take lets through, for every use.
TEST_F(HostilePictures, JpegScansAreHeldToTheirCountAndTheWorkOfTheUse) {
    const int64_t saved = GetPicturePixelBudget();
    struct Case {
        const char* what;
        Bytes file;
        int64_t budget;
        EPictureUse use;
        const char* refusal;  // null: read
    };
    const Case cases[] = {
        {"64 scans", ManyScanJpeg(64, 64, 64), saved, EPictureUse::kBrushTip, nullptr},
        {"65 scans", ManyScanJpeg(64, 64, 65), saved, EPictureUse::kDocument, "more than 64 scans"},
        // 24 scans of 4096 blocks go over 6.3 M pixels: 8 passes over 2^20 pixels are 8.4 M, over
        // 2^19 pixels 4.2 M.
        {"24 scans, budget 2^20", ManyScanJpeg(512, 512, 24), 1 << 20, EPictureUse::kObjectImage, nullptr},
        {"24 scans, budget 2^19", ManyScanJpeg(512, 512, 24), 1 << 19, EPictureUse::kPreview,
         "takes more work to read than a preview may take"},
    };
    for (const Case& c : cases) {
        SetPicturePixelBudget(c.budget);
        CPictureUseScope use(c.use);
        CImage32 image;
        TakePictureFailure();
        EXPECT_EQ(DecodeJpegFromMemory(image, c.file.data(), int32_t(c.file.size())), c.refusal == nullptr)
            << c.what;
        const std::string why = TakePictureFailure();
        if (c.refusal) {
            EXPECT_NE(why.find(c.refusal), std::string::npos) << c.what << ": " << why;
        }
    }
    // The largest the memory rule lets through where the picture is all a use keeps: 1 MB of
    // picture and 0.75 MB (colour at half resolution) or 0.5 MB (grey) of coefficients, at 4 bytes
    // for each pixel of the budget. A document counts its layer as well.
    const std::pair<Bytes, int64_t> legal[] = {{EncodeJpeg(512, 512, true, true), 458752},
                                               {EncodeJpeg(512, 512, false, true), 393216}};
    for (const auto& [file, budget] : legal) {
        SetPicturePixelBudget(budget);
        for (EPictureUse use : kEveryUse) {
            if (PictureSizeLimit(use).document) continue;
            CPictureUseScope scope(use);
            CImage32 image;
            EXPECT_TRUE(DecodeJpegFromMemory(image, file.data(), int32_t(file.size())))
                << PictureSizeLimit(use).name << " " << TakePictureFailure();
        }
    }
    SetPicturePixelBudget(saved);
}

// Files whose data are all there, or whose coding makes a picture of gigabytes out of a few bytes,
// are refused as File > Open reads them, from their headers, with the memory they need: a grey layer
// of 30000 x 30000 lying wholly off a 64 x 64 canvas (14 MB), a page of 30000 x 30000 in 42 MB of
// PackBits, 255 layers of one row 30000 wide on a 64 x 64 canvas (0.5 MB), each making a row of
// whole tiles, and 104 bytes of arithmetic-coded JPEG (which codes an empty block in a fraction of
// a bit) of 32760 x 32760 or 23168 x 23168.
TEST_F(HostilePictures, PicturesBeyondWhatADocumentMayTakeAreRefusedFromTheirHeaders) {
    const std::string merged = Write("merged.psd", PackBitsPagePsd(30000));
    const std::string offCanvas = Write("off.psd", OffCanvasLayerPsd(30000));
    const std::string oneRow = Write("rows.psd", OneRowLayersPsd(255, 30000));
    auto psd = [](const std::string& path) {
        CMangaEngine document(nullptr, nullptr);
        EPsdError error = EPsdError::kNone;
        return !LoadPsdLayered(path, &document, true, false, nullptr, &error) &&
               error == EPsdError::kTooMuchMemory && document.GetLayerCount() == 0;
    };
    auto jpeg = [](const std::string& path) {
        CImageTile32 plane;
        return !ReadJpegTiles32(path, &plane) && plane.tilesDown == 0;
    };
    struct Case {
        const char* what;
        std::string path;
        size_t largestFile;
        std::function<bool(const std::string&)> refuses;
    };
    const Case cases[] = {
        {"grey layer off the canvas", offCanvas, 15u << 20, psd},
        {"PackBits page", merged, 43u << 20, psd},
        {"one-row layers", oneRow, 520000, psd},
        {"arithmetic-coded 32760", Write("a32760.jpg", ArithmeticJpegHeader(32760, 32760)), 104, jpeg},
        {"arithmetic-coded 23168", Write("a23168.jpg", ArithmeticJpegHeader(23168, 23168)), 104, jpeg},
    };
    const std::string limit = " MB\n\nOpening the picture needs more than the program can still have (";
    for (const Case& c : cases) {
        EXPECT_LE(std::filesystem::file_size(c.path), c.largestFile) << c.what;
        const TChildRun run = RunInChildWithRoom(kChildTestRoom, [&] {
            TakePictureFailure();
            const bool refused = c.refuses(c.path);
            const std::string why = TakePictureFailure();
            return refused && why.rfind("Not enough memory\n\n", 0) == 0 && why.find(limit) != std::string::npos;
        });
        ASSERT_TRUE(run.ran) << c.what;
        EXPECT_TRUE(run.result) << c.what;
        EXPECT_LT(run.peakGrowthMb, kRefusalMb) << c.what;
    }
}

// Every reader weighs the picture it fills for a document, at the depth and in the form it fills
// it, with the layer made of it: a valid picture within the memory a document may take opens with
// its pixels, and with 4 bytes less the same file is refused before a row is read.
TEST_F(HostilePictures, EveryReaderWeighsWhatItFillsWithTheLayerMadeOfIt) {
    const int32_t w = 300, h = 200;
    CImageTile32 colour;
    CImageTile8 grey;
    CImageTile1 bits;
    ASSERT_TRUE(colour.Resize(w, h) && grey.Resize(w, h) && bits.Resize(w, h));
    colour.SetPixel(w - 1, h - 1, 0xFF204060u);
    grey.SetPixel(w - 1, h - 1, 200);
    bits.SetPixel(w - 1, h - 1, 1);
    CImage32 flat(w, h);
    flat.Fill(0xFF204060u);
    const std::string stem = dir_.Path() + "/p";
    ASSERT_TRUE(SavePngTiles32(stem + ".png", colour, nullptr));
    ASSERT_TRUE(SavePngTiles8(stem + "8.png", grey, nullptr));
    ASSERT_TRUE(SaveTiffTiles8(grey, 96, stem + ".tif", nullptr));
    ASSERT_TRUE(SaveBmpTiles1(bits, stem + ".bmp", 96, nullptr));
    ASSERT_TRUE(SaveJpegFile(&flat, stem + ".jpg", 90));
    ASSERT_TRUE(flat.SaveTga(stem + ".tga"));
    const std::string psd = Write("page.psd", [&] {
        Bytes f = PsdStart(1, w, h, 1);
        AppendBe32(f, 0);  // no layer section
        f.insert(f.end(), {0, 0});
        f.resize(f.size() + size_t(w) * h, 0x30);
        return f;
    }());
    struct Case {
        const char* what;
        TPictureHold hold;
        std::function<bool()> read;
    };
    // The first four hold one pixel, in their last tile: their grids keep that tile alone, and so
    // they are weighed.
    CTileLayout corner((w + 127) / 128, (h + 127) / 128);
    corner.Mark((w - 1) / 128, (h - 1) / 128);
    const auto oneTile = [&](int bits, int64_t decoder) {
        TPictureHold hold{w, h, bits, true, decoder};
        hold.kept = corner.Counts();
        return hold;
    };
    const Case cases[] = {
        {"PNG", oneTile(32, 0),
         [&] {
             CPngDecoder decoder;
             CImageTile32 plane;
             return decoder.Open(stem + ".png") && ReadPngTiles32(decoder, &plane, nullptr) &&
                    plane.GetPixel(w - 1, h - 1) == 0xFF204060u;
         }},
        {"grey PNG", oneTile(8, 0),
         [&] {
             CPngDecoder decoder;
             CImageTile8 plane;
             return decoder.Open(stem + "8.png") && ReadPngTiles8(decoder, &plane, nullptr) &&
                    plane.GetPixel(w - 1, h - 1) == 200;
         }},
        {"TIFF", oneTile(8, 0),
         [&] {
             CImageTile32 p32;
             CImageTile8 p8;
             CImageTile1 p1;
             int32_t dpi = 0, depth = 0;
             return ReadTiff(&p32, &p8, &p1, &dpi, &depth, stem + ".tif", nullptr) && p8.GetPixel(w - 1, h - 1) == 200;
         }},
        // Its rows read a few at a time: all of them, here, in one piece.
        {"BMP", oneTile(1, int64_t(h) * 40),
         [&] {
             CImageTile1 plane;
             int32_t dpi = 0;
             return ReadBmpTiles1(&plane, stem + ".bmp", &dpi, nullptr) && plane.GetPixel(w - 1, h - 1) == 1;
         }},
        {"JPEG", {w, h, 32, true, 0},
         [&] {
             CImageTile32 plane;
             return ReadJpegTiles32(stem + ".jpg", &plane) && plane.GetPixel(w - 1, h - 1) >> 24 == 255;
         }},
        {"TGA", {w, h, 32, false, int64_t(w) * h * 4},
         [&] {
             CImage32 image;
             return image.LoadTga(stem + ".tga") && image.GetPixel(w - 1, h - 1) == 0xFF204060u;
         }},
        {"PSD", {w, h, 8, true, 0},
         [&] {
             CMangaEngine document(nullptr, nullptr);
             return LoadPsdLayered(psd, &document, true, false, nullptr) &&
                    document.GetLayerAt(0)->tiles8.GetPixel(w - 1, h - 1) == 255 - 0x30;
         }},
    };
    const int64_t saved = GetPicturePixelBudget();
    for (const Case& c : cases) {
        const int64_t need = PictureHoldBytes(c.hold);
        SetPicturePixelBudget((need + 3) / 4);
        TakePictureFailure();
        EXPECT_TRUE(c.read()) << c.what << " " << TakePictureFailure();
        SetPicturePixelBudget((need + 3) / 4 - 1);
        EXPECT_FALSE(c.read()) << c.what;
        EXPECT_EQ(TakePictureFailure().rfind(NotEnoughMemoryBytesText(need) + "\n\n", 0), 0u) << c.what;
    }
    SetPicturePixelBudget(saved);
}

// Where the program may have less memory than the use allows, that bounds it: a page of 6000 x 6000
// and a picture object of 7000 x 7000 are refused at once, naming what the program can still have,
// and the page opens where the memory is there. The process's address space is limited, which holds
// for root too.
TEST_F(HostilePictures, WhatTheProgramCanHaveBoundsAPictureTheUseAllows) {
    CImageTile32 empty;
    ASSERT_TRUE(empty.Resize(6000, 6000));
    const std::string page = dir_.Path() + "/page.png", object = dir_.Path() + "/object.png";
    ASSERT_TRUE(SavePngTiles32(page, empty, nullptr));
    ASSERT_TRUE(empty.Resize(7000, 7000));
    ASSERT_TRUE(SavePngTiles32(object, empty, nullptr));
    auto readPage = [&] {
        CPngDecoder decoder;
        CImageTile32 plane;
        return decoder.Open(page) && ReadPngTiles32(decoder, &plane, nullptr);
    };
    const TChildRun run = RunInChildWithRoom(kChildTestRoom, [&] {
        if (!platform::test::LimitAddressSpace(int64_t(160) << 20)) return false;
        auto refusedForRoom = [] {
            const std::string why = TakePictureFailure();
            return why.rfind("Not enough memory\n\n", 0) == 0 &&
                   why.find("needs more than the program can still have (") != std::string::npos;
        };
        CImage32 image;
        int32_t dpi = 0;
        return !readPage() && refusedForRoom() &&
               !LoadImageFileFor(EPictureUse::kObjectImage, image, object, ".png", &dpi) && refusedForRoom();
    });
    ASSERT_TRUE(run.ran);
    EXPECT_TRUE(run.result);
    EXPECT_LT(run.peakGrowthMb, kRefusalMb);
    EXPECT_TRUE(readPage()) << TakePictureFailure();
}

// A PSD file whose layer records declare rectangles far larger than any data it holds is refused
// from the records, before a layer is made: one layer of 30000 x 30000, or twenty, in 12 KB.
TEST_F(HostilePictures, PsdLayersLargerThanTheirDataAreRefusedFromTheRecords) {
    for (const int32_t layers : {1, 20}) {
        const Bytes file = HugeLayerPsd(layers);
        EXPECT_LT(file.size(), 13100u);
        const TChildRun run = RunInChildWithRoom(kChildTestRoom, [&] {
            CPsdInput in;
            in.OpenMemory(file.data(), file.size());
            CMangaEngine document(nullptr, nullptr);
            EPsdError error = EPsdError::kNone;
            return !LoadPsdLayeredFrom(&in, &document, true, false, nullptr, &error) &&
                   error == EPsdError::kDamaged && document.GetLayerCount() == 0;
        });
        ASSERT_TRUE(run.ran) << layers;
        EXPECT_TRUE(run.result) << layers;
        EXPECT_LT(run.peakGrowthMb, kRefusalMb) << layers;
    }
}

}  // namespace
}  // namespace tavu
