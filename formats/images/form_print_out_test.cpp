// The print options dialog as the print command uses it: prepared for the current printer and the
// document, shown, and read after OK.
#include "formats/images/form_print_out.h"

#include <gtest/gtest.h>

#include <memory>

#include "document/document_test_util.h"
#include "document/manga_engine.h"
#include "image/rect.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_label.h"
#include "platform/printer.h"
#include "platform/services_message_box.h"
#include "platform/test_app.h"
#include "platform/test_driver.h"
#include "support/textcode/sjis_utf8.h"

namespace tavu {
namespace {

using namespace platform;

constexpr uint32_t kInk = 0xFF102030;

class PrintOutDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApp();
        // A4 at 600 dpi with a margin of 100 device pixels.
        printer_.caps = {600, 600, 4960, 7016, 100, 100};
        SetPrinterForTesting(&printer_);
        // The document's picture is one colour, so where it lands is plain to see.
        PrintOutHost().renderDocument = [](CMangaEngine*, CImage32* target) { target->Fill(kInk); };
        form_ = std::make_unique<TFormPrintOut>();
        form_->DoCreate();
    }
    void TearDown() override {
        form_.reset();
        PrintOutHost() = TPrintOutHost();
        SetPrinterForTesting(nullptr);
    }
    // Where the document lies in the paper picture: its colour, with the outline drawn over its
    // border pixels around it.
    NRECT DocumentBox() const {
        int32_t x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
        const CImage32& p = form_->preview;
        for (int32_t y = 0; y < p.height; ++y)
            for (int32_t x = 0; x < p.width; ++x)
                if (p.GetPixel(x, y) == kInk) {
                    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
                }
        return x1 < 0 ? NRECT(0, 0, 0, 0) : NRECT(x0 - 1, y0 - 1, x1 - x0 + 3, y1 - y0 + 3);
    }

    FakePrinter printer_;
    std::unique_ptr<TFormPrintOut> form_;
};

TEST_F(PrintOutDialogTest, ShowsThePrinterAndPlacesTheDocumentOnThePaperAtItsPrintedSize) {
    auto doc = testing_util::MakeDocument(1200, 1000, CMangaLayer::kKind32);
    ASSERT_TRUE(form_->PrepareForDocument(doc.get()));
    form_->DrawPaperPreview();
    // A4 fits the 200 x 256 picture by its height, centred across.
    EXPECT_EQ(form_->paperImage.width, 180);
    EXPECT_EQ(form_->paperImage.height, 256);
    EXPECT_EQ(form_->preview.GetPixel(9, 100) & 0xFFFFFF, 0xE8E8E8u & 0xFFFFFF) << "checkerboard left of the paper";
    EXPECT_EQ(form_->LabelPrinterName->Caption(), "Fake Printer");
    EXPECT_EQ(form_->LabelDpi->Caption(), "600 dpi");
    EXPECT_EQ(form_->LabelPaperX->Caption(), "21.0cm (4960px)");
    EXPECT_EQ(form_->LabelPaperY->Caption(), "29.7cm (7016px)");
    EXPECT_EQ(form_->LabelMarginX->Caption(), "0.4cm (100px)");
    // At the printer's resolution the document keeps its pixel size, scaled to the picture: 1200 of
    // 4960 pixels of the paper's 180. Top left: at the printer's offset.
    const double scale = 180.0 / 4960;
    const NRECT topLeft = DocumentBox();
    EXPECT_EQ(topLeft.x, 10 + int32_t(100 * scale));
    EXPECT_EQ(topLeft.y, int32_t(100 * 256.0 / 7016));
    EXPECT_EQ(topLeft.width, int32_t(180 * (1200.0 / 4960)));
    // Centred, as the user picks it.
    test::ChooseComboItem(form_->ComboBoxPos, 1);
    const NRECT centred = DocumentBox();
    EXPECT_EQ(centred.x, 10 + 90 - topLeft.width / 2);
    EXPECT_EQ(centred.y, 128 - form_->documentImage.height / 2);

    // At half the printer's resolution the same document prints twice as large.
    doc->SetDpi(300);
    ASSERT_TRUE(form_->PrepareForDocument(doc.get()));
    EXPECT_EQ(form_->documentImage.width, int32_t(180 * (2400.0 / 4960)));
    // A document larger than the paper is cut at the paper's edge.
    doc->SetDpi(60);
    ASSERT_TRUE(form_->PrepareForDocument(doc.get()));
    form_->DrawPaperPreview();
    const NRECT cut = DocumentBox();
    EXPECT_EQ(cut.x + cut.width, 10 + 180);
    EXPECT_EQ(cut.y + cut.height, 256);
}

TEST_F(PrintOutDialogTest, APrinterThatCannotTellItsPageIsRefusedWithAMessage) {
    auto doc = testing_util::MakeDocument(100, 100, CMangaLayer::kKind32);
    printer_.caps = {0, 0, 0, 0, 0, 0};
    ClearShownMessageBoxes();
    PushScriptedMessageBoxAnswer(1);
    EXPECT_FALSE(form_->PrepareForDocument(doc.get()));
    ASSERT_EQ(ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(ShownMessageBoxes()[0].text, Utf8ToSjis("プリンタが取得できませんでした"));
}

}  // namespace
}  // namespace tavu
