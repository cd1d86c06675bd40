// Saving a document window to picture files as a user does it: a page of several layers flattened
// only when the user agrees, the export settings dialog shown only when there is something to
// choose, answered with its buttons, and the file each answer writes; a write that fails keeps the
// old file and the document's name and says why.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <string>

#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "document_window/document_window_host.h"
#include "document_window/mdi_child.h"
#include "formats/images/form_export.h"
#include "formats/images/jpeg_file.h"
#include "formats/images/png_file.h"
#include "formats/images/tiff_file.h"
#include "formats/native/document_save.h"
#include "formats/native/save_failure_reason.h"
#include "platform/app_application.h"
#include "platform/forms_button.h"
#include "platform/forms_check_box.h"
#include "platform/forms_label.h"
#include "platform/forms_status_bar.h"
#include "platform/forms_track_bar.h"
#include "platform/gdi_canvas.h"
#include "platform/services_message_box.h"
#include "platform/test_app.h"
#include "platform/test_driver.h"
#include "platform/test_tools.h"
#include "support/manga_system.h"
#include "support/message_catalogue.h"
#include "vector/manga_align.h"
#include "widgets/message_box.h"

using namespace tavu;
using namespace platform;

namespace {

class ExportFrame : public TForm {
public:
    ExportFrame() : TForm("TFrameForTest", TFormStyle::MDIForm) { SetClientSize(900, 800); }
};

class PictureExport : public testing::Test {
protected:
    static void SetUpTestSuite() {
        EnsureTestApp();
        if (!Application().MainForm()) Application().CreateForm<ExportFrame>()->Show();
        DocumentWindowHost().settings = &settings_;
        DocumentWindowHost().align = &align_;
    }
    void SetUp() override {
        ClearShownMessageBoxes();
        formOwner_ = std::make_unique<TFormExport>();
        form_ = formOwner_.get();
        form_->DoCreate();
        form_->activeCanvasSize = [this](int32_t* w, int32_t* h) {
            *w = child_->document->width;
            *h = child_->document->height;
            return true;
        };
        quality_ = 60;
        DocumentWindowHost().jpegQuality = &quality_;
        child_ = Application().CreateForm<TMDIChild>();
        child_->Show();
        test::Pump();
    }
    void TearDown() override {
        DocumentWindowHost().jpegQuality = nullptr;
        child_->document->modified = false;
        child_->undo.Clear();
        child_->Close();
        test::Pump();
        formOwner_.reset();
    }
    // A page 30 high (40 wide unless told) of one layer of the kind; its 20 leftmost columns
    // painted, the rest left empty.
    void Page(uint8_t kind, int32_t width = 40) {
        ASSERT_TRUE(child_->document->NewDocument(width, 30, kind));
        CMangaLayer* layer = child_->document->GetActiveLayer();
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 20; ++x) {
                if (kind == CMangaLayer::kKind32) layer->tiles32.SetPixel(x, y, 0xFF3060C0);
                if (kind == CMangaLayer::kKind8) layer->tiles8.SetPixel(x, y, 200);
                if (kind == CMangaLayer::kKind1) layer->tiles1.SetPixel(x, y, 1);
            }
    }
    // Saves under the path; answer runs while the export dialog is up (when it comes up at all).
    bool Save(const std::string& path, const std::function<void()>& answer = nullptr) {
        shown_ = false;
        test::RunSoon([this, answer] {
            if (!form_->Visible()) return;
            shown_ = true;
            if (answer) answer();
            if (form_->ModalResult() == mrNone) test::Click(form_->BitBtnOk, 10, 10);
        });
        const bool saved = child_->SaveToFile(path);
        test::Pump();
        return saved;
    }

    static CMangaSystem settings_;
    static CMangaAlign align_;
    std::unique_ptr<TFormExport> formOwner_;
    TFormExport* form_ = nullptr;
    TMDIChild* child_ = nullptr;
    int32_t quality_ = 60;
    bool shown_ = false;
    testtools::ScratchFolder dir_;
};

