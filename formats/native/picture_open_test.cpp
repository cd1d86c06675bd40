// Opening pictures as documents: the reader of each kind, the layer's depth and the resolution the
// new document gets, the fallback to the loader by extension, the exposure dialog of HDR files, and
// the messages of files that cannot be opened.
#include "formats/native/picture_open.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "document/manga_layer.h"
#include "document/picture_weight.h"
#include "formats/images/bmp_tiles.h"
#include "formats/images/form_open_radiance.h"
#include "formats/images/hostile_pictures_test_util.h"
#include "formats/images/jpeg_file.h"
#include "formats/images/load_image_file.h"
#include "formats/images/picture_failure.h"
#include "formats/images/png_file.h"
#include "formats/images/tiff_file.h"
#include "formats/native/front_end_test_util.h"
#include "image/language_test_util.h"
#include "image/parallel_for.h"
#include "image/tile_test_util.h"
#include "platform/forms_button.h"
#include "platform/services_message_box.h"
#include "platform/test_app.h"
#include "platform/test_driver.h"
#include "platform/test_memory_limit.h"
#include "platform/test_tools.h"
#include "support/memory_budget.h"
#include "support/message_catalogue.h"

namespace tavu {
namespace {

using namespace testtools;
using platform::EnsureTestApp;
namespace test = platform::test;

// The main window stand-in with the program's own picture readers.
struct PictureHost : native_test::FakeMainWindow {
    EImageOpen OpenImageFile(const std::string& p, const std::string& e, bool r) override {
        return COpenHost::OpenImageFile(p, e, r);
    }
};

TEST(PictureOpen, EachKindOpensAsOneLayerAtItsDepthAndResolution) {
    EnsureTestApp();
    platform::ClearShownMessageBoxes();
    ScratchFolder dir;
    const std::string d = dir.Path();
    CImageTile8 grey;
    grey.Resize(5, 4);
    grey.SetPixel(1, 1, 99);
    CImageTile1 bits;
    bits.Resize(9, 2);
    bits.SetPixel(3, 1, 1);
    CImageTile32 colour;
    colour.Resize(6, 3);
    colour.SetPixel(2, 2, 0xFF123456);
    CImage32 image(6, 3);
    image.Fill(0xFF654321);
    ASSERT_TRUE(SaveTiffTiles8(grey, 300, d + "/g.tif", nullptr));
    ASSERT_TRUE(SaveBmpTiles1(bits, d + "/b.bmp", 0, nullptr));
    ASSERT_TRUE(SaveBmpTiles24(colour, d + "/c.bmp", 72, nullptr));
    ASSERT_TRUE(SavePngTiles8(d + "/g.png", grey, nullptr));
    ASSERT_TRUE(SavePngTiles32(d + "/c.png", colour, nullptr));
    ASSERT_TRUE(SaveJpegFile(&image, d + "/j.jpg", 90));
    ASSERT_TRUE(image.SaveTga(d + "/t.tga"));
    // A 32-bit BMP, which no document reader takes: the loader opens it as colour.
    const std::vector<uint8_t> bmp32 = {
        'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,               // file header
        40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 32, 0,             // size, width, height, planes, bits
        0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        9, 8, 7, 0};                                                  // blue, green, red, alpha
    ASSERT_TRUE(WriteWholeFile(d + "/w.bmp", bmp32));

    struct Case {
        const char* file;
        uint8_t kind;
        int32_t dpi;
        int32_t width;
    };
    const Case cases[] = {
        {"/g.tif", CMangaLayer::kKind8, 300, 5}, {"/b.bmp", CMangaLayer::kKind1, 600, 9},
        {"/c.bmp", CMangaLayer::kKind32, 72, 6}, {"/g.png", CMangaLayer::kKind8, 600, 5},
        {"/c.png", CMangaLayer::kKind32, 600, 6}, {"/j.jpg", CMangaLayer::kKind32, 600, 6},
        {"/t.tga", CMangaLayer::kKind32, 600, 6}, {"/w.bmp", CMangaLayer::kKind32, 600, 1},
    };
    PictureHost host;
    for (const Case& c : cases) {
        const size_t before = host.windows.size();
        ASSERT_TRUE(OpenDocument(&host, d + c.file, true)) << c.file;
        ASSERT_EQ(host.windows.size(), before + 1) << c.file;
        const CMangaEngine& doc = *host.windows.back();
        EXPECT_EQ(doc.GetName(), d + c.file);
        EXPECT_EQ(doc.GetLayerCount(), 1) << c.file;
        EXPECT_EQ(doc.GetLayerAt(0)->kind, c.kind) << c.file;
        EXPECT_EQ(doc.dpi, c.dpi) << c.file;
        EXPECT_EQ(doc.width, c.width) << c.file;
        EXPECT_EQ(host.recent.front(), d + c.file);
    }
    EXPECT_EQ(host.windows[0]->GetLayerAt(0)->tiles8.GetPixel(1, 1), 99);
    EXPECT_EQ(host.windows[1]->GetLayerAt(0)->tiles1.GetPixel(3, 1), 1);
    EXPECT_EQ(host.windows[7]->GetLayerAt(0)->tiles32.GetPixel(0, 0), 0xFF070809u);
    EXPECT_TRUE(platform::ShownMessageBoxes().empty());
}

// The layer of a page just opened against that of a document made from a copy of its picture:
// the same tiles, reduced levels, histograms and thumbnails.
template <class TGrid>
void ExpectSameLayer(const CMangaLayer& got, const CMangaLayer& want, const TGrid CMangaLayer::*tiles,
                     const std::string& what) {
    using testing_util::SameTiles;
    ASSERT_EQ(got.kind, want.kind) << what;
    EXPECT_TRUE(SameTiles(got.*tiles, want.*tiles)) << what;
    for (int level = 1; level <= 7; ++level) {
        const bool same = want.kind == CMangaLayer::kKind32 ? SameTiles(*got.mipmap32.levels[level], *want.mipmap32.levels[level])
                          : want.kind == CMangaLayer::kKind8 ? SameTiles(*got.mipmap8.levels[level], *want.mipmap8.levels[level])
                                                             : SameTiles(*got.mipmap1.levels[level], *want.mipmap1.levels[level]);
        EXPECT_TRUE(same) << what << ", level " << level;
    }
    for (int i = 0; i < 4; ++i) EXPECT_EQ(got.histograms[i], want.histograms[i]) << what << ", histogram " << i;
    EXPECT_EQ(0, std::memcmp(got.thumb32.pixels, want.thumb32.pixels, size_t(want.thumb32.BlockBytes()))) << what;
    EXPECT_EQ(0, std::memcmp(got.thumb8.pixels, want.thumb8.pixels, size_t(want.thumb8.BlockBytes()))) << what;
}

// A page opened through each reader, its pixels written once into its tiles and its levels and
// histograms made as they come, is the document a copy of the picture makes, on one thread and on
// several: colour PNG with and without alpha, palette and grey PNG, TIFF of each depth and JPEG,
// five tile rows high with empty and transparent stretches.
TEST(PictureOpen, PagesOpenAsACopyOfTheirPictureMakesAtEveryThreadCount) {
    EnsureTestApp();
    ScratchFolder dir;
    const std::string d = dir.Path();
    constexpr int32_t kW = 300, kH = 520;
    CImageTile32 colour, opaque;
    CImageTile8 grey;
    CImageTile1 bits;
    colour.Resize(kW, kH);
    opaque.Resize(kW, kH);
    grey.Resize(kW, kH);
    bits.Resize(kW, kH);
    for (int32_t y = 0; y < kH; ++y) {
        for (int32_t x = 0; x < kW; ++x) {
            const uint32_t v = uint32_t(x * 2654435761u) ^ uint32_t(y * 40503u);
            const bool empty = y < 140 && x < 128, see = (x / 40 + y / 40) % 3 == 0;
            colour.SetPixel(x, y, empty ? 0u : see ? (v & 0x00FFFFFFu) | uint32_t(x & 0x7F) << 24 : v | 0xFF000000u);
            opaque.SetPixel(x, y, 0xFF000000u | uint32_t(x * 3 + y) << 16 | uint32_t(y * 5) << 8 | (v & 15));
            grey.SetPixel(x, y, empty ? 0 : uint8_t(v >> 8));
            bits.SetPixel(x, y, empty ? 0 : (v >> 13) & 1);
        }
    }
    CImage32 image(kW, kH);
    for (int32_t y = 0; y < kH; ++y)
        for (int32_t x = 0; x < kW; ++x) image.SetPixel(x, y, opaque.GetPixel(x, y));
    ASSERT_TRUE(SavePngTiles32(d + "/rgba.png", colour, nullptr));
    ASSERT_TRUE(SavePngTiles24(d + "/rgb.png", opaque, nullptr));
    ASSERT_TRUE(SavePngTiles8(d + "/grey.png", grey, nullptr));
    ASSERT_TRUE(SaveTiffTiles24(opaque, 600, d + "/rgb.tif", nullptr));
    ASSERT_TRUE(SaveTiffTiles8(grey, 600, d + "/grey.tif", nullptr));
    ASSERT_TRUE(SaveTiffTiles1(bits, 600, d + "/bits.tif", nullptr));
    ASSERT_TRUE(SaveJpegFile(&image, d + "/page.jpg", 90));
    // A palette PNG (one of two colours, the first transparent), written here.
    {
        std::FILE* f = std::fopen((d + "/palette.png").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        png_init_io(png, f);
        png_set_IHDR(png, info, kW, kH, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_color palette[2] = {{10, 20, 30}, {200, 100, 50}};
        png_byte alpha[1] = {0};
        png_set_PLTE(png, info, palette, 2);
        png_set_tRNS(png, info, alpha, 1, nullptr);
        png_write_info(png, info);
        std::vector<png_byte> row(kW);
        for (int32_t y = 0; y < kH; ++y) {
            for (int32_t x = 0; x < kW; ++x) row[size_t(x)] = png_byte(bits.GetPixel(x, y));
            png_write_row(png, row.data());
        }
        png_write_end(png, info);
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
    }
    // What the pixels of a colour file are, read whole by the loader and written row by row.
    auto colourOf = [](const std::string& path, const std::string& ext, CImageTile32* grid) {
        CImage32 read;
        int32_t dpi = 0;
        if (!LoadImageFile(read, path, ext, &dpi)) return false;
        grid->Resize(read.width, read.height);
        uint32_t* row = grid->GetRowBuffer();
        for (int32_t y = 0; y < read.height; ++y) {
            std::memcpy(row, read.GetPixelPtr(0, y), size_t(read.width) * 4);
            grid->WriteRowSpan(row, 0, y, read.width);
        }
        return true;
    };
    struct Case {
        const char* file;
        uint8_t kind;
    };
    const Case cases[] = {{"/rgba.png", CMangaLayer::kKind32}, {"/rgb.png", CMangaLayer::kKind32},
                          {"/palette.png", CMangaLayer::kKind32}, {"/grey.png", CMangaLayer::kKind8},
                          {"/rgb.tif", CMangaLayer::kKind32}, {"/grey.tif", CMangaLayer::kKind8},
                          {"/bits.tif", CMangaLayer::kKind1}, {"/page.jpg", CMangaLayer::kKind32}};
    for (const Case& c : cases) {
        const std::string path = d + c.file, ext = path.substr(path.rfind('.'));
        CMangaEngine want(nullptr, nullptr);
        if (c.kind == CMangaLayer::kKind32) {
            CImageTile32 picture;
            ASSERT_TRUE(colourOf(path, ext, &picture)) << c.file;
            ASSERT_EQ(picture.width, uint32_t(kW)) << c.file;
            want.NewFromTiles32(picture);
        } else if (c.kind == CMangaLayer::kKind8) {
            want.NewFromTiles8(grey);
        } else {
            want.NewFromTiles1(bits);
        }
        for (const int32_t threads : {1, 3}) {
            SetWorkerThreadCount(threads);
            PictureHost host;
            ASSERT_TRUE(OpenDocument(&host, path, false)) << c.file;
            ASSERT_EQ(host.windows.size(), 1u) << c.file;
            const CMangaLayer& got = *host.windows[0]->GetLayerAt(0);
            const std::string what = std::string(c.file) + " on " + std::to_string(threads) + " threads";
            if (c.kind == CMangaLayer::kKind32)
                ExpectSameLayer(got, *want.GetLayerAt(0), &CMangaLayer::tiles32, what);
            else if (c.kind == CMangaLayer::kKind8)
                ExpectSameLayer(got, *want.GetLayerAt(0), &CMangaLayer::tiles8, what);
            else
                ExpectSameLayer(got, *want.GetLayerAt(0), &CMangaLayer::tiles1, what);
        }
        SetWorkerThreadCount(1);
    }
}

TEST(PictureOpen, RadianceFilesOpenThroughTheExposureDialog) {
    EnsureTestApp();
    auto dialog = std::make_unique<TFormOpenRadiance>();
    dialog->DoCreate();
    ScratchFolder dir;
    const std::string path = dir.Path() + "/h.hdr";
    std::string header = "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 1 +X 2\n";
    std::vector<uint8_t> file(header.begin(), header.end());
    file.insert(file.end(), {2, 2, 0, 2, 130, 128, 130, 128, 130, 128, 130, 129});
    ASSERT_TRUE(WriteWholeFile(path, file));
    platform::ClearShownMessageBoxes();
    PictureHost host;
    test::RunSoon([&] { test::Click(dialog->BitBtnCancel, 10, 10); });
    EXPECT_FALSE(OpenDocument(&host, path, true));
    EXPECT_TRUE(host.windows.empty());
    EXPECT_TRUE(platform::ShownMessageBoxes().empty());
    test::RunSoon([&] { test::Click(dialog->BitBtnOk, 10, 10); });
    ASSERT_TRUE(OpenDocument(&host, path, true));
    ASSERT_EQ(host.windows.size(), 1u);
    const CMangaEngine& doc = *host.windows[0];
    EXPECT_EQ(doc.width, 2);
    EXPECT_EQ(doc.dpi, 600);
    EXPECT_EQ(doc.GetLayerAt(0)->kind, CMangaLayer::kKind32);
    EXPECT_EQ(doc.GetLayerAt(0)->tiles32.GetPixel(0, 0) >> 24, 255u);
}

TEST(PictureOpen, FilesThatCannotBeOpenedSayWhy) {
    EnsureTestApp();
    ScratchFolder dir;
    PictureHost host;
    struct Case {
        const char* file;
        std::vector<uint8_t> bytes;
        uint8_t message;
        const char* reason;
    };
    const Case cases[] = {
        {"/d.png", {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0}, 88, "PNG"},
        {"/l.tif", {'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0, 3, 1, 3, 0, 1, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0}, 88, "LZW"},
        {"/x.gif", {'G', 'I', 'F', '8', '9', 'a'}, 6, nullptr},
        {"/e.hdr", {'#', '?', 'R', 'G', 'B', 'E', '\n'}, 88, "Radiance"},
    };
    for (const Case& c : cases) {
        platform::ClearShownMessageBoxes();
        platform::PushScriptedMessageBoxAnswer(1);
        ASSERT_TRUE(WriteWholeFile(dir.Path() + c.file, c.bytes));
        EXPECT_FALSE(OpenDocument(&host, dir.Path() + c.file, true)) << c.file;
        ASSERT_EQ(platform::ShownMessageBoxes().size(), 1u) << c.file;
        const std::string& text = platform::ShownMessageBoxes()[0].text;
        EXPECT_EQ(text.rfind(GetMessageText(c.message), 0), 0u) << text;
        EXPECT_NE(text.find(dir.Path() + c.file), std::string::npos) << text;
        if (c.reason) {
            EXPECT_NE(text.find(c.reason), std::string::npos) << text;
        }
    }
    EXPECT_TRUE(host.windows.empty());
}

// File > Open of a picture whose document would hold more than the machine can give (here a room of
// 1 GB) says so with the memory it needs and the room there is, at once, and makes no window: a PSD
// file is refused before it is asked about, and a JPEG file before its first row.
TEST(PictureOpen, APictureBeyondWhatTheMachineCanGiveSaysWhatItNeeds) {
    EnsureTestApp();
    // A reason another test of the process left unread is not this test's.
    TakePictureFailure();
    ScratchFolder dir;
    PictureHost host;
    const std::string jpeg = dir.Path() + "/a.jpg", psd = dir.Path() + "/off.psd";
    ASSERT_TRUE(WriteWholeFile(jpeg, hostile::ArithmeticJpegHeader(32760, 32760)));
    ASSERT_TRUE(WriteWholeFile(psd, hostile::OffCanvasLayerPsd(30000)));
    const testing_util::CInterfaceLanguage english(1);
    const std::string room = " MB\n\nOpening the picture needs more than the program can still have (";
    const std::pair<std::string, std::string> cases[] = {
        {jpeg, NotEnoughMemoryBytesText(PictureHoldBytes({32760, 32760, 32, true, 0}))},
        {psd, "Not enough memory\n\n"},
    };
    platform::test::LimitAllocations(int64_t(1) << 30);
    for (const auto& [path, need] : cases) {
        platform::ClearShownMessageBoxes();
        platform::PushScriptedMessageBoxAnswer(1);
        EXPECT_FALSE(OpenDocument(&host, path, true)) << path;
        ASSERT_EQ(platform::ShownMessageBoxes().size(), 1u) << path;
        const std::string& text = platform::ShownMessageBoxes()[0].text;
        EXPECT_EQ(text.rfind(GetMessageText(88) + "\n\n" + path + "\n\n" + need, 0), 0u) << text;
        EXPECT_NE(text.find(room), std::string::npos) << text;
        EXPECT_TRUE(TakePictureFailure().empty());
    }
    platform::test::LimitAllocations(0);
    platform::ClearScriptedMessageBoxAnswers();
    EXPECT_TRUE(host.windows.empty());
}

// A picture that opens leaves no reason behind, though libpng gave one for the text after its pixels:
// the next file that cannot be opened shows only its own, and a file whose reader gives none shows
// none.
TEST(PictureOpen, TheNextFailureShowsOnlyItsOwnReason) {
    EnsureTestApp();
    ScratchFolder dir;
    PictureHost host;
    const std::string lying = dir.Path() + "/lying.png", damaged = dir.Path() + "/damaged.svk";
    ASSERT_TRUE(WriteWholeFile(lying, hostile::LyingChunkPng(false, 4)));
    ASSERT_TRUE(WriteWholeFile(damaged, {'s', 'v', 'l', 'p', 'a', 'c', 'k', 0}));
    platform::ClearShownMessageBoxes();
    ASSERT_TRUE(OpenDocument(&host, lying, false));
    ASSERT_EQ(host.windows.size(), 1u);
    EXPECT_EQ(host.windows[0]->GetLayerAt(0)->tiles32.GetPixel(3, 3), 0xFF123456u);
    platform::PushScriptedMessageBoxAnswer(1);
    EXPECT_FALSE(OpenDocument(&host, damaged, false));
    ASSERT_EQ(platform::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(platform::ShownMessageBoxes()[0].text,
              GetMessageText(88) + "\n\n" + damaged + "\n\nSVK: the file is not a Sorvel document");

    // A reader that fails without a reason gives the message none, however a reason was left by a
    // read of another road; that reason stays that road's.
    native_test::FakeMainWindow silent;
    silent.imageAnswer = EImageOpen::kFailed;
    SetPictureFailure("BMP: the bitmap's rows are cut short");
    platform::ClearShownMessageBoxes();
    platform::PushScriptedMessageBoxAnswer(1);
    EXPECT_FALSE(OpenDocument(&silent, lying, false));
    ASSERT_EQ(platform::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(platform::ShownMessageBoxes()[0].text, GetMessageText(88) + "\n\n" + lying);
    EXPECT_EQ(TakePictureFailure(), "BMP: the bitmap's rows are cut short");
}

}  // namespace
}  // namespace tavu
