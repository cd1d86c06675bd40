// The PSD options dialog as its callers use it: made at start, preset from the active document, shown,
// and read after OK; its combine choice kept in the settings.
#include "formats/images/form_psd_option.h"

#include <gtest/gtest.h>

#include <memory>

#include "document/document_test_util.h"
#include "document/manga_engine.h"
#include "image/runtime_info.h"
#include "platform/forms_button.h"
#include "platform/forms_check_box.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_label.h"
#include "platform/test_app.h"
#include "platform/test_driver.h"
#include "support/config_file.h"
#include "support/textcode/sjis_utf8.h"
#include "widgets/english_interface.h"

namespace tavu {
namespace {

using namespace platform;
using testing_util::AddLayer;
using testing_util::MakeDocument;

// Stands in for the program around the dialog: the fixture owns the settings store and the active
// document, and lends both to the dialog through PsdOptionHost.
class PsdOptionDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApp();
        PsdOptionHost().config = &config_;
        // Looks document_ up at each call, so a test may replace or reset the document while the
        // form lives.
        PsdOptionHost().activeDocument = [this] { return document_.get(); };
    }
    void TearDown() override {
        // The form goes first, while the host it reads is still filled. The host and the language
        // are global and would otherwise leak into the next test.
        form_.reset();
        PsdOptionHost() = TPsdOptionHost();
        GetRuntimeInfo().language = 0;
    }
    // A second call acts as a new program start with the same config_. The new form is built
    // before the assignment destroys the old one, so references from an earlier call are dead
    // afterwards.
    TFormPSDOption& Start() {
        form_ = std::make_unique<TFormPSDOption>();
        form_->DoCreate();
        return *form_;
    }
    // Shown as the callers show it; the user acts, then presses a button.
    int Show(const std::function<void(TFormPSDOption&)>& user, bool ok = true) {
        TFormPSDOption& f = *form_;
        f.UpdateControls();
        // Queued before ShowModal, which returns only once the dialog is closed. The action is
        // copied into the lambda, while the form is held by reference because form_ outlives the
        // call.
        test::RunSoon([&f, user, ok] {
            user(f);
            test::Click(ok ? f.BitBtnOk : f.BitBtnCancel, 10, 10);
        });
        return f.ShowModal();
    }

    CConfigFile config_;
    std::unique_ptr<CMangaEngine> document_;
    std::unique_ptr<TFormPSDOption> form_;
};

TEST_F(PsdOptionDialogTest, FirstStartAndTheKeptCombineChoice) {
    TFormPSDOption& f = Start();
    EXPECT_EQ(f.Caption(), Utf8ToSjis("PSD保存オプション"));
    EXPECT_EQ(f.ClientWidth(), 266);
    EXPECT_EQ(f.ClientHeight(), 180);
    EXPECT_TRUE(f.CheckBoxCompress->Checked());
    EXPECT_TRUE(f.CheckBoxCombine->Checked());
    EXPECT_FALSE(f.CheckBoxColor->Checked());
    EXPECT_FALSE(f.CheckBoxHalftone->Checked());
    EXPECT_EQ(f.ComboBoxBpp->ItemIndex(), 0);
    EXPECT_EQ(f.ComboBoxBpp->Items().Items(),
              (std::vector<std::string>{Utf8ToSjis("32bpp (カラー)"), Utf8ToSjis("8bpp (グレースケール)")}));

    document_ = MakeDocument(10, 10, CMangaLayer::kKind32);
    // The box starts ticked, so one click clears it.
    ASSERT_EQ(Show([](TFormPSDOption& d) { test::Click(d.CheckBoxCombine, 5, 5); }), mrOk);
    const TPsdOptionChoices c = f.Choices();
    EXPECT_FALSE(c.combine);
    EXPECT_TRUE(c.compress);
    f.SaveSettings();
    // Starts as the opposite of the expected value, so false can only have come from the store.
    bool kept = true;
    ASSERT_TRUE(config_.GetBool("PSDOptionWindow", "LayerCombine", kept));
    EXPECT_FALSE(kept);

    // The next start shows what the user left.
    TFormPSDOption& again = Start();
    EXPECT_FALSE(again.CheckBoxCombine->Checked());
    // Compression is not among the kept settings, so it is ticked again by the constructor.
    EXPECT_TRUE(again.CheckBoxCompress->Checked());
}

