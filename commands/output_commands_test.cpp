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
#include "platform/test_app.h"
#include "platform/test_driver.h"
#include "platform/test_tools.h"
#include "platform/forms_timer.h"
#include "platform/forms_up_down.h"
#include "platform/video_capture.h"
#include "formats/images/form_capture.h"
#include "formats/images/form_print_out.h"
#include "image/progress_display.h"
#include "support/textcode/sjis_utf8.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace tavu;
using testing_util::TCommandBench;
using testing_util::TTestHost;
using testtools::CommandOutput;

namespace {

// The offsets of 10 show only in placements other than the centred one, which works from the
// printable size alone.
TPrinterMetrics Metrics(int32_t dpi, int32_t w, int32_t h) {
    TPrinterMetrics m;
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
    // Scaled by 2 the page is 600 x 1200 and starts at (200, 400). Strip 0 covers rows 0 to 255,
    // is all white and is not sent, so the first picture is strip 1 at y = 256 and the page's top
    // is its row 144. Canvas column 5 becomes columns 10 and 11.
    const int32_t x0 = 1000 / 2 - 600 / 2, y0 = 2000 / 2 - 1200 / 2;
    const int32_t row = y0 - strip.y;
    ASSERT_GE(row, 0);
    // The strip holds the columns the page covers, and no more.
    EXPECT_EQ(strip.x, x0);
    EXPECT_EQ(strip.width, 600);
    EXPECT_EQ(strip.pixels[size_t(row) * strip.width + 10] & 0xffffff, 0u);
    EXPECT_EQ(strip.pixels[size_t(row) * strip.width + 11] & 0xffffff, 0u);
    EXPECT_EQ(strip.pixels[size_t(row) * strip.width + 12], 0xffffffffu);
    // A job that cannot start is a failure.
    platform::FakePrinter refusing;
    refusing.beginOk = false;
    EXPECT_FALSE(PrintDocument(refusing, b.doc.get(), Metrics(600, 1000, 2000), 0));
}

// The page of a PDF file rendered grey by poppler, and what poppler says of the file.
struct TGreyPage {
    // A width of zero tells that rendering failed. At() does not check its range, so the callers
    // assert the width before they read a pixel.
    int32_t width = 0, height = 0;
    std::vector<uint8_t> pixels;
    int At(int32_t x, int32_t y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// The top-left w x h pixels of the first page at 300 dpi, without smoothing.
TGreyPage RenderPdfCorner(const std::string& pdf, int32_t w, int32_t h) {
    TGreyPage page;
    // With -singlefile, pdftoppm adds .pgm to the output name it is given, here the PDF's own
    // path.
    const std::string pgm = pdf + ".pgm";
    const std::string cmd = "pdftoppm -r 300 -gray -aa no -aaVector no -singlefile -f 1 -l 1 -x 0 -y 0 -W " +
                            std::to_string(w) + " -H " + std::to_string(h) + " '" + pdf + "' '" + pdf + "'";
    if (std::system(cmd.c_str()) != 0) return page;
    std::ifstream in(pgm, std::ios::binary);
    std::string magic;
    int maxval = 0;
    in >> magic >> page.width >> page.height >> maxval;
    // One whitespace byte separates the header from the pixels. The >> operator leaves it in the
    // stream, and reading it as data would shift the picture by one pixel.
    in.get();
    if (magic != "P5" || maxval != 255 || page.width <= 0 || page.height <= 0) return TGreyPage();
    page.pixels.resize(size_t(page.width) * size_t(page.height));
    in.read(reinterpret_cast<char*>(page.pixels.data()), std::streamsize(page.pixels.size()));
    // TearDown removes only the PDF, and rmdir succeeds only on an empty folder, so the rendered
    // picture has to go here.
    std::remove(pgm.c_str());
    return page;
}

class PrintCommandTest : public testing::Test {
protected:
    void SetUp() override {
        platform::EnsureTestApp();
        // An array and not a string literal, because mkdtemp writes the final name over the X
        // characters.
        char pattern[] = "/tmp/sorvel_print_cmd_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        pdf_ = dir_ + "/page.pdf";
    }
    void TearDown() override {
        // The printer is a local of the test's body and is gone by now, so the global pointer to
        // it must not stay.
        platform::SetPrinterForTesting(nullptr);
        std::remove(pdf_.c_str());
        rmdir(dir_.c_str());
    }
    // Prints the bench's document as the user does: File > Print, the options as given, OK.
    void PrintThroughDialog(int32_t position, int copyClicks = 0) {
        TFormPrintOut& form = PrintOutForm();
        // Queued before CmdPrint, whose ShowModal returns only after the click on OK. By the time
        // this runs, CmdPrint has set the copies to 1, so each arrow click adds to that: two
        // clicks ask for three copies.
        platform::test::RunSoon([&form, position, copyClicks] {
            platform::test::ChooseComboItem(form.ComboBoxPos, position);
            for (int i = 0; i < copyClicks; ++i) form.UpDownNum->ClickArrow(platform::btNext);
            platform::test::Click(form.BitBtnOk, 10, 10);
        });
        CmdPrint();
    }
    std::string dir_, pdf_;
};

TEST_F(PrintCommandTest, APageIntoAPdfFileAtItsPlaceAndScale) {
    // A4 at 300 dpi with 100-pixel margins; the device's origin is the printable corner, so the
    // top-left placement at the printer's offsets lands 200 pixels in from the paper's edges.
    auto pdf = platform::CreatePdfPrinter(pdf_, 300, 210, 297, 100 * 25.4 / 300);
    platform::SetPrinterForTesting(pdf.get());
    TCommandBench b(600, 300, CMangaLayer::kKind32);
    TTestHost host(&b);
    // The block covers x 100 to 199 and y 50 to 99. Placed 200 pixels in from the paper's edges it
    // lands on x 300 to 399 and y 250 to 299, which gives the sample points below.
    for (int32_t y = 50; y < 100; ++y)
        for (int32_t x = 100; x < 200; ++x) b.Layer()->tiles32.SetPixel(x, y, 0xff000000);
    b.doc->SetDpi(300);
    PrintThroughDialog(0);
    const std::string info = CommandOutput("pdfinfo '" + pdf_ + "'");
    EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
    EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
    TGreyPage page = RenderPdfCorner(pdf_, 1200, 2000);
    ASSERT_EQ(page.width, 1200);
    // Each side of the black block, two pixels in and two pixels out.
    EXPECT_LT(page.At(302, 275), 64);
    EXPECT_LT(page.At(397, 275), 64);
    EXPECT_LT(page.At(350, 252), 64);
    EXPECT_LT(page.At(350, 297), 64);
    EXPECT_GT(page.At(297, 275), 192);
    EXPECT_GT(page.At(402, 275), 192);
    EXPECT_GT(page.At(350, 247), 192);
    EXPECT_GT(page.At(350, 302), 192);

    // At half the printer's resolution each canvas pixel becomes 2 x 2, centred on the printable
    // area: 2280 x 3308 pixels, so the 1200 x 600 picture starts at (540, 1354) of it.
    b.doc->SetDpi(150);
    PrintThroughDialog(1);
    page = RenderPdfCorner(pdf_, 1200, 2000);
    ASSERT_EQ(page.width, 1200);
    // Margin, plus the picture's start, plus the block's own corner doubled from (100, 50) to
    // (200, 100): the block begins at (840, 1554) on the paper and measures 200 x 100.
    const int32_t x0 = 100 + 540 + 200, y0 = 100 + 1354 + 100;
    EXPECT_LT(page.At(x0 + 2, y0 + 2), 64);
    EXPECT_LT(page.At(x0 + 197, y0 + 97), 64);
    EXPECT_GT(page.At(x0 - 3, y0 + 50), 192);
    EXPECT_GT(page.At(x0 + 202, y0 + 50), 192);
    EXPECT_GT(page.At(x0 + 100, y0 - 3), 192);
    EXPECT_GT(page.At(x0 + 100, y0 + 102), 192);
}

TEST_F(PrintCommandTest, CopiesCancelAndAFailedJob) {
    TCommandBench b(64, 64, CMangaLayer::kKind32);
    TTestHost host(&b);
    b.Layer()->tiles32.SetPixel(1, 1, 0xff000000);
    platform::FakePrinter printer;
    printer.caps = {600, 600, 4960, 7016, 100, 100};
    platform::SetPrinterForTesting(&printer);
    PrintThroughDialog(0, 2);
    EXPECT_EQ(printer.jobs, 1);
    EXPECT_EQ(printer.copies, 3);
    // The next print starts again from one copy.
    PrintThroughDialog(0);
    EXPECT_EQ(printer.copies, 1);
    TFormPrintOut& form = PrintOutForm();
    platform::test::RunSoon([&form] { platform::test::Click(form.BitBtnCancel, 10, 10); });
    CmdPrint();
    // Still the two jobs from before: Cancel leaves CmdPrint before a job is begun.
    EXPECT_EQ(printer.jobs, 2);
    // A job the printer refuses is reported, not taken for printed.
    printer.beginOk = false;
    platform::ClearShownMessageBoxes();
    // The answer is queued beforehand, since the warning opens inside the command and nobody is
    // there to press its button.
    platform::PushScriptedMessageBoxAnswer(1);
    PrintThroughDialog(0);
    ASSERT_EQ(platform::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(platform::ShownMessageBoxes()[0].text, Utf8ToSjis("印刷できませんでした。"));
}

// A printer that asks for a file as its job starts, as the PDF printer does: it notes whether the
// progress window stood over that question.
class AskingPrinter : public platform::FakePrinter {
public:
    bool progressOverQuestion = false;
    bool BeginDoc() override {
        // Noted before the base class does its part, at the moment a real printer would put its
        // question.
        progressOverQuestion = progressShown;
        return FakePrinter::BeginDoc();
    }
    // Static, so that the progress display's callbacks can set it without holding a printer.
    inline static bool progressShown = false;
};

TEST_F(PrintCommandTest, TheFileIsAskedForBeforeTheProgressWindowShows) {
    TProgressDisplay display;
    display.begin = [](bool) { AskingPrinter::progressShown = true; };
    display.end = [] { AskingPrinter::progressShown = false; };
    SetProgressDisplay(display);
    TCommandBench b(64, 64, CMangaLayer::kKind32);
    TTestHost host(&b);
    b.Layer()->tiles32.SetPixel(1, 1, 0xff000000);
    AskingPrinter printer;
    printer.caps = {600, 600, 4960, 7016, 100, 100};
    platform::SetPrinterForTesting(&printer);
    for (const int dpi : {600, 300}) {  // the band road and the scaled road
        b.doc->SetDpi(dpi);
        PrintThroughDialog(0);
        EXPECT_FALSE(printer.progressOverQuestion) << dpi;
        // PrintDocument's progress scope closes on return, so the end callback must have run by
        // now.
        EXPECT_FALSE(AskingPrinter::progressShown) << "the progress window went away";
        EXPECT_FALSE(printer.blits.empty());
    }
    SetProgressDisplay(TProgressDisplay());
}

// A capture device for one test, looked at after the dialog let it go.
class BorrowedCapture : public platform::VideoCapture {
public:
    // The form receives a device it owns through a unique_ptr and may destroy. This wrapper only
    // forwards to the fake, which stays with the test, so its counters can still be read
    // afterwards. The fake must outlive the wrapper.
    explicit BorrowedCapture(platform::FakeVideoCapture* fake) : fake_(fake) {}
    bool Connect(int device) override { return fake_->Connect(device); }
    bool Connected() const override { return fake_->Connected(); }
    int Width() const override { return fake_->Width(); }
    int Height() const override { return fake_->Height(); }
    bool GrabFrame(uint32_t* pixels) override { return fake_->GrabFrame(pixels); }
    void Disconnect() override { fake_->Disconnect(); }
    std::string Error() const override { return fake_->Error(); }

private:
    platform::FakeVideoCapture* fake_;
};

struct TCaptureRig {
    // Each call of the factory makes a new wrapper around the same fake, so the counts add up over
    // several starts. The factory keeps this rig's address, which is why the destructor takes it
    // out and the rig must stay where it was built.
    explicit TCaptureRig(bool present) : fake(present, 8, 4) {
        platform::SetVideoCaptureFactory([this] { return std::make_unique<BorrowedCapture>(&fake); });
    }
    ~TCaptureRig() { platform::SetVideoCaptureFactory(nullptr); }
    platform::FakeVideoCapture fake;
};

TEST(CaptureCommand, AFrameBecomesAnOpaqueDocumentOnlyOnceOneHasArrived) {
    TCommandBench b(64, 64, CMangaLayer::kKind32);
    TTestHost host(&b);
    TCaptureRig rig(true);
    TFormCapture& form = CaptureForm();
    bool okBeforeFrame = true, okAfterFrame = false;
    platform::test::RunSoon([&] {
        okBeforeFrame = form.BitBtn1->Enabled();
        // 32 pixels fill the 8 x 4 frame. Their top byte is zero, so the 0xff123456 expected later
        // shows that the command made the frame opaque. The timer is ticked by hand to make the
        // form fetch the frame without waiting.
        rig.fake.PushFrame(std::vector<uint32_t>(32, 0x00123456));
        form.Timer->Tick();
        okAfterFrame = form.BitBtn1->Enabled();
        platform::test::Click(form.BitBtn1, 10, 10);
    });
    CmdCaptureFromDevice();
    EXPECT_FALSE(okBeforeFrame);
    EXPECT_TRUE(okAfterFrame);
    ASSERT_TRUE(host.made);
    EXPECT_EQ(host.made->width, 8);
    EXPECT_EQ(host.made->height, 4);
    EXPECT_EQ(host.madeDpi, 600);
    EXPECT_EQ(host.made->GetActiveLayer()->tiles32.GetPixel(3, 2), 0xff123456u);
    EXPECT_EQ(rig.fake.disconnectCount, 1);
    EXPECT_EQ(host.layouts, 1);

    // Cancel: no document, and the device is let go all the same; the next start begins without a
    // frame again.
    host.made.reset();
    platform::test::RunSoon([&] {
        okBeforeFrame = form.BitBtn1->Enabled();
        platform::test::Click(form.BitBtn2, 10, 10);
    });
    CmdCaptureFromDevice();
    EXPECT_FALSE(okBeforeFrame);
    EXPECT_FALSE(host.made);
    EXPECT_EQ(rig.fake.connectCount, 2);
    EXPECT_EQ(rig.fake.disconnectCount, 2);
}

TEST(CaptureCommand, WithoutADeviceOnlyTheMessageIsShown) {
    TCommandBench b(64, 64, CMangaLayer::kKind32);
    TTestHost host(&b);
    // A system whose device folder holds no capture device, reached through V4L2 itself.
    platform::SetVideoCaptureFactory([] { return platform::CreateV4l2Capture("/nonexistent/sorvel-dev"); });
    platform::ClearShownMessageBoxes();
    platform::PushScriptedMessageBoxAnswer(1);
    // No click is queued for the capture form: the command has to return before ShowModal, or this
    // call would wait for a user.
    CmdCaptureFromDevice();
    platform::SetVideoCaptureFactory(nullptr);
    ASSERT_EQ(platform::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(platform::ShownMessageBoxes()[0].text, Utf8ToSjis("キャプチャデバイスが見つかりません"));
    EXPECT_FALSE(CaptureForm().Visible());
    EXPECT_FALSE(CaptureForm().capturing);
    EXPECT_FALSE(host.made);
    // A device that is there but cannot be used says why.
    platform::SetVideoCaptureFactory([] {
        struct Busy : platform::FakeVideoCapture {
            // Built as absent, so connecting fails as in the case above; only the reason from
            // Error() differs, and it is expected after a blank line below the general message.
            Busy() : FakeVideoCapture(false, 8, 4) {}
            std::string Error() const override { return "/dev/video0: Device or resource busy"; }
        };
        return std::make_unique<Busy>();
    });
    platform::ClearShownMessageBoxes();
    platform::PushScriptedMessageBoxAnswer(1);
    CmdCaptureFromDevice();
    platform::SetVideoCaptureFactory(nullptr);
    ASSERT_EQ(platform::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(platform::ShownMessageBoxes()[0].text,
              Utf8ToSjis("キャプチャデバイスが見つかりません\n\n/dev/video0: Device or resource busy"));
}

TEST(OutputCommands, RasterizedOutputsKeepTheNeededDepth) {
    platform::MemoryClipboardStore store;
    platform::SetClipboardStoreForTesting(&store);
    TCommandBench b(64, 48, CMangaLayer::kKind8);
    TTestHost host(&b);
    // A grey value on an 8-bit layer: it has to come back from the clipboard unchanged and still
    // at depth 8.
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
        // Item 0 of the depth list asks for 32 bits, so the 8-bit layer has to arrive as a 32-bit
        // one in the new document.
        platform::test::ChooseComboItem(form.ComboBoxBpp, 0);
        form.BitBtnOk->Click();
    });
    CmdRasterToNewImage();
    ASSERT_TRUE(host.made);
    // The document's own 350, not the 600 the command starts from.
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
        // The unit starts as the opposite of the page's, so it shows whether the values were
        // taken. In the third case 12 parses but x does not: the unit stays 1 and both pixel sizes
        // stay 100.
        s.gridUnit = 1 - c.page;
        s.gridPixelX = s.gridPixelY = 100;
        s.gridCmX = s.gridCmY = 1.0;
        ApplyGridSettings(&s, c.page, c.w, c.h, 4);
        EXPECT_EQ(s.gridUnit, c.unit) << c.w;
        EXPECT_EQ(c.page == 0 ? double(s.gridPixelX) : s.gridCmX, c.x) << c.w;
        EXPECT_EQ(c.page == 0 ? double(s.gridPixelY) : s.gridCmY, c.y) << c.w;
        // The emphasis is stored in every case, also where the sizes were turned down.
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
    // One redraw for OK and one for Cancel.
    EXPECT_EQ(host.redraws, 2);
}

}  // namespace
