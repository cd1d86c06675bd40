// The open dialog's preview as a user sees it: names typed into the running dialog choose pictures, a
// folder, a damaged file and one that would keep the reader for a minute, the switch is clicked, and
// the preview and its size text are read back from the screen.
#include "formats/images/form_open_preview.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "formats/images/hostile_pictures_test_util.h"
#include "formats/images/png_file.h"
#include "image/image_tile.h"
#include "image/runtime_info.h"
#include "platform/forms_check_box.h"
#include "platform/forms_label.h"
#include "platform/forms_paint_box.h"
#include "platform/forms_progress_bar.h"
#include "platform/fs_file.h"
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

constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlue = 0xFF0000FFu;

// The checkerboard an empty preview shows.
uint32_t Checker(int x, int y) {
    CImage32 board(kOpenPreviewSide, kOpenPreviewSide);
    board.FillCheckerOffset(0xFFFFFFFFu, 0xFFE0E0E0u, 6, 0, 0);
    return board.GetPixel(x, y) & 0xFFFFFF;
}

// What the dialog shows at a point of its preview, 0xRRGGBB.
uint32_t Shown(const TFormOpenPreview& dialog, int x, int y) {
    uint32_t pixel = 0;
    EXPECT_TRUE(ReadWindowPixels(dialog.PaintBox, x, y, 1, 1, &pixel));
    return pixel & 0xFFFFFF;
}

bool ShowsEmptyPreview(const TFormOpenPreview& dialog) {
    for (int y = 0; y < kOpenPreviewSide; y += 7)
        for (int x = 0; x < kOpenPreviewSide; x += 7)
            if (Shown(dialog, x, y) != Checker(x, y)) return false;
    return true;
}

std::string Utf8(const char8_t* text) {
    return reinterpret_cast<const char*>(text);
}

std::string SizeText(const TFormOpenPreview& dialog) {
    return SjisToUtf8(dialog.SizeText->Caption());
}

// The user replaces the name in the dialog's name field; the list chooses that entry.
void Choose(const std::string& name) {
    test::KeyPressInFocus('A', ssCtrl);
    test::TypeInFocus(name);
}

class OpenPreviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApp();
        ClearShownMessageBoxes();
        // 1000 x 500: red, the right quarter transparent.
        CImageTile32 wide;
        ASSERT_TRUE(wide.Resize(1000, 500));
        for (int32_t y = 0; y < 500; ++y)
            for (int32_t x = 0; x < 750; ++x) wide.SetPixel(x, y, kRed);
        ASSERT_TRUE(SavePngTiles32(Path("wide.png"), wide, nullptr));
        CImageTile32 small;
        ASSERT_TRUE(small.Resize(10, 10));
        for (int32_t y = 0; y < 10; ++y)
            for (int32_t x = 0; x < 10; ++x) small.SetPixel(x, y, kBlue);
        ASSERT_TRUE(SavePngTiles32(Path("small.png"), small, nullptr));
        // A PNG signature and header cut short.
        ASSERT_TRUE(testtools::WriteWholeFile(
            Path("damaged.png"), {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0}));
        ASSERT_TRUE(MakeFolder(Path("sub")));
        // 12,000 scans of a few bytes, each going over all of the picture's blocks again.
        ASSERT_TRUE(testtools::WriteWholeFile(Path("scans.jpg"), hostile::ManyScanJpeg(2048, 2048, 12000)));
    }

    std::string Path(const std::string& name) const { return dir_.Path() + "/" + name; }

    // Runs the dialog on the scratch folder while the user acts, then the user cancels it.
    void Run(TFormOpenPreview& dialog, const std::function<void()>& user) {
        dialog.initialDir = dir_.Path();
        dialog.filter = "All|*";
        bool shown = false;
        test::RunSoon([&] {
            shown = test::ModalWindowShown();
            if (shown) user();
            // The first Escape may only close the list of name completions.
            for (int i = 0; i < 3 && test::ModalWindowShown(); ++i) test::KeyPressInFocus(VK_ESCAPE);
        });
        EXPECT_FALSE(dialog.Execute());
        EXPECT_TRUE(shown);
        EXPECT_TRUE(ShownMessageBoxes().empty()) << "a preview never asks anything";
    }

    ScratchFolder dir_;
};

