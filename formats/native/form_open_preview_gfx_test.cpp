// The open dialog with document previews, driven as a user drives it: names typed into the running
// dialog choose a single-file document, the binary part of a two-file document, PSD files with and
// without a thumbnail, and damaged files; the preview and its size text are read back from the screen.
#include "formats/native/form_open_preview_gfx.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "document/document_test_util.h"
#include "document/manga_engine.h"
#include "formats/images/jpeg_file.h"
#include "formats/images/psd_write.h"
#include "formats/native/svk_container.h"
#include "formats/native/svl_document.h"
#include "platform/forms_label.h"
#include "platform/forms_paint_box.h"
#include "platform/gdi_device_context.h"
#include "platform/input_virtual_keys.h"
#include "platform/services_message_box.h"
#include "platform/test_app.h"
#include "platform/test_driver.h"
#include "platform/test_tools.h"
#include "support/textcode/sjis_utf8.h"

namespace tavu {
namespace {

using namespace platform;
using testtools::ScratchFolder;

std::unique_ptr<CMangaEngine> PlainDocument(int32_t w, int32_t h, uint32_t colour) {
    auto doc = testing_util::MakeDocument(w, h, CMangaLayer::kKind32);
    CMangaLayer* layer = doc->GetActiveLayer();
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) layer->tiles32.SetPixel(x, y, colour);
    return doc;
}

bool EncodeThumbnail(const CImage32& image, uint8_t** block, int32_t* size) {
    return EncodeJpegToMemory(image, 90, block, size);
}

std::string Utf8(const char8_t* text) {
    return reinterpret_cast<const char*>(text);
}

// 0xRRGGBB at a point of the preview.
uint32_t Shown(const TFormOpenPreview& dialog, int x, int y) {
    uint32_t pixel = 0;
    EXPECT_TRUE(ReadWindowPixels(dialog.PaintBox, x, y, 1, 1, &pixel));
    return pixel & 0xFFFFFF;
}

bool Near(uint32_t a, uint32_t b) {
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > 12) return false;
    return true;
}

TEST(OpenPreviewGfx, DocumentsAndPsdFilesShowTheirThumbnailsWithTheCanvasSize) {
    EnsureTestApp();
    ClearShownMessageBoxes();
    ScratchFolder dir;
    const std::string folder = dir.Path() + "/";
    ASSERT_TRUE(SaveSvk(PlainDocument(300, 200, 0xFFFF0000u).get(), folder + "page.svk", nullptr));
    // The thumbnail is enlarged to 256 x 128, so the size text shows the canvas, not the thumbnail.
    ASSERT_TRUE(SaveSvl(PlainDocument(240, 120, 0xFF0000FFu).get(), folder + "pair.svl", nullptr));
    auto red = PlainDocument(320, 160, 0xFFFF0000u);
    CImage32 green(32, 16);
    green.Fill(0xFF00C000u);
    ASSERT_TRUE(SavePsdFile(folder + "thumb.psd", red.get(), {}, &green, EncodeThumbnail, nullptr));
    ASSERT_TRUE(SavePsdFile(folder + "flat.psd", red.get(), {}, nullptr, nullptr, nullptr));
    std::vector<uint8_t> psd;
    ASSERT_TRUE(testtools::ReadWholeFile(folder + "flat.psd", &psd));
    psd.resize(40);
    ASSERT_TRUE(testtools::WriteWholeFile(folder + "cut.psd", psd));
    std::vector<uint8_t> svk = {'s', 'v', 'l', 'p', 'a', 'c', 'k', 0, 0, 0, 0, 0};
    svk.resize(400, 0xEE);
    ASSERT_TRUE(testtools::WriteWholeFile(folder + "damaged.svk", svk));

    struct Case {
        const char* name;
        const char8_t* sizeText;
        uint32_t centre;  // 0: no preview
    };
    const Case cases[] = {
        {"page.svk", u8"画像サイズ : 300 * 200 pixel", 0xFF0000},
        {"pair.svlbin", u8"画像サイズ : 240 * 120 pixel", 0x0000FF},
        {"pair.svl", u8"画像サイズ : 240 * 120 pixel", 0x0000FF},
        // The thumbnail is green, the picture red: the preview comes from the thumbnail.
        {"thumb.psd", u8"画像サイズ : 320 * 160 pixel", 0x00C000},
        // Without a thumbnail the merged picture is read in full.
        {"flat.psd", u8"画像サイズ : 320 * 160 pixel", 0xFF0000},
        {"cut.psd", u8"画像サイズ : ", 0},
        {"damaged.svk", u8"画像サイズ : ", 0},
    };

    TFormOpenPreviewGFX dialog(nullptr);
    dialog.initialDir = dir.Path();
    dialog.filter = "All|*";
    bool shown = false;
    test::RunSoon([&] {
        shown = test::ModalWindowShown();
        if (!shown) return;
        for (const Case& c : cases) {
            test::KeyPressInFocus('A', ssCtrl);
            test::TypeInFocus(c.name);
            EXPECT_EQ(SjisToUtf8(dialog.SizeText->Caption()), Utf8(c.sizeText)) << c.name;
            EXPECT_EQ(dialog.PreviewValid(), c.centre != 0) << c.name;
            if (c.centre) {
                EXPECT_TRUE(Near(Shown(dialog, 75, 75), c.centre)) << c.name << std::hex << " " << Shown(dialog, 75, 75);
                // 2:1 pictures fill 150 x 75 at (0, 38); the rows above show the checkerboard.
                EXPECT_TRUE(Shown(dialog, 75, 20) == 0xFFFFFF || Shown(dialog, 75, 20) == 0xE0E0E0) << c.name;
            }
        }
        for (int i = 0; i < 3 && test::ModalWindowShown(); ++i) test::KeyPressInFocus(VK_ESCAPE);
    });
    EXPECT_FALSE(dialog.Execute());
    EXPECT_TRUE(shown);
    EXPECT_TRUE(ShownMessageBoxes().empty());
}

}  // namespace
}  // namespace tavu
