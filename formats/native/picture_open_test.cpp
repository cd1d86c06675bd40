// Opening pictures as documents: the reader of each kind, the layer's depth and the resolution the
// new document gets, the fallback to the loader by extension, the exposure dialog of HDR files, and
// the messages of files that cannot be opened.
#include "formats/native/picture_open.h"

#include <gtest/gtest.h>

#include <memory>

#include "document/manga_layer.h"
#include "formats/images/bmp_tiles.h"
#include "formats/images/form_open_radiance.h"
#include "formats/images/hostile_pictures_test_util.h"
#include "formats/images/jpeg_file.h"
#include "formats/images/png_file.h"
#include "formats/images/tiff_file.h"
#include "formats/native/front_end_test_util.h"
#include "platform/forms_button.h"
#include "platform/services_message_box.h"
#include "platform/test_app.h"
#include "platform/test_driver.h"
#include "platform/test_tools.h"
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

// A picture that opens leaves no reason behind, though libpng gave one for the text after its pixels:
// the next file that cannot be opened shows only its own.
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
    EXPECT_EQ(platform::ShownMessageBoxes()[0].text, GetMessageText(88) + "\n\n" + damaged);
}

}  // namespace
}  // namespace tavu