TEST_F(OpenPreviewTest, PicturesAreFittedCentredOverTheCheckerboardWithTheirSize) {
    TFormOpenPreview dialog(nullptr);
    Run(dialog, [&] {
        EXPECT_FALSE(dialog.PreviewShown());
        EXPECT_TRUE(dialog.refCheckBox->Checked());
        EXPECT_EQ(SjisToUtf8(dialog.refCheckBox->Caption()), Utf8(u8"プレビュー表示(&P)"));

        Choose("wide.png");
        ASSERT_TRUE(dialog.PreviewValid());
        EXPECT_EQ(SizeText(dialog), Utf8(u8"画像サイズ : 1000 * 500 pixel"));
        EXPECT_EQ(dialog.ProgressBar->Position(), 100);
        // 150 x 75 at (0, 38): inside red, the transparent quarter and the rows above and below
        // show the checkerboard, the border is black at half strength over the picture.
        EXPECT_EQ(Shown(dialog, 30, 75), 0xFF0000u);
        EXPECT_EQ(Shown(dialog, 140, 75), Checker(140, 75));
        EXPECT_EQ(Shown(dialog, 75, 20), Checker(75, 20));
        EXPECT_EQ(Shown(dialog, 75, 37), Checker(75, 37));
        EXPECT_EQ(Shown(dialog, 75, 130), Checker(75, 130));
        const uint32_t edge = Shown(dialog, 40, 38);
        EXPECT_NEAR(int(edge >> 16), 0x7F, 2);
        EXPECT_EQ(edge & 0xFFFF, 0u);
        EXPECT_NE(Shown(dialog, 30, 112), 0xFF0000u) << "bottom row of the outline";

        // A small picture is enlarged over the whole preview.
        Choose("small.png");
        ASSERT_TRUE(dialog.PreviewValid());
        EXPECT_EQ(SizeText(dialog), Utf8(u8"画像サイズ : 10 * 10 pixel"));
        EXPECT_EQ(Shown(dialog, 75, 75), 0x0000FFu);
        EXPECT_EQ(Shown(dialog, 2, 2), 0x0000FFu);
        EXPECT_TRUE(dialog.PreviewShown());
    });
}

TEST_F(OpenPreviewTest, FoldersDamagedFilesAndTheSwitchClearThePreview) {
    TFormOpenPreview dialog(nullptr);
    const std::string bare = Utf8(u8"画像サイズ : ");
    Run(dialog, [&] {
        Choose("wide.png");
        ASSERT_TRUE(dialog.PreviewValid());

        for (const char* name : {"sub", "damaged.png", "missing.png", "scans.jpg"}) {
            Choose("wide.png");
            Choose(name);
            EXPECT_FALSE(dialog.PreviewValid()) << name;
            EXPECT_TRUE(ShowsEmptyPreview(dialog)) << name;
            EXPECT_EQ(SizeText(dialog), bare) << name;
            EXPECT_TRUE(dialog.PreviewShown()) << "once shown, the preview keeps being painted";
        }

        // Unchecking clears the preview at once; checking reloads the file still chosen.
        Choose("wide.png");
        ASSERT_TRUE(dialog.PreviewValid());
        test::Click(dialog.refCheckBox, 6, 8);
        EXPECT_FALSE(dialog.refCheckBox->Checked());
        EXPECT_FALSE(dialog.PreviewValid());
        EXPECT_TRUE(ShowsEmptyPreview(dialog));
        EXPECT_EQ(SizeText(dialog), bare);
        Choose("small.png");
        EXPECT_FALSE(dialog.PreviewValid()) << "nothing loads while the switch is off";
        test::Click(dialog.refCheckBox, 6, 8);
        EXPECT_TRUE(dialog.PreviewValid());
        EXPECT_EQ(Shown(dialog, 75, 75), 0x0000FFu);
        dialog.SetPreviewChecked(false);
        EXPECT_TRUE(ShowsEmptyPreview(dialog));
    });
}

TEST_F(OpenPreviewTest, TheLabelsFollowTheInterfaceLanguage) {
    struct English {
        English() { GetRuntimeInfo().language = 1; }
        ~English() { GetRuntimeInfo().language = 0; }
    } english;
    {
        TFormOpenPreview dialog(nullptr);
        Run(dialog, [&] {
            EXPECT_EQ(dialog.refCheckBox->Caption(), "Show &Preview");
            EXPECT_EQ(SizeText(dialog), "Image Size : ");
            Choose("wide.png");
            ASSERT_TRUE(dialog.PreviewValid());
            EXPECT_EQ(SizeText(dialog), "Image Size : 1000 * 500 pixel");
            Choose("sub");
            EXPECT_EQ(SizeText(dialog), "Image Size : ");
        });
    }
}

TEST_F(OpenPreviewTest, ProgressMovesTheBarOfTheLiveDialogOnly) {
    TProgressInfo report;
    report.kind = 0;
    report.percent = 42.9;
    {
        TFormOpenPreview dialog(nullptr);
        ASSERT_EQ(OpenPreviewDialog(), &dialog);
        EXPECT_TRUE(OpenPreviewProgress(report));
        EXPECT_EQ(dialog.ProgressBar->Position(), 42);
        report.kind = 2;
        EXPECT_TRUE(OpenPreviewProgress(report));
        EXPECT_EQ(dialog.ProgressBar->Position(), 42);
    }
    EXPECT_EQ(OpenPreviewDialog(), nullptr);
    EXPECT_FALSE(OpenPreviewProgress(report)) << "a report after the dialog is gone reaches nothing";
}

}  // namespace
}  // namespace tavu