CMangaSystem PictureExport::settings_;
CMangaAlign PictureExport::align_;

TEST_F(PictureExport, TheDialogAsksOnlyWhatTheFormatHas) {
    Page(CMangaLayer::kKind32);
    int32_t w = 0, h = 0, quality = 0;
    bool keep = false;
    // A BMP export has neither transparency nor a quality: no dialog.
    test::RunSoon([this] {
        if (form_->Visible()) test::Click(form_->BitBtnCancel, 10, 10);
    });
    EXPECT_TRUE(child_->AskExportOptions(w, h, false, keep, quality));
    EXPECT_EQ(w, 40);
    EXPECT_EQ(h, 30);

    // A JPEG export opens at the remembered quality 60, shown in red; 80 turns it back.
    int32_t seenPosition = 0;
    std::string seenLabel, seenStatus;
    int32_t seenColour = 0;
    bool alphaEnabled = true;
    test::RunSoon([&] {
        seenPosition = form_->TrackBarJpeg->Position();
        seenLabel = form_->LabelJpegValue->Caption();
        seenColour = form_->LabelJpegValue->FontColor();
        seenStatus = form_->StatusBar->SimpleText();
        alphaEnabled = form_->CheckBoxAlpha->Enabled();
        form_->TrackBarJpeg->SetPosition(80);
        test::Click(form_->BitBtnCancel, 10, 10);
    });
    quality = 60;
    EXPECT_FALSE(child_->AskExportOptions(w, h, false, keep, quality));
    EXPECT_EQ(seenPosition, 60);
    EXPECT_EQ(seenLabel, "60%");
    EXPECT_EQ(seenColour, int32_t(clRed));
    EXPECT_EQ(seenStatus, "40 * 30 (32bpp)");
    EXPECT_FALSE(alphaEnabled);
    EXPECT_EQ(form_->LabelJpegValue->Caption(), "80%");
    EXPECT_EQ(form_->LabelJpegValue->FontColor(), -1);
    EXPECT_EQ(quality, 60);  // cancelled: nothing taken

    // Transparency offered and kept: the check box answers.
    test::RunSoon([&] {
        alphaEnabled = form_->CheckBoxAlpha->Enabled() && form_->CheckBoxAlpha->Checked();
        test::Click(form_->CheckBoxAlpha, 5, 5);
        test::Click(form_->BitBtnOk, 10, 10);
    });
    keep = true;
    quality = 0;
    EXPECT_TRUE(child_->AskExportOptions(w, h, true, keep, quality));
    EXPECT_TRUE(alphaEnabled);
    EXPECT_FALSE(keep);
}

