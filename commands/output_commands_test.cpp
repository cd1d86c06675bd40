#include <gtest/gtest.h>

#include "commands/canvas_dialogs.h"
#include "commands/clipboard_transfer.h"
#include "commands/command_host_test_util.h"
#include "commands/grid_dialog.h"
#include "commands/output_commands.h"
#include "platform/clipboard.h"
#include "platform/forms_button.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_edit.h"
#include "platform/forms_page_control.h"
#include "platform/printer.h"
#include "platform/services_message_box.h"
#include "platform/test_driver.h"

using namespace tavu;
using testing_util::TCommandBench;
using testing_util::TTestHost;

namespace {

TPrinterPageInfo Metrics(int32_t dpi, int32_t w, int32_t h) {
    TPrinterPageInfo m;
    m.dpiX = m.dpiY = dpi;
    m.printableWidthPx = w;
    m.printableHeightPx = h;
    m.offsetXPx = m.offsetYPx = 10;
    return m;
}

TEST(OutputCommands, PrintsBandsAtTheSameResolutionAndScaledStripsOtherwise) {
    TCommandBench b(300, 600, CMangaLayer::kKind32);
    for (int32_t y = 0; y < 100; ++y) b.Layer()->tiles32.SetPixel(5, y, 0xff000000);
    platform::FakePrinter printer;
    ASSERT_TRUE(PrintDocument(printer, b.doc.get(), Metrics(600, 1000, 2000), 0));
    // Only the first band holds ink; white bands are not sent.
    ASSERT_EQ(printer.blits.size(), 1u);
    EXPECT_EQ(printer.blits[0].x, 10);
    EXPECT_EQ(printer.blits[0].y, 10);
    EXPECT_EQ(printer.blits[0].pixels[5] & 0xffffff, 0u);

    // At 1200 dpi every pixel becomes 2 x 2, centred.
    platform::FakePrinter big;
    ASSERT_TRUE(PrintDocument(big, b.doc.get(), Metrics(1200, 1000, 2000), 1));
    ASSERT_FALSE(big.blits.empty());
    const auto& strip = big.blits[0];
    const int32_t x0 = 1000 / 2 - 600 / 2, y0 = 2000 / 2 - 1200 / 2;
    const int32_t row = y0 - strip.y;
    ASSERT_GE(row, 0);
    EXPECT_EQ(strip.pixels[size_t(row) * strip.width + x0 + 10] & 0xffffff, 0u);
    EXPECT_EQ(strip.pixels[size_t(row) * strip.width + x0 + 11] & 0xffffff, 0u);
    EXPECT_EQ(strip.pixels[size_t(row) * strip.width + x0 + 12], 0xffffffffu);
    // A job that cannot start is a failure.
    platform::FakePrinter refusing;
    refusing.beginOk = false;
    EXPECT_FALSE(PrintDocument(refusing, b.doc.get(), Metrics(600, 1000, 2000), 0));
}

TEST(OutputCommands, RasterizedOutputsKeepTheNeededDepth) {
    platform::MemoryClipboardStore store;
    platform::SetClipboardStoreForTesting(&store);
    TCommandBench b(64, 48, CMangaLayer::kKind8);
    TTestHost host(&b);
    b.Layer()->tiles8.SetPixel(3, 3, 200);
    b.doc->SetDpi(350);
    TFormRasterizeOption& form = RasterizeOptionForm();
    platform::test::RunSoon([&] { form.BitBtnOk->Click(); });
    CmdRasterToClipboard();
    CImage8 got;
    int32_t depth = 0;
    ASSERT_TRUE(ReadDibFromClipboard(nullptr, &got, nullptr, &depth));
    EXPECT_EQ(depth, 8);
    EXPECT_EQ(got.GetPixel(3, 3), 200);
    platform::test::RunSoon([&] {
        platform::test::ChooseComboItem(form.ComboBoxBpp, 0);
        form.BitBtnOk->Click();
    });
    CmdRasterToNewImage();
    ASSERT_TRUE(host.made);
    EXPECT_EQ(host.madeDpi, 350);
    EXPECT_EQ(host.made->GetActiveLayer()->kind, CMangaLayer::kKind32);
    platform::SetClipboardStoreForTesting(nullptr);
}

TEST(OutputCommands, GridSettingsAreClampedAndOnlyTheShownPageCounts) {
    const struct {
        int32_t page;
        const char *w, *h;
        int32_t unit;
        double x, y;
    } cases[] = {{0, "3", "2000", 0, 5, 1000},   {1, "0.05", "150", 1, 0.1, 100.0},
                 {0, "12", "x", 1, 100, 100},    {1, "2.5", "", 0, 1, 1}};
    for (const auto& c : cases) {
        CMangaSystem s;
        s.gridUnit = 1 - c.page;
        s.gridPixelX = s.gridPixelY = 100;
        s.gridCmX = s.gridCmY = 1.0;
        ApplyGridSettings(&s, c.page, c.w, c.h, 4);
        EXPECT_EQ(s.gridUnit, c.unit) << c.w;
        EXPECT_EQ(c.page == 0 ? double(s.gridPixelX) : s.gridCmX, c.x) << c.w;
        EXPECT_EQ(c.page == 0 ? double(s.gridPixelY) : s.gridCmY, c.y) << c.w;
        EXPECT_EQ(s.gridZoom, 4);
    }
    // Through the dialog; cancelling still redraws.
    TCommandBench b(64, 48, CMangaLayer::kKind8);
    TTestHost host(&b);
    TFormGridSet& form = GridSetForm();
    platform::test::RunSoon([&] {
        form.PageControl->SetActivePageIndex(0);
        form.EditWidthPixel->SetText("40");
        form.EditHeightPixel->SetText("50");
        form.BitBtnOk->Click();
    });
    ShowGridSettings();
    EXPECT_EQ(host.settings.gridPixelX, 40);
    EXPECT_EQ(host.settings.gridUnit, 0);
    platform::test::RunSoon([&] { form.BitBtnCancel->Click(); });
    ShowGridSettings();
    EXPECT_EQ(host.redraws, 2);
}

}  // namespace
