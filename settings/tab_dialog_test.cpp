// The Tab-key dialog through the main window's command: ticks from the flags, back only after OK.
#include <gtest/gtest.h>

#include <memory>

#include "platform/forms_button.h"
#include "platform/forms_check_box.h"
#include "platform/test_app.h"
#include "platform/test_driver.h"
#include "settings/tab_settings_exchange.h"
#include "support/textcode/sjis_utf8.h"

namespace tavu {
namespace {

using namespace platform;

// Holds one form and one flag array for a whole test, so each Run starts from the flags the
// previous Run left. All flags start true, which makes a tick wrongly taken back after a cancel
// visible as false.
class TabDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApp();
        form_ = std::make_unique<TFormTab>();
    }

    // The user's actions are queued before the modal call, since RunTabSettings does not return
    // until the dialog has closed. If they set no modal result, the close box is clicked, so that
    // the test cannot hang in the dialog.
    bool Run(const std::function<void(TFormTab&)>& user) {
        test::RunSoon([this, user] {
            user(*form_);
            if (form_->ModalResult() == mrNone) test::CloseBox(form_.get());
        });
        return RunTabSettings(*form_, flags_);
    }

    std::unique_ptr<TFormTab> form_;
    bool flags_[kTabWindowCount] = {true, true, true, true, true, true, true, true, true, true};
};

TEST_F(TabDialogTest, CancelKeepsTheFlagsAndOkTakesAnyCombination) {
    EXPECT_EQ(form_->Caption(), Utf8ToSjis("Tabキー設定"));
    EXPECT_EQ(form_->CheckBoxObject->Caption(), Utf8ToSjis("オブジェクト/レイヤー情報"));
    // Every tick is cleared before Cancel, so flags that are still true prove that nothing was
    // copied back.
    EXPECT_FALSE(Run([](TFormTab& f) {
        for (int i = 0; i < kTabWindowCount; ++i) test::Click(f.Boxes(i), 6, 8);
        test::Click(f.BitBtnCancel, 10, 10);
    }));
    for (bool flag : flags_) EXPECT_TRUE(flag);

    EXPECT_TRUE(Run([](TFormTab& f) {
        for (int i = 0; i < kTabWindowCount; ++i)
            EXPECT_TRUE(f.Boxes(i)->Checked()) << i;  // flags, not the abandoned ticks
        for (int i = 0; i < kTabWindowCount; ++i) test::Click(f.Boxes(i), 6, 8);
        test::Click(f.BitBtnOk, 10, 10);
    }));
    for (bool flag : flags_) EXPECT_FALSE(flag);

    // All flags are false by now, so the two clicks set just entries 6 and 9.
    EXPECT_TRUE(Run([](TFormTab& f) {
        test::Click(f.CheckBoxPalette, 6, 8);
        test::Click(f.CheckBoxAlign, 6, 8);
        test::Click(f.BitBtnOk, 10, 10);
    }));
    const bool expected[kTabWindowCount] = {false, false, false, false, false,
                                            false, true,  false, false, true};
    for (int i = 0; i < kTabWindowCount; ++i) EXPECT_EQ(flags_[i], expected[i]) << i;

    EXPECT_FALSE(Run([](TFormTab&) {}));  // closed with the close box
    for (int i = 0; i < kTabWindowCount; ++i) EXPECT_EQ(flags_[i], expected[i]) << i;
}

// No button is pressed here; Run ends the dialog through the close box.
TEST_F(TabDialogTest, ActivationFocusesOk) {
    Run([](TFormTab& f) {
        test::Activate(&f);
        EXPECT_TRUE(f.BitBtnOk->Focused());
    });
}

}  // namespace
}  // namespace tavu
