// PSD files through the open and save front ends as the program's windows call them: Save As asks the
// PSD options and writes what they say, Open makes a window of the layers, and failures show their
// reason and change nothing.
#include "formats/native/psd_document.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "document/document_test_util.h"
#include "formats/images/form_psd_option.h"
#include "formats/images/psd_layered.h"
#include "formats/images/psd_messages.h"
#include "formats/images/psd_probe.h"
#include "formats/images/psd_write.h"
#include "formats/native/document_open.h"
#include "formats/native/document_save.h"
#include "formats/native/front_end_test_util.h"
#include "platform/forms_button.h"
#include "platform/forms_check_box.h"
#include "platform/forms_combo_box.h"
#include "platform/services_message_box.h"
#include "platform/test_app.h"
#include "platform/test_driver.h"
#include "platform/test_tools.h"
#include "support/message_catalogue.h"
#include "widgets/message_box.h"

namespace tavu {
namespace {

using namespace platform;
using testing_util::AddLayer;
using testing_util::MakeDocument;

// Holds one options form, a fake window and a two-layer document for each test. Save As is driven
// through the real dialog, with clicks queued beforehand.
class PsdFrontEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApp();
        ClearShownMessageBoxes();
        form_ = std::make_unique<TFormPSDOption>();
        form_->DoCreate();
        // The option host is shared state outside the fixture, and this callback captures the
        // fixture. TearDown resets it so that no later test calls into a destroyed object.
        PsdOptionHost().activeDocument = [this] { return window_.document; };
        doc_ = MakeDocument(64, 48, CMangaLayer::kKind32);
        doc_->SetDpi(300);
        // Layer 0 is the 32-bit layer with one opaque coloured pixel. The ink layer added next is
        // layer 1, the index the tests use for it.
        doc_->GetActiveLayer()->tiles32.SetPixel(3, 4, 0xFF102030u);
        CMangaLayer* ink = AddLayer(doc_.get(), CMangaLayer::kKind8);
        ink->tiles8.SetPixel(10, 10, 255);
        window_.document = doc_.get();
    }
    void TearDown() override {
        form_.reset();
        PsdOptionHost() = TPsdOptionHost();
    }
    std::string Path(const std::string& name) const { return dir_.Path() + "/" + name; }
    // Save As with the user's actions in the options dialog, ending with OK or Cancel.
    bool SaveAs(const std::string& path, const std::function<void(TFormPSDOption&)>& user, bool ok, bool* cancelled) {
        TFormPSDOption* f = form_.get();
        // Queued before the save because the dialog is modal: SaveDocumentAs does not return until
        // a button is pressed. The form pointer, the actions and the choice are captured by value.
        test::RunSoon([f, user, ok] {
            user(*f);
            test::Click(ok ? f->BitBtnOk : f->BitBtnCancel, 10, 10);
        });
        return SaveDocumentAs(&window_, path, ".psd", cancelled);
    }

    testtools::ScratchFolder dir_;
    std::unique_ptr<TFormPSDOption> form_;
    std::unique_ptr<CMangaEngine> doc_;
    // Holds a plain pointer to the document, which doc_ owns.
    native_test::FakeDocumentWindow window_;
};

TEST_F(PsdFrontEndTest, SaveAsWritesTheLayersOrTheCombinedPageAsChosen) {
    const std::string path = Path("page.psd");
    bool cancelled = true;
    // The click clears the combine box, which starts ticked; the two layers read back below show
    // it.
    ASSERT_TRUE(SaveAs(path, [](TFormPSDOption& f) { test::Click(f.CheckBoxCombine, 5, 5); }, true, &cancelled));
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(doc_->GetName(), path);
    EXPECT_EQ(window_.saved, std::vector<std::string>{path});
    auto back = std::make_unique<CMangaEngine>(nullptr, nullptr);
    ASSERT_TRUE(LoadPsdLayered(path, back.get(), true, false, nullptr));
    EXPECT_EQ(back->GetLayerCount(), 2);
    EXPECT_EQ(back->GetDpi(), 300);
    CImage32 thumbnail;
    int32_t w = 0, h = 0;
    // The thumbnail is JPEG data: without a decoder it is found but not read.
    EXPECT_FALSE(ReadPsdThumbnail(path, &thumbnail, &w, &h, nullptr));
    EXPECT_EQ(w, 64);

    // Combined at 8 bits: one flat grey image at the page's resolution.
    const std::string grey = Path("grey.psd");
    ASSERT_TRUE(SaveAs(grey,
                       [](TFormPSDOption& f) {
                           // The form keeps its state between saves, so this second click ticks
                           // combine again. Item 1 of the depth list is the 8-bit flattening.
                           test::Click(f.CheckBoxCombine, 5, 5);
                           test::ChooseComboItem(f.ComboBoxBpp, 1);
                       },
                       true, &cancelled));
    int32_t depth = 0;
    ASSERT_TRUE(ProbePsdDepth(grey, &depth));
    EXPECT_EQ(depth, 8);
    back = std::make_unique<CMangaEngine>(nullptr, nullptr);
    ASSERT_TRUE(LoadPsdLayered(grey, back.get(), true, false, nullptr));
    ASSERT_EQ(back->GetLayerCount(), 1);
    EXPECT_EQ(back->GetLayerAt(0)->kind, CMangaLayer::kKind8);
    // The ink pixel is still fully black at the same place after flattening.
    EXPECT_EQ(back->GetLayerAt(0)->tiles8.GetPixel(10, 10), 255);
    EXPECT_EQ(back->GetDpi(), 300);
}

