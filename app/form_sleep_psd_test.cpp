// The batch PSD export window driven as a user drives it: documents dropped onto the list, Export
// pressed, a folder and the PSD options chosen, and what lands in the folder.
#include "app/form_sleep_psd.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "document/document_test_util.h"
#include "document/manga_engine.h"
#include "formats/images/form_psd_option.h"
#include "formats/images/psd_layered.h"
#include "formats/images/psd_probe.h"
#include "formats/native/svk_container.h"
#include "formats/native/svl_document.h"
#include "platform/forms_button.h"
#include "platform/forms_check_box.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_list_box.h"
#include "platform/forms_status_bar.h"
#include "platform/services_drop_files.h"
#include "platform/services_folder_dialog.h"
#include "platform/services_message_box.h"
#include "platform/test_app.h"
#include "platform/test_driver.h"
#include "platform/test_tools.h"
#include "support/textcode/sjis_utf8.h"

namespace tavu {
namespace {

using namespace platform;
namespace fs = std::filesystem;

// Drives the real window and the real PSD options dialog through scripted answers, with documents
// saved in a scratch folder. Each test starts with an empty list and no recorded message boxes.
class BatchPsdExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApp();
        ClearShownMessageBoxes();
        options_ = std::make_unique<TFormPSDOption>();
        options_->DoCreate();
        form_ = std::make_unique<TFormSleepPSD>();
        // ExportOne fails without a reason when makeDocument is empty, so every document would be
        // listed as not written.
        form_->makeDocument = [] { return std::make_unique<CMangaEngine>(nullptr, nullptr); };
        form_->DoCreate();
        // ExportOne joins folder and file name without adding a separator, and the tests build
        // their expected paths the same way, so the slash must end the path.
        out_ = dir_.Path() + "/out/";
        fs::create_directories(out_);
    }
    // The window goes before the options dialog its export handler uses.
    void TearDown() override {
        form_.reset();
        options_.reset();
    }
    // A native document of two layers at 350 dpi.
    std::string Native(const std::string& name) {
        auto doc = testing_util::MakeDocument(40, 30, CMangaLayer::kKind32);
        doc->SetDpi(350);
        doc->GetActiveLayer()->tiles32.SetPixel(1, 2, 0xFF112233u);
        testing_util::AddLayer(doc.get(), CMangaLayer::kKind8)->tiles8.SetPixel(5, 5, 255);
        const std::string path = dir_.Path() + "/" + name;
        // A name may carry a folder of its own, as "a/same.svk" does.
        fs::create_directories(fs::path(path).parent_path());
        // The size test keeps size() - 4 from wrapping below zero, where substr would throw.
        // "one.svk" goes to SaveSvk; any other ending, an upper-case ".SVK" included, goes to
        // SaveSvl.
        const bool saved = path.size() > 4 && path.substr(path.size() - 4) == ".svk" ? SaveSvk(doc.get(), path, nullptr)
                                                                                    : SaveSvl(doc.get(), path, nullptr);
        // An ASSERT macro returns without a value, so it cannot stand in a function that returns
        // the path.
        EXPECT_TRUE(saved) << path;
        return path;
    }
    // Export pressed with a folder chosen and the options dialog answered after the user's actions.
    void Export(const std::string& folder, const std::function<void(TFormPSDOption&)>& user = {}, bool ok = true) {
        // Both answers must be waiting before the click: the handler asks for the folder first,
        // then stays inside ShowModal until the dialog is closed.
        PushScriptedFolderAnswer(folder);
        TFormPSDOption* o = options_.get();
        test::RunSoon([o, user, ok] {
            if (user) user(*o);
            test::Click(ok ? o->BitBtnOk : o->BitBtnCancel, 10, 10);
        });
        // The folder choice, the dialog and the whole loop over the list run inside the handler of
        // this click, so a test can check the results as soon as Export returns.
        test::Click(form_->BitBtnExport, 10, 10);
    }
    std::vector<std::string> Listed() const { return form_->ListBox->Items().Items(); }

    testtools::ScratchFolder dir_;
    std::string out_;
    std::unique_ptr<TFormPSDOption> options_;
    std::unique_ptr<TFormSleepPSD> form_;
};

TEST_F(BatchPsdExportTest, DropsListEachNativeDocumentOnce) {
    TFormSleepPSD& f = *form_;
    EXPECT_EQ(f.Caption(), Utf8ToSjis("PSD連続出力"));
    EXPECT_EQ(f.StatusBar->SimpleText(), Utf8ToSjis("*.svk/*.svlファイルをドロップしてください"));
    EXPECT_FALSE(f.ButtonClear->Enabled());
    EXPECT_FALSE(f.BitBtnExport->Enabled());
    // A drop is judged by extension alone, so these paths need not exist. ".svlbin" and ".png" are
    // passed over, which leaves one entry.
    SendDropFiles(&f, {"/d/a.svk", "/d/b.svlbin", "/d/c.png"});
    SendDropFiles(&f, {"/d/a.svk", "/d/A.svk", "/d/b.SVL"});
    // The extension test lower-cases; the duplicate test compares the whole path as it is.
    EXPECT_EQ(Listed(), (std::vector<std::string>{"/d/a.svk", "/d/A.svk", "/d/b.SVL"}));
    EXPECT_TRUE(f.ButtonClear->Enabled());
    EXPECT_TRUE(f.BitBtnExport->Enabled());
    test::Click(f.ButtonClear, 10, 10);
    EXPECT_TRUE(Listed().empty());
    EXPECT_FALSE(f.ButtonClear->Enabled());
    EXPECT_FALSE(f.BitBtnExport->Enabled());
    // The buttons follow the count of the list, not of the drop: nothing was accepted, so they
    // stay disabled.
    SendDropFiles(&f, {"/d/only.png"});
    EXPECT_FALSE(f.BitBtnExport->Enabled());
}

