// Message boxes answer the codes of their buttons under the default or their own caption, the wait
// cursor is saved and restored by value, and the message pump runs what waits in the queue.
#include <gtest/gtest.h>

#include "platform/input_cursors.h"
#include "platform/services_message_box.h"
#include "platform/test_app.h"
#include "platform/test_driver.h"
#include "support/message_pump.h"
#include "widgets/message_box.h"
#include "widgets/wait_cursor.h"

namespace tavu {
namespace {

class SystemServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::EnsureTestApp();
        platform::ClearShownMessageBoxes();
    }
    void TearDown() override { SetMessageBoxCaption(""); }
};

TEST_F(SystemServicesTest, ScriptedAnswersComeBackAsTheirCodesUnderTheDefaultCaption) {
    SetMessageBoxCaption("");
    platform::PushScriptedMessageBoxAnswer(kMessageAnswerYes);
    EXPECT_EQ(ShowMessageBox(nullptr, "Initialize?", kMessageIconQuestion, kMessageButtonsYesNo), 3);
    SetMessageBoxCaption("Sorvel");
    platform::PushScriptedMessageBoxAnswer(kMessageAnswerOk);
    EXPECT_EQ(ShowMessageBox(nullptr, "done", 0, 9), 1);
    platform::PushScriptedMessageBoxAnswer(kMessageAnswerRetry);
    EXPECT_EQ(
        ShowCaptionedMessageBox(nullptr, "TWAIN", "again?", kMessageIconWarning, kMessageButtonsRetryCancel),
        5);
    platform::PushScriptedMessageBoxAnswer(7);  // a button without a code of its own
    EXPECT_EQ(ShowMessageBox(nullptr, "x", 1, 0), 0);

    const auto& shown = platform::ShownMessageBoxes();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].caption, "");  // before the main window set the caption
    EXPECT_EQ(shown[0].text, "Initialize?");
    EXPECT_EQ(shown[0].iconKind, 3);
    EXPECT_EQ(shown[0].buttonKind, 2);
    EXPECT_EQ(shown[1].caption, "Sorvel");
    EXPECT_EQ(shown[2].caption, "TWAIN");
}

TEST_F(SystemServicesTest, WaitCursorBracketsNestByValue) {
    platform::SetGlobalCursor(platform::crArrow);
    const int32_t outer = BeginWaitCursor();
    EXPECT_EQ(outer, platform::crArrow);
    EXPECT_EQ(platform::GlobalCursor(), platform::crHourGlass);
    const int32_t inner = BeginWaitCursor();
    EXPECT_EQ(inner, platform::crHourGlass);
    EXPECT_EQ(RestoreCursor(inner), platform::crHourGlass);
    EXPECT_EQ(platform::GlobalCursor(), platform::crHourGlass);  // the outer bracket still runs
    RestoreCursor(outer);
    EXPECT_EQ(platform::GlobalCursor(), platform::crArrow);
    platform::SetGlobalCursor(platform::crDefault);
}

TEST_F(SystemServicesTest, PumpRunsWhatWaitsInTheQueue) {
    int ran = 0;
    platform::test::RunSoon([&] { ++ran; });
    PumpMessages();
    EXPECT_EQ(ran, 1);
}

}  // namespace
}  // namespace tavu