TEST_F(PsdFrontEndTest, OptionsAreOfferedByWhatTheDocumentHolds) {
    bool cancelled = false;
    bool colourOffered = true, combineOffered = false;
    // Ends with Cancel, since the state of the boxes while the dialog is open is all that matters
    // here.
    SaveAs(Path("a.psd"),
           [&](TFormPSDOption& f) {
               colourOffered = f.CheckBoxColor->Enabled();
               combineOffered = f.CheckBoxCombine->Enabled();
           },
           false, &cancelled);
    EXPECT_FALSE(colourOffered) << "only black ink";
    EXPECT_TRUE(combineOffered) << "two layers";
    // The ink layer is coloured before layer 0 is deleted, as the deletion moves it to index 0.
    // What remains is a single coloured 8-bit layer, which reverses both answers.
    doc_->GetLayerAt(1)->prop.color = 0xFF0000FFu;
    doc_->DeleteLayer(0);
    SaveAs(Path("a.psd"),
           [&](TFormPSDOption& f) {
               colourOffered = f.CheckBoxColor->Enabled();
               combineOffered = f.CheckBoxCombine->Enabled();
           },
           false, &cancelled);
    EXPECT_TRUE(colourOffered);
    EXPECT_FALSE(combineOffered) << "one layer";
}

