#include "support/printer_metrics.h"

#include <gtest/gtest.h>

#include "platform/printer.h"

namespace tavu {
namespace {

TEST(PrinterMetrics, A4At600DpiWithMargins) {
    platform::FakePrinter printer;
    printer.caps = {600, 600, 4960, 7016, 100, 100};
    TPrinterMetrics info;
    ASSERT_TRUE(GetPrinterMetrics(printer, &info));
    EXPECT_EQ(info.printableWidthPx, 4760);
    EXPECT_EQ(info.printableHeightPx, 6816);
    EXPECT_NEAR(info.widthCm, 21.0, 0.01);
    EXPECT_NEAR(info.heightCm, 29.7, 0.01);
    EXPECT_NEAR(info.offsetXCm, 0.4233, 0.0001);
    EXPECT_NEAR(info.printableWidthIn, 4760.0 / 600, 1e-9);
}

TEST(PrinterMetrics, ZeroResolutionIsRefusedNotDivided) {
    for (auto caps : {platform::PrinterDeviceCaps{0, 600, 4960, 7016, 100, 100},
                      platform::PrinterDeviceCaps{600, 0, 4960, 7016, 100, 100},
                      platform::PrinterDeviceCaps{-300, -300, 4960, 7016, 100, 100}}) {
        platform::FakePrinter printer;
        printer.caps = caps;
        TPrinterMetrics info;
        info.dpiX = 1;
        EXPECT_FALSE(GetPrinterMetrics(printer, &info));
        EXPECT_EQ(info.dpiX, 0);
        EXPECT_EQ(info.widthIn, 0.0);
        EXPECT_EQ(info.printableWidthPx, 0);
    }
}

}  // namespace
}  // namespace tavu