TEST_F(PsdOptionDialogTest, DepthListFollowsCombineAndTheDocumentsNeeds) {
    TFormPSDOption& f = Start();
    // Black and white ink needs only grey.
    document_ = MakeDocument(10, 10, CMangaLayer::kKind8);
    // White on an 8-bit document: the required depth stays 8, which selects index 1.
    AddLayer(document_.get(), CMangaLayer::kKind1)->prop.color = 0xFFFFFFFFu;
    f.UpdateControls();
    EXPECT_EQ(f.ComboBoxBpp->ItemIndex(), 1);
    EXPECT_TRUE(f.ComboBoxBpp->Enabled());
    EXPECT_FALSE(f.CheckBoxHalftone->Enabled()) << "no halftone layer";

    // This layer brings the halftone that enables the box; the red one after it raises the
    // required depth, moving the list from index 1 to 0.
    AddLayer(document_.get(), CMangaLayer::kKind8)->prop.halftoneType = 1;
    AddLayer(document_.get(), CMangaLayer::kKind8)->prop.color = 0xFFFF0000u;
    f.UpdateControls();
    EXPECT_EQ(f.ComboBoxBpp->ItemIndex(), 0) << "a coloured layer needs colour";
    EXPECT_TRUE(f.CheckBoxHalftone->Enabled());

    // No UpdateControls call is needed here, the click handler makes it.
    test::Click(f.CheckBoxCombine, 5, 5);
    EXPECT_FALSE(f.CheckBoxCombine->Checked());
    EXPECT_FALSE(f.ComboBoxBpp->Enabled());
    EXPECT_FALSE(f.LabelDepth->Enabled());

    // Without an active document nothing is changed.
    test::Click(f.CheckBoxCombine, 5, 5);
    document_.reset();
    // Disabled by hand although combine is ticked: with a document UpdateControls would enable the
    // list again, so finding it still disabled proves the early return.
    f.ComboBoxBpp->SetEnabled(false);
    f.UpdateControls();
    EXPECT_FALSE(f.ComboBoxBpp->Enabled());
}

TEST_F(PsdOptionDialogTest, ChoicesAreReadAfterOkAndCancelReportsCancel) {
    TFormPSDOption& f = Start();
    document_ = MakeDocument(10, 10, CMangaLayer::kKind32);
    ASSERT_EQ(Show([](TFormPSDOption& d) {
                  test::Click(d.CheckBoxCompress, 5, 5);
                  test::Click(d.CheckBoxColor, 5, 5);
                  test::ChooseComboItem(d.ComboBoxBpp, 1);
              }),
              mrOk);
    // Show ran UpdateControls before the clicks, so the picked depth is not overwritten by the
    // preset. Each box was clicked once and differs from its default.
    const TPsdOptionChoices c = f.Choices();
    EXPECT_FALSE(c.compress);
    EXPECT_TRUE(c.forceColour);
    EXPECT_TRUE(c.combine);
    EXPECT_EQ(c.depthIndex, 1);
    // The same form is shown a second time, as in a run of the program, now closed with Cancel.
    EXPECT_EQ(Show([](TFormPSDOption&) {}, false), mrCancel);
}

TEST_F(PsdOptionDialogTest, EnglishInterfaceKeepsTheChosenDepth) {
    TFormPSDOption& f = Start();
    // Index 1 is not the default, so a selection lost while the items are replaced would be
    // noticed.
    f.ComboBoxBpp->SetItemIndex(1);
    GetRuntimeInfo().language = 1;
    ApplyEnglishItemLists();
    ApplyEnglishInterface();
    EXPECT_EQ(f.Caption(), "PSD Option");
    EXPECT_EQ(f.CheckBoxCombine->Caption(), "Combine Layers");
    EXPECT_EQ(f.ComboBoxBpp->Items().Strings(1), "8bpp (Grayscale)");
    EXPECT_EQ(f.ComboBoxBpp->ItemIndex(), 1);
}

}  // namespace
}  // namespace tavu
