// Identifiers of the commands in "shortcut.xml", both ways.
#include "shortcuts/command_xml_name.h"

#include <gtest/gtest.h>

#include "shortcuts/shortcut_test_util.h"

namespace tavu {
namespace {

using CommandXmlNameTest = testing_shortcuts::LiveTableTest;
using testing_shortcuts::SameTable;

// The casts matter here: int8_t(128) is -128 and int8_t(255) is -1, so both clamp to 0 and give
// "ToolBrush", while 53 and 127 clamp to 52 and give "Redo". Row 9 is not set above, so it expects
// a clear entry from the fixture.
TEST_F(CommandXmlNameTest, IdsOutOfRangeAreBroughtToTheNearestEnd) {
    gShortcutTable.key[cmdToolBrush] = 0x42;
    gShortcutTable.shift[cmdToolBrush] = 1;
    gShortcutTable.key[cmdRedo] = 0x59;
    gShortcutTable.shift[cmdRedo] = 0;
    gShortcutTable.key[cmdUndo] = 0x5A;
    struct Case {
        int8_t id;
        const char* name;
        int32_t key;
        bool shift;
    };
    const Case cases[] = {
        {0, "ToolBrush", 0x42, true},
        {-1, "ToolBrush", 0x42, true},
        {int8_t(128), "ToolBrush", 0x42, true},
        {int8_t(255), "ToolBrush", 0x42, true},
        {51, "Undo", 0x5A, false},
        {52, "Redo", 0x59, false},
        {53, "Redo", 0x59, false},
        {127, "Redo", 0x59, false},
        {9, "ToolFillRectFrame", 0, false},
    };
    for (const Case& c : cases) {
        // Both outputs start at values the row does not expect, so a call that left either one
        // unwritten would fail.
        int32_t key = -1;
        bool shift = !c.shift;
        EXPECT_EQ(CommandXmlName(c.id, key, shift), c.name) << int(c.id);
        EXPECT_EQ(key, c.key) << int(c.id);
        EXPECT_EQ(shift, c.shift) << int(c.id);
    }
}

TEST_F(CommandXmlNameTest, OnlyTheWholeIdentifierInItsCaseNamesACommand) {
    // "ToolFillRect" is a prefix of "ToolFillRectFrame", so a comparison that stopped at the
    // shorter length would put a key into the wrong entry.
    CommandFromXmlName("ToolFillRectFrame", 0x46, true);
    CommandFromXmlName("ToolFillRect", 0x47, false);
    EXPECT_EQ(gShortcutTable.key[cmdToolFillRectFrame], 0x46);
    EXPECT_EQ(gShortcutTable.shift[cmdToolFillRectFrame], 1);
    EXPECT_EQ(gShortcutTable.key[cmdToolFillRect], 0x47);

    // The snapshot is taken after the two stores above, so it holds their keys too.
    ShortcutTable before;
    before.CopyFrom(gShortcutTable);
    for (const char* name : {"UNDO", "Redo ", "Tool", "ToolFillRectFrameX", "", " ToolBrush", "toolbrush"}) {
        CommandFromXmlName(name, 0x99, true);
        EXPECT_TRUE(SameTable(gShortcutTable, before)) << '"' << name << '"';
    }

    // A name given twice keeps the later values: 84 without Shift is replaced by 89 with it.
    CommandFromXmlName("ToolText", 84, false);
    CommandFromXmlName("ToolText", 89, true);
    EXPECT_EQ(gShortcutTable.key[cmdToolText], 89);
    EXPECT_EQ(gShortcutTable.shift[cmdToolText], 1);
}

// This also leans on the identifiers being distinct, since the lookup stops at the first match and
// a repeated name would write to the earlier entry.
TEST_F(CommandXmlNameTest, HandingEveryCommandBackChangesNothing) {
    gShortcutTable.key[cmdUndo] = 0x5A;
    gShortcutTable.shift[cmdUndo] = 1;
    ShortcutTable before;
    before.CopyFrom(gShortcutTable);
    for (int id = 0; id < kShortcutCount; ++id) {
        int32_t key = 0;
        bool shift = false;
        const std::string name = CommandXmlName(int8_t(id), key, shift);
        CommandFromXmlName(name, key, shift);
    }
    EXPECT_TRUE(SameTable(gShortcutTable, before));
}

}  // namespace
}  // namespace tavu
