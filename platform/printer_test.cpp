/*
 * Prints into a PDF in a temporary folder and reads the bytes back to check the printer object.
 * The fixture gives each test a new PDF printer and removes its file and folder afterwards. The
 * tests cover reported geometry and names, the order BeginDoc, BitBlt, EndDoc, and the shared
 * system printer, whose file dialog takes answers pushed before the job starts.
 */
#include "platform/printer.h"

#include <gtest/gtest.h>

#include <QPrinterInfo>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/services_file_dialog.h"
#include "platform/test_app.h"

namespace platform {
namespace {

class PdfPrinterTest : public testing::Test {
protected:
    void SetUp() override {
        EnsureTestApp();
        char pattern[] = "/tmp/sorvel_print_XXXXXX";
        // mkdtemp writes the folder's real name over the X's, so the pattern is a writable array
        // and is copied only after the call.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        path_ = dir_ + "/page.pdf";
        // A4 at 600 dpi with 100-pixel margins.
        printer_ = CreatePdfPrinter(path_, 600, 210, 297, 100 * 25.4 / 600);
    }
    void TearDown() override {
        // The installed pointer owns nothing: it is cleared before the printer dies, even when a
        // test stopped early, so GetPrinter cannot return a dead object.
        SetPrinterForTesting(nullptr);
        printer_.reset();
        // The file goes first, since rmdir removes only an empty folder.
        std::remove(path_.c_str());
        rmdir(dir_.c_str());
    }
    std::string dir_, path_;
    std::unique_ptr<Printer> printer_;
};

TEST_F(PdfPrinterTest, ReportsPaperResolutionAndOffsets) {
    PrinterDeviceCaps caps;
    ASSERT_TRUE(printer_->GetDeviceCaps(caps));
    EXPECT_EQ(caps.logPixelsX, 600);
    EXPECT_EQ(caps.logPixelsY, 600);
    // 210 mm / 25.4 * 600 is 4960.6 pixels and 297 mm gives 7015.7; the tolerance covers rounding.
    EXPECT_NEAR(caps.physicalWidth, 4960, 2);
    EXPECT_NEAR(caps.physicalHeight, 7016, 2);
    EXPECT_NEAR(caps.physicalOffsetX, 100, 1);
    EXPECT_NEAR(caps.physicalOffsetY, 100, 1);
    ASSERT_EQ(printer_->PrinterNames().size(), 1u);
    EXPECT_EQ(printer_->PrinterNames()[0], path_);
    EXPECT_EQ(printer_->PrinterIndex(), 0);
    // Names reach the program in Shift-JIS: "印刷.pdf".
    auto japanese = CreatePdfPrinter(dir_ + "/\xE5\x8D\xB0\xE5\x88\xB7.pdf", 600, 210, 297, 5);
    ASSERT_EQ(japanese->PrinterNames().size(), 1u);
    EXPECT_EQ(japanese->PrinterNames()[0], dir_ + "/\x88\xF3\x8D\xFC.pdf");
    printer_->SetCopies(3);
    EXPECT_EQ(printer_->Copies(), 3);
}

TEST_F(PdfPrinterTest, PrintsBandsOnlyInsideAJob) {
    std::vector<uint32_t> band(64 * 256, 0x00FF0000u);  // red with alpha 0: still printed red
    EXPECT_FALSE(printer_->BitBlt(0, 0, band.data(), 64, 256, 64 * 4));
    EXPECT_FALSE(printer_->EndDoc());
    ASSERT_TRUE(printer_->BeginDoc());
    EXPECT_TRUE(printer_->Printing());
    // A second BeginDoc is refused but leaves the running job open, as the next copy shows.
    EXPECT_FALSE(printer_->BeginDoc());
    EXPECT_TRUE(printer_->BitBlt(100, 100, band.data(), 64, 256, 64 * 4));
    // A one-pixel checker, as screen tones are: kept exact, never compressed with loss.
    std::vector<uint32_t> tone(64 * 256);
    // 64 is even, so i has the parity of its column and i / 64 + i that of row plus column: pixel
    // 0 is white, 1 black, and 64, which starts the second row, black.
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = ((i / 64 + i) & 1) ? 0xFF000000u : 0xFFFFFFFFu;
    EXPECT_TRUE(printer_->BitBlt(100, 356, tone.data(), 64, 256, 64 * 4));
    EXPECT_FALSE(printer_->BitBlt(0, 0, band.data(), 64, 256, 60));  // stride shorter than a row
    ASSERT_TRUE(printer_->EndDoc());
    EXPECT_FALSE(printer_->Printing());

    std::ifstream in(path_, std::ios::binary);
    const std::string pdf((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(pdf.rfind("%PDF", 0), 0u);
    EXPECT_NE(pdf.find("/Image"), std::string::npos);
    // DCTDecode is the PDF filter for JPEG data, so its absence shows that no picture was stored
    // with loss.
    EXPECT_EQ(pdf.find("/DCTDecode"), std::string::npos);
}

TEST_F(PdfPrinterTest, WithoutSystemPrintersTheProgramPrintsIntoAPdfFileItAsksFor) {
    SetPrinterForTesting(printer_.get());
    EXPECT_EQ(GetPrinter(), printer_.get());
    SetPrinterForTesting(nullptr);
    // With a system printer the job would go there instead of asking for a file.
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "this system has a printer";
    Printer* system = GetPrinter();
    ASSERT_NE(system, nullptr);
    ASSERT_EQ(system->PrinterNames(), std::vector<std::string>{"PDF"});
    PrinterDeviceCaps caps;
    ASSERT_TRUE(system->GetDeviceCaps(caps));
    EXPECT_EQ(caps.logPixelsX, 600);
    // Declining the file is a cancelled job, not a failed one.
    PushScriptedFileAnswer({false, {}, 1});
    EXPECT_FALSE(system->BeginDoc());
    EXPECT_TRUE(system->JobCancelled());
    PushScriptedFileAnswer({true, {path_}, 1});
    ASSERT_TRUE(system->BeginDoc());
    EXPECT_FALSE(system->JobCancelled());
    const std::vector<uint32_t> pixels(16 * 16, 0xff000000u);
    EXPECT_TRUE(system->BitBlt(0, 0, pixels.data(), 16, 16, 16 * 4));
    // EndDoc clears the file name it was given, so the printer is called "PDF" again below.
    ASSERT_TRUE(system->EndDoc());
    std::ifstream in(path_, std::ios::binary);
    const std::string pdf((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(pdf.rfind("%PDF", 0), 0u);
    // The next job asks again.
    EXPECT_EQ(system->PrinterNames(), std::vector<std::string>{"PDF"});
}

}  // namespace
}  // namespace platform
