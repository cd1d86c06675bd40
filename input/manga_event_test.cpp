// The controller's key record: what a new controller holds, repeats, and the emptying on release.
#include "input/manga_event.h"

#include <gtest/gtest.h>

#include "platform/input_key_state.h"

namespace tavu {
namespace {

TEST(MangaEvent, KeysAreRecordedOnceAndForgottenWhenNoWatchedKeyIsDown) {
    CMangaEvent ev;
    EXPECT_TRUE(ev.KeySequence().NoKeyHeld());
    platform::SetVirtualKeyDown(0x20, true);
    ev.KeyDown(nullptr, 0x20);
    ev.KeyDown(nullptr, 0x20);  // auto-repeat
    EXPECT_EQ(ev.KeySequence().Position(), 1);
    EXPECT_TRUE(ev.KeyState().IsSpaceHeld());

    // Ctrl released while Space is still down: the record keeps Space.
    platform::SetVirtualKeyDown(0x11, true);
    ev.KeyDown(nullptr, 0x11);
    EXPECT_TRUE(ev.KeyState().IsSpaceCtrlHeld());
    platform::SetVirtualKeyDown(0x11, false);
    ev.KeyUp(nullptr, 0x11);
    EXPECT_TRUE(ev.KeyState().IsSpaceHeld());

    // A key that went down elsewhere (A here) was never recorded; once Space is up on the keyboard
    // the release empties the record.
    ev.KeyDown(nullptr, 0x41);
    platform::SetVirtualKeyDown(0x20, false);
    ev.KeyUp(nullptr, 0x20);
    EXPECT_TRUE(ev.KeySequence().NoKeyHeld());

    ev.KeyDown(nullptr, 0x10);
    ev.ResyncKeys();
    EXPECT_TRUE(ev.KeyState().IsShiftCtrlChordOrNone());
    EXPECT_TRUE(ev.KeySequence().NoKeyHeld());
    platform::ClearKeyStates();
}

}  // namespace
}  // namespace tavu
