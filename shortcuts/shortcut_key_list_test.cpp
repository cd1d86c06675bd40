// The dialog's key list positions against the table, and the list of colliding assignments.
#include "shortcuts/shortcut_key_list.h"

#include <gtest/gtest.h>

#include "image/runtime_info.h"
#include "shortcuts/command_labels.h"
#include "shortcuts/shortcut_conflicts.h"
#include "shortcuts/shortcut_key_names.h"
#include "shortcuts/shortcut_test_util.h"
#include "support/textcode/sjis_utf8.h"

namespace tavu {
namespace {

using KeyListTest = testing_shortcuts::LiveTableTest;

TEST_F(KeyListTest, PositionsAndKeysCorrespondBothWays) {
    for (int pos = 1; pos <= kShortcutKeyCount; ++pos) {
        SetShortcutKeyListIndex(cmdToolDot, pos, pos % 2 == 0);
        bool shift = false;
        EXPECT_EQ(GetShortcutKeyListIndex(cmdToolDot, shift), pos);
        EXPECT_EQ(shift, pos % 2 == 0);
    }
    SetShortcutKeyListIndex(cmdToolDot, 27, false);
    EXPECT_EQ(gShortcutTable.key[cmdToolDot], 0x27);  // position 27 is Right
    SetShortcutKeyListIndex(cmdToolDot, 66, false);
    EXPECT_EQ(gShortcutTable.key[cmdToolDot], 0x30);

    // Position 0 clears key and flag whatever flag is passed; a position past the list keeps the flag.
    SetShortcutKeyListIndex(cmdToolDot, 0, true);
    EXPECT_EQ(gShortcutTable.key[cmdToolDot], 0);
    EXPECT_EQ(gShortcutTable.shift[cmdToolDot], 0);
    SetShortcutKeyListIndex(cmdToolDot, 67, true);
    EXPECT_EQ(gShortcutTable.key[cmdToolDot], 0);
    EXPECT_EQ(gShortcutTable.shift[cmdToolDot], 1);

    // Reading: no key gives 0 and no flag even when one is stored; an unlisted key gives 0 and its flag.
    bool shift = true;
    EXPECT_EQ(GetShortcutKeyListIndex(cmdToolDot, shift), 0);
    EXPECT_FALSE(shift);
    gShortcutTable.key[cmdToolDot] = 0x70;  // F1, written by hand into the file
    EXPECT_EQ(GetShortcutKeyListIndex(cmdToolDot, shift), 0);
    EXPECT_TRUE(shift);
}

class ConflictTest : public KeyListTest {
protected:
    void TearDown() override {
        GetRuntimeInfo().language = 0;
        KeyListTest::TearDown();
    }
    static std::vector<std::string> Lines() {
        std::vector<std::string> lines;
        EXPECT_TRUE(ListShortcutConflicts(lines));
        return lines;
    }
};

TEST_F(ConflictTest, EachCollidingPairGivesOneLineHigherIdFirst) {
    EXPECT_TRUE(Lines().empty());  // the built-in keys do not collide
    gShortcutTable.key[cmdToolErase] = 0x42;
    EXPECT_EQ(Lines(), std::vector<std::string>{Utf8ToSjis("B / 消しゴムツール, ブラシツール")});

    GetRuntimeInfo().language = 1;
    gShortcutTable.key[cmdRedo] = 0x42;
    gShortcutTable.key[cmdSnap2] = 0x27;  // Right, as ViewRotRight90; the Shift version does not collide
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "B / Eraser Tool, Brush Tool",
                           "B / Redo, Brush Tool",
                           "B / Redo, Eraser Tool",
                           "Right / Snap: XY/cm, Rotate View (90 deg right)",
                       }));
    gShortcutTable.shift[cmdSnap2] = 1;
    EXPECT_EQ(Lines().back(), "Shift+Right / Snap: XY/cm, Rotate View (15 deg right)");

    // Commands without a key never collide; an unlisted key collides under the name it has.
    ClearShortcuts();
    gShortcutTable.shift[cmdUndo] = gShortcutTable.shift[cmdRedo] = 1;
    EXPECT_TRUE(Lines().empty());
    gShortcutTable.key[cmdUndo] = gShortcutTable.key[cmdRedo] = 0x70;
    EXPECT_EQ(Lines(), std::vector<std::string>{"Shift+ / Redo, Undo"});
}

}  // namespace
}  // namespace tavu
