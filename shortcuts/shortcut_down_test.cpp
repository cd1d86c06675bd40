// Whether a command's key is down: the Shift flag, the blocking modifiers, commands without a key.
#include "shortcuts/shortcut_down.h"

#include <gtest/gtest.h>

#include "platform/input_key_state.h"
#include "shortcuts/shortcut_test_util.h"
#include "support/key_down.h"

namespace tavu {
namespace {

class ShortcutDownTest : public testing_shortcuts::LiveTableTest {
protected:
    // SetVirtualKeyDown changes state outside the fixture, so a key left down would still be down
    // in the next test. The base call must stay, as it puts the saved table back.
    void TearDown() override {
        platform::ClearKeyStates();
        LiveTableTest::TearDown();
    }
    // The list is the whole keyboard afterwards, not an addition to it: clearing first keeps keys
    // of an earlier case from leaking into the next.
    static void Down(std::initializer_list<int> keys) {
        platform::ClearKeyStates();
        for (int k : keys) platform::SetVirtualKeyDown(k, true);
    }
};

// Both commands share the key 0x27 and differ only in the flag, so at most one may answer.
TEST_F(ShortcutDownTest, KeyMatchesOnlyWithItsShiftStateAndNoBlockingModifier) {
    gShortcutTable.key[cmdUndo] = 0x27;
    gShortcutTable.shift[cmdUndo] = 0;
    gShortcutTable.key[cmdRedo] = 0x27;
    gShortcutTable.shift[cmdRedo] = 1;
    struct Case {
        std::initializer_list<int> down;
        bool plain, shifted;
    };
    // 0x10 is Shift, 0x11 Ctrl, 0x12 Alt and 0x20 Space. With {0x10, 0x27} only Redo answers;
    // adding 0x11 silences it too.
    const Case cases[] = {
        {{0x27}, true, false},        {{0x10, 0x27}, false, true},  {{0x11, 0x27}, false, false},
        {{0x12, 0x27}, false, false}, {{0x20, 0x27}, false, false}, {{0x10, 0x11, 0x27}, false, false},
        {{0x10}, false, false},       {{}, false, false},
    };
    for (const Case& c : cases) {
        Down(c.down);
        EXPECT_EQ(IsShortcutDown(cmdUndo), c.plain);
        EXPECT_EQ(IsShortcutDown(cmdRedo), c.shifted);
    }
}

TEST_F(ShortcutDownTest, DefaultArrowsSplitByShiftAndKeylessCommandsNeverAnswer) {
    Down({0x27});
    for (int id = 0; id < kShortcutCount; ++id)
        EXPECT_EQ(IsShortcutDown(int8_t(id)), id == cmdViewRotRight90) << id;
    Down({0x10, 0x27});
    for (int id = 0; id < kShortcutCount; ++id)
        EXPECT_EQ(IsShortcutDown(int8_t(id)), id == cmdViewRotRight15) << id;

    // Code 0 is marked down and the Shift flag matches, so only the rule that key 0 means no key
    // can make this false.
    gShortcutTable.key[cmdToolDot] = 0;
    gShortcutTable.shift[cmdToolDot] = 1;
    Down({0x10, 0x00});
    EXPECT_FALSE(IsShortcutDown(cmdToolDot));
    Down({0x42, 0x11});
    EXPECT_FALSE(IsShortcutDown(cmdToolBrush));  // Ctrl+B is not the brush
    EXPECT_FALSE(IsShortcutDown(53));
    EXPECT_FALSE(IsShortcutDown(-1));
}

// Nothing resolves a shared key: both commands answer, and a scan in ascending id order that
// overwrites its choice ends with the higher id.
TEST_F(ShortcutDownTest, TwoToolsOnOneKeyBothAnswer) {
    gShortcutTable.key[cmdToolErase] = 0x42;  // the brush's key as well
    Down({0x42});
    int lastSelected = -1;
    for (int id = 0; id <= cmdToolZoomOut; ++id) {
        if (IsShortcutDown(int8_t(id))) lastSelected = id;
    }
    EXPECT_EQ(lastSelected, cmdToolErase);
}

TEST_F(ShortcutDownTest, NoShortcutKeyDownWatchesItsKeysOnly) {
    for (int vk : {0x41, 0x5A, 0x30, 0x39, 0x08, 0x09, 0x0C, 0x0D, 0x10, 0x11, 0x12, 0x1B,
                   0x1D, 0x20, 0x21, 0x22, 0x25, 0x28, 0x2D, 0x2E, 0x6B, 0x6D, 0x70, 0x79}) {
        Down({vk});
        EXPECT_FALSE(NoShortcutKeyDown()) << std::hex << vk;
    }
    // 0xDB is the built-in key of cmdBrushPrev, yet it is not watched: a true answer does not
    // prove that no command's key is down.
    for (int vk : {0x60, 0x7A, 0x1C, 0xBB, 0xDB, 0x14, 0x6A}) {
        Down({vk});
        EXPECT_TRUE(NoShortcutKeyDown()) << std::hex << vk;
    }
}

}  // namespace
}  // namespace tavu
