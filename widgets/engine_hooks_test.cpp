/*
 * One test walks the hooks from absent to installed, using scripted message box answers and a
 * substitute key source. Its steps share the answer queue and the list of shown boxes, so their
 * order matters.
 */
#include "widgets/engine_hooks.h"

#include <gtest/gtest.h>

#include "image/held_keys.h"
#include "image/user_notices.h"
#include "platform/services_message_box.h"
#include "support/key_down.h"
#include "widgets/message_box.h"

namespace tavu {
namespace {

// The engine's questions and warnings reach the user as the program's message boxes, and its
// question of Shift as the keyboard; without the hooks a question answers no.
TEST(EngineHooks, NoticesAreMessageBoxesAndShiftIsTheKeyboards) {
    // Empties the hooks first, because the test main has already installed them.
    SetUserNotices(TUserNotices());
    SetShiftHeldReader(nullptr);
    platform::ClearShownMessageBoxes();
    platform::PushScriptedMessageBoxAnswer(kMessageAnswerYes);
    EXPECT_FALSE(AskUser("Go on?"));
    EXPECT_TRUE(platform::ShownMessageBoxes().empty());
    // The Yes is still queued, which shows that no box asked for it; the first question after
    // installation uses it up.
    EXPECT_EQ(platform::ScriptedMessageBoxAnswersLeft(), 1);

    InstallEngineHooks();
    EXPECT_TRUE(AskUser("Go on?"));
    platform::PushScriptedMessageBoxAnswer(kMessageAnswerNo);
    EXPECT_FALSE(AskUser("Really?"));
    platform::PushScriptedMessageBoxAnswer(kMessageAnswerOk);
    WarnUser("Not enough memory");
    const auto& shown = platform::ShownMessageBoxes();
    // Two questions and one warning, so the warning is at index 2.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].iconKind, kMessageIconQuestion);
    EXPECT_EQ(shown[0].buttonKind, kMessageButtonsYesNo);
    EXPECT_EQ(shown[2].text, "Not enough memory");
    EXPECT_EQ(shown[2].iconKind, kMessageIconWarning);
    EXPECT_EQ(shown[2].buttonKind, kMessageButtonsOk);

    // Static, so the lambda can read it without a capture.
    static bool shift = false;
    SetKeyDownSource([](int32_t key) { return key == kVirtualKeyShift && shift; });
    EXPECT_FALSE(IsUserHoldingShift());
    shift = true;
    EXPECT_TRUE(IsUserHoldingShift());
    SetKeyDownSource(nullptr);
    platform::ClearShownMessageBoxes();
}

}  // namespace
}  // namespace tavu