TEST_F(BatchPsdExportTest, ExportWritesEachListedDocumentAsPsdAndEmptiesTheList) {
    const std::string svk = Native("one.svk");
    const std::string svl = Native("two.svl");
    SendDropFiles(form_.get(), {svk, svl});
    // The options as the user leaves them: layers kept.
    Export(out_, [](TFormPSDOption& o) {
        // A click toggles the box, so it is given only when the box is in the wrong state.
        if (o.CheckBoxCombine->Checked()) test::Click(o.CheckBoxCombine, 5, 5);
    });
    EXPECT_TRUE(Listed().empty());
    // An export disables this button and does not enable it again; the next drop that leaves the
    // list filled does.
    EXPECT_FALSE(form_->BitBtnExport->Enabled());
    EXPECT_FALSE(form_->ButtonClear->Enabled());
    EXPECT_TRUE(ShownMessageBoxes().empty());
    for (const char* name : {"one.psd", "two.psd"}) {
        auto back = std::make_unique<CMangaEngine>(nullptr, nullptr);
        ASSERT_TRUE(LoadPsdLayered(out_ + name, back.get(), false, false, nullptr)) << name;
        EXPECT_EQ(back->GetLayerCount(), 2) << name;
        EXPECT_EQ(back->GetDpi(), 350) << name;
        // The pixel Native painted in its 32-bit layer must come back with the same colour at the
        // same place.
        EXPECT_EQ(back->GetLayerAt(0)->tiles32.GetPixel(1, 2), 0xFF112233u) << name;
    }

    // Combined at 8 bits: one flat grey image of the source resolution.
    SendDropFiles(form_.get(), {svk});
    // This replaces the one.psd of the first export. Names already written are remembered for one
    // press of the button only, so a later export may write the same name again.
    Export(out_, [](TFormPSDOption& o) {
        if (!o.CheckBoxCombine->Checked()) test::Click(o.CheckBoxCombine, 5, 5);
        test::ChooseComboItem(o.ComboBoxBpp, 1);
    });
    int32_t depth = 0;
    ASSERT_TRUE(ProbePsdDepth(out_ + "one.psd", &depth));
    EXPECT_EQ(depth, 8);
    auto flat = std::make_unique<CMangaEngine>(nullptr, nullptr);
    ASSERT_TRUE(LoadPsdLayered(out_ + "one.psd", flat.get(), false, false, nullptr));
    EXPECT_EQ(flat->GetLayerCount(), 1);
    EXPECT_EQ(flat->GetDpi(), 350);
}

TEST_F(BatchPsdExportTest, CancellingTheFolderOrTheOptionsChangesNothing) {
    const std::string svk = Native("one.svk");
    SendDropFiles(form_.get(), {svk});
    // An empty folder ends the handler before the options dialog opens. Export() is not used here
    // because its queued click would have no open dialog to answer.
    PushScriptedFolderAnswer("");
    test::Click(form_->BitBtnExport, 10, 10);
    // Here the folder is given but the dialog is cancelled. The handler returns before it disables
    // the buttons or touches the list.
    Export(out_, {}, false);
    EXPECT_EQ(Listed(), std::vector<std::string>{svk});
    EXPECT_TRUE(form_->BitBtnExport->Enabled());
    EXPECT_FALSE(fs::exists(out_ + "one.psd"));
}

TEST_F(BatchPsdExportTest, DocumentsThatCannotBeWrittenSafelyAreLeftOutAndNamed) {
    const std::string gone = Native("gone.svk");
    // Both documents map to out/same.psd. The list is worked from its head, so the first is
    // written and the second is refused.
    const std::string first = Native("a/same.svk");
    const std::string second = Native("b/same.svk");
    const std::string broken = Native("broken.svl");
    // An .svl document keeps its binary part in a second file, here broken.svlbin. Without it
    // loading fails, and ExportOne returns before it writes.
    fs::remove(broken + "bin");
    SendDropFiles(form_.get(), {gone, first, second, broken});
    // The file is removed only after it was listed. The export finds the path missing, skips
    // ExportOne and deletes the entry without adding a failure.
    fs::remove(gone);
    // Something already in the folder under the broken document's name stays as it was.
    ASSERT_TRUE(testtools::WriteWholeFile(out_ + "broken.psd", {1, 2, 3}));
    PushScriptedMessageBoxAnswer(1);  // the missing binary part
    PushScriptedMessageBoxAnswer(1);  // the list of files left out
    Export(out_);
    EXPECT_TRUE(Listed().empty());
    EXPECT_FALSE(fs::exists(out_ + "gone.psd"));
    EXPECT_TRUE(fs::exists(out_ + "same.psd"));
    std::vector<uint8_t> kept;
    ASSERT_TRUE(testtools::ReadWholeFile(out_ + "broken.psd", &kept));
    EXPECT_EQ(kept, (std::vector<uint8_t>{1, 2, 3}));
    // The reader's own box comes while the list is worked, the summary after the loop, hence this
    // order.
    ASSERT_EQ(ShownMessageBoxes().size(), 2u);
    EXPECT_EQ(ShownMessageBoxes()[0].text, "BINARY part not found! \n\n" + broken + "bin");
    const std::string& summary = ShownMessageBoxes()[1].text;
    EXPECT_NE(summary.find(second), std::string::npos);
    EXPECT_NE(summary.find(broken), std::string::npos);
    EXPECT_EQ(summary.find(first), std::string::npos);
    EXPECT_EQ(summary.find(gone), std::string::npos) << "a file that went away is dropped without a word";
}

}  // namespace
}  // namespace tavu