TEST_F(PictureExport, EachFormatWritesTheLayerOrThePage) {
    const std::string folder = dir_.Path();
    // One colour layer with an empty half: PNG keeps transparency when the box stays checked.
    Page(CMangaLayer::kKind32);
    bool checked = false;
    ASSERT_TRUE(Save(folder + "/a.png", [&] { checked = form_->CheckBoxAlpha->Checked(); }));
    EXPECT_TRUE(shown_);
    EXPECT_TRUE(checked);
    {
        CPngDecoder d;
        ASSERT_TRUE(d.Open(folder + "/a.png"));
        EXPECT_EQ(d.depth, 32);
        CImage32 image;
        ASSERT_TRUE(ReadPngRows32(d, &image, nullptr));
        EXPECT_EQ(image.GetPixel(0, 0), 0xFF3060C0u);
        EXPECT_EQ(image.GetPixel(39, 0) >> 24, 0u);
    }
    EXPECT_EQ(child_->document->GetName(), folder + "/a.png");
    // Unchecked: RGB on white.
    ASSERT_TRUE(Save(folder + "/b.png", [&] { test::Click(form_->CheckBoxAlpha, 5, 5); }));
    {
        CPngDecoder d;
        ASSERT_TRUE(d.Open(folder + "/b.png"));
        EXPECT_EQ(d.depth, 24);
        CImage32 image;
        ASSERT_TRUE(ReadPngRows32(d, &image, nullptr));
        EXPECT_EQ(image.GetPixel(39, 0), 0xFFFFFFFFu);
    }
    // JPEG: the remembered quality is offered, and the one chosen is remembered.
    ASSERT_TRUE(Save(folder + "/c.jpg", [&] { form_->TrackBarJpeg->SetPosition(85); }));
    EXPECT_TRUE(shown_);
    EXPECT_EQ(quality_, 85);
    CImage32 jpeg;
    ASSERT_TRUE(LoadJpegFile(jpeg, folder + "/c.jpg"));
    EXPECT_GE(jpeg.GetPixel(39, 29) & 0xFF, 250u);  // the empty half over white
    // BMP and TIFF ask nothing.
    ASSERT_TRUE(Save(folder + "/d.bmp"));
    EXPECT_FALSE(shown_);
    ASSERT_TRUE(Save(folder + "/e.tif"));
    EXPECT_FALSE(shown_);

    // A grey layer keeps its depth in TIFF and PNG, and nothing is asked.
    Page(CMangaLayer::kKind8);
    ASSERT_TRUE(Save(folder + "/g.tif"));
    CImageTile32 p32;
    CImageTile8 p8;
    CImageTile1 p1;
    int32_t dpi = 0, depth = 0;
    ASSERT_TRUE(ReadTiff(&p32, &p8, &p1, &dpi, &depth, folder + "/g.tif", nullptr));
    EXPECT_EQ(depth, 8);
    EXPECT_EQ(dpi, 600);
    EXPECT_EQ(p8.GetPixel(0, 0), 200);
    ASSERT_TRUE(Save(folder + "/g.png"));
    EXPECT_FALSE(shown_);
    {
        CPngDecoder d;
        ASSERT_TRUE(d.Open(folder + "/g.png"));
        EXPECT_EQ(d.depth, 8);
    }
    // Offset along the page, it is written where it shows: from a copy of the page's size.
    Page(CMangaLayer::kKind8, 300);
    child_->document->GetActiveLayer()->prop.ofsx = 128;
    ASSERT_TRUE(Save(folder + "/offset.tif"));
    ASSERT_TRUE(ReadTiff(&p32, &p8, &p1, &dpi, &depth, folder + "/offset.tif", nullptr));
    EXPECT_EQ(p8.width, 300u);
    EXPECT_EQ(p8.GetPixel(0, 0), 0);
    EXPECT_EQ(p8.GetPixel(128, 0), 200);
    // A bilevel layer in TIFF: 1 bit.
    Page(CMangaLayer::kKind1);
    ASSERT_TRUE(Save(folder + "/h.tif"));
    ASSERT_TRUE(ReadTiff(&p32, &p8, &p1, &dpi, &depth, folder + "/h.tif", nullptr));
    EXPECT_EQ(depth, 1);
    EXPECT_EQ(p1.GetPixel(0, 0), 1);
    EXPECT_EQ(p1.GetPixel(30, 0), 0);
}

TEST_F(PictureExport, ASingleLayerWithoutTransparencyIsWrittenWithoutAQuestion) {
    const std::string folder = dir_.Path();
    // An opaque colour layer: PNG and TGA have no transparency to offer, BMP and TIFF nothing.
    ASSERT_TRUE(child_->document->NewDocument(40, 30, CMangaLayer::kKind32));
    child_->document->GetActiveLayer()->tiles32.Fill(0xFF3060C0);
    for (const char* ext : {".png", ".tga", ".bmp", ".tif"}) {
        SCOPED_TRACE(ext);
        ASSERT_TRUE(Save(folder + "/opaque" + ext));
        EXPECT_FALSE(shown_);
    }
    {
        CPngDecoder d;
        ASSERT_TRUE(d.Open(folder + "/opaque.png"));
        EXPECT_EQ(d.depth, 24);
    }
    EXPECT_TRUE(ShownMessageBoxes().empty());
}