TEST_F(PsdFrontEndTest, DeclinedOrFailedSavesLeaveTheOldFileAndSayWhy) {
    const std::string path = Path("keep.psd");
    // Three recognisable bytes stand for the user's earlier file, so any change to it shows.
    ASSERT_TRUE(testtools::WriteWholeFile(path, {7, 7, 7}));
    bool cancelled = false;
    EXPECT_FALSE(SaveAs(path, [](TFormPSDOption&) {}, false, &cancelled));
    EXPECT_TRUE(cancelled);
    // Declining is the user's own choice and needs no message.
    EXPECT_TRUE(ShownMessageBoxes().empty());
    EXPECT_EQ(doc_->GetName(), "Untitled");

    // A write that fails part-way (the file-size limit stands in for a full disk).
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old;
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // With SIGXFSZ ignored, a write past 600 bytes fails with an error instead of ending the
    // process. Lowering just the soft limit lets the old value be restored afterwards.
    small.rlim_cur = 600;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The answer is queued first because the failure message appears inside the save call.
    PushScriptedMessageBoxAnswer(1);
    const bool saved = SaveAs(path, [](TFormPSDOption&) {}, true, &cancelled);
    // Restored before any assertion, since a failing ASSERT returns from the test and would leave
    // the limit on the whole process.
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_FALSE(saved);
    EXPECT_TRUE(cancelled) << "the reason was shown";
    ASSERT_EQ(ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(ShownMessageBoxes()[0].text, PsdFailureText(12, path, EPsdError::kWriteFailed));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(testtools::ReadWholeFile(path, &bytes));
    EXPECT_EQ(bytes, (std::vector<uint8_t>{7, 7, 7}));
    EXPECT_EQ(doc_->GetName(), "Untitled");

    // Beyond the format's size: refused before the dialog.
    auto wide = MakeDocument(30001, 8, CMangaLayer::kKind1);
    // The page is one pixel wider than the 30000 allowed; one-bit depth and eight rows keep it
    // small.
    window_.document = wide.get();
    ClearShownMessageBoxes();
    PushScriptedMessageBoxAnswer(1);
    // Calls SaveDocumentAs directly with no clicks queued, as the refusal has to come before the
    // options dialog opens.
    EXPECT_FALSE(SaveDocumentAs(&window_, path, ".psd", &cancelled));
    ASSERT_EQ(ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(ShownMessageBoxes()[0].text, PsdFailureText(12, path, EPsdError::kTooLarge));
    EXPECT_NE(ShownMessageBoxes()[0].text.find(PsdErrorText(EPsdError::kTooLarge)), std::string::npos);
}

TEST_F(PsdFrontEndTest, OpenMakesAWindowOfTheLayersOrSaysWhyNot) {
    const std::string path = Path("open.psd");
    // Written without a thumbnail, its encoder or a progress callback; the layers are all this
    // test reads back.
    ASSERT_TRUE(SavePsdFile(path, doc_.get(), {}, nullptr, nullptr, nullptr));
    native_test::FakeMainWindow main;
    ASSERT_TRUE(OpenDocument(&main, path, true));
    ASSERT_EQ(main.windows.size(), 1u);
    EXPECT_EQ(main.windows[0]->GetName(), path);
    EXPECT_EQ(main.windows[0]->GetLayerCount(), 2);
    EXPECT_EQ(main.recent, std::vector<std::string>{path});
    EXPECT_EQ(main.lastOpen, path);

    // A greyscale file asks first whether its colours may go.
    auto grey = MakeDocument(8, 8, CMangaLayer::kKind8);
    grey->GetActiveLayer()->tiles8.SetPixel(1, 1, 255);
    const std::string greyPath = Path("grey.psd");
    ASSERT_TRUE(SavePsdFile(greyPath, grey.get(), {}, nullptr, nullptr, nullptr));
    // Yes becomes ignoreColour in the load, and the layer then comes back as 8-bit.
    PushScriptedMessageBoxAnswer(kMessageAnswerYes);
    ASSERT_TRUE(OpenDocument(&main, greyPath, true));
    // The list was last cleared in SetUp, so a count of one also shows that the first file, which
    // has a 32-bit layer, opened without a question.
    ASSERT_EQ(ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(ShownMessageBoxes()[0].text, GetMessageText(13));
    const CMangaEngine& opened = *main.windows.back();
    ASSERT_EQ(opened.GetLayerCount(), 1);
    EXPECT_EQ(opened.GetLayerAt(0)->kind, CMangaLayer::kKind8);
    EXPECT_EQ(opened.GetLayerAt(0)->tiles8.GetPixel(1, 1), 255);

    // A damaged PSD: no window, the reason shown, no other reader tried.
    ClearShownMessageBoxes();
    const std::string bad = Path("bad.psd");
    // The signature is right but the file ends after six bytes, inside the header, so it is
    // recognised as a PSD and then refused as damaged.
    ASSERT_TRUE(testtools::WriteWholeFile(bad, {'8', 'B', 'P', 'S', 0, 1}));
    PushScriptedMessageBoxAnswer(1);
    EXPECT_FALSE(OpenDocument(&main, bad, true));
    ASSERT_EQ(ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(ShownMessageBoxes()[0].text, PsdFailureText(88, bad, EPsdError::kDamaged));
    // The two windows come from the successful opens above; the failed one added none.
    EXPECT_EQ(main.windows.size(), 2u);

    // A greyscale file of 16 bits per channel is refused without asking about its colours.
    ClearShownMessageBoxes();
    std::vector<uint8_t> deep;
    ASSERT_TRUE(testtools::ReadWholeFile(greyPath, &deep));
    // A PSD header keeps the depth as a big-endian 16-bit number at bytes 22 and 23, so changing
    // the low byte turns 8 into 16 and leaves the rest of the greyscale file intact.
    deep[23] = 16;
    const std::string deepPath = Path("deep.psd");
    ASSERT_TRUE(testtools::WriteWholeFile(deepPath, deep));
    PushScriptedMessageBoxAnswer(1);
    EXPECT_FALSE(OpenDocument(&main, deepPath, true));
    // A single box, holding the failure text, shows that the check of the file ran before the
    // colour question.
    ASSERT_EQ(ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(ShownMessageBoxes()[0].text, PsdFailureText(88, deepPath, EPsdError::kDepth));
}

}  // namespace
}  // namespace tavu