TEST_F(PictureExport, ALayeredPageIsFlattenedOnlyWhenTheUserAgrees) {
    const std::string folder = dir_.Path();
    Page(CMangaLayer::kKind32);
    int32_t index = 0;
    CMangaLayer* top = child_->document->AddLayer32(&index);
    ASSERT_NE(top, nullptr);
    for (int y = 0; y < 30; ++y)
        for (int x = 30; x < 40; ++x) top->tiles32.SetPixel(x, y, 0xFF00C000);
    for (const char* ext : {".png", ".bmp", ".tif", ".tga", ".jpg"}) {
        SCOPED_TRACE(ext);
        const std::string path = folder + "/layered" + ext;
        child_->document->name = "Untitled";
        child_->document->modified = true;
        // Declined: nothing written, nothing said after the question, the document as it was.
        ClearShownMessageBoxes();
        PushScriptedMessageBoxAnswer(kMessageAnswerCancel);
        EXPECT_FALSE(Save(path));
        EXPECT_FALSE(shown_) << "nothing rendered, nothing more asked";
        ASSERT_EQ(ShownMessageBoxes().size(), 1u);
        EXPECT_EQ(ShownMessageBoxes()[0].text, GetMessageText(8));
        EXPECT_EQ(ShownMessageBoxes()[0].iconKind, int(kMessageIconInformation));
        EXPECT_EQ(ShownMessageBoxes()[0].buttonKind, int(kMessageButtonsOkCancel));
        EXPECT_FALSE(testtools::CommandWorks("test -e '" + path + "'"));
        EXPECT_EQ(child_->document->GetName(), "Untitled");
        EXPECT_TRUE(child_->document->modified);
        // Agreed: the export settings follow where the format has something to choose.
        PushScriptedMessageBoxAnswer(kMessageAnswerOk);
        ASSERT_TRUE(Save(path));
        EXPECT_EQ(shown_, std::string(ext) != ".bmp" && std::string(ext) != ".tif");
        EXPECT_EQ(child_->document->GetName(), path);
        EXPECT_FALSE(child_->document->modified);
        EXPECT_EQ(ScriptedMessageBoxAnswersLeft(), 0);
    }
    // Both layers are in the picture.
    CPngDecoder d;
    ASSERT_TRUE(d.Open(folder + "/layered.png"));
    CImage32 image;
    ASSERT_TRUE(ReadPngRows32(d, &image, nullptr));
    EXPECT_EQ(image.GetPixel(0, 0), 0xFF3060C0u);
    EXPECT_EQ(image.GetPixel(35, 0), 0xFF00C000u);
    EXPECT_EQ(image.GetPixel(25, 0) >> 24, 0u);
}

TEST_F(PictureExport, AFailedWriteSaysWhyAndKeepsTheName) {
    Page(CMangaLayer::kKind32);
    const std::string file = dir_.Path() + "/plain";
    ASSERT_TRUE(testtools::WriteWholeFile(file, {1}));
    child_->document->name = "Untitled";
    PushScriptedMessageBoxAnswer(1);
    EXPECT_FALSE(Save(file + "/inside.bmp"));
    EXPECT_EQ(child_->document->GetName(), "Untitled");
    ASSERT_EQ(ShownMessageBoxes().size(), 1u);
    const std::string& text = ShownMessageBoxes()[0].text;
    EXPECT_EQ(text.rfind(GetMessageText(12), 0), 0u) << text;
    // The reason of the step that failed, in the interface's words.
    EXPECT_NE(text.find(SaveFailureReason(ENOTDIR)), std::string::npos) << text;
    // A declined dialog writes nothing and says nothing.
    ClearShownMessageBoxes();
    EXPECT_FALSE(Save(dir_.Path() + "/n.png", [&] { test::Click(form_->BitBtnCancel, 10, 10); }));
    EXPECT_TRUE(ShownMessageBoxes().empty());
    EXPECT_FALSE(testtools::CommandWorks("test -e " + dir_.Path() + "/n.png"));
}

}  // namespace
