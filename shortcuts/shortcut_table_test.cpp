// The table's built-in keys, its reset and its snapshots.
#include "shortcuts/shortcut_table.h"

#include <gtest/gtest.h>

#include <set>

#include "image/random.h"
#include "shortcuts/shortcut_test_util.h"

namespace tavu {
namespace {

using testing_shortcuts::LiveTableTest;
using testing_shortcuts::SameTable;

TEST(ShortcutTable, DefaultsGiveThirtyFourKeysWithoutConflict) {
    const ShortcutTable t;
    int keyed = 0;
    // Key and flag together form the entry, since one key with and without Shift serves two
    // commands; a failed insert means that two commands collide.
    std::set<std::pair<int32_t, int>> seen;
    for (int id = 0; id < kShortcutCount; ++id) {
        if (t.key[id] == 0) {
            EXPECT_EQ(t.shift[id], 0) << id;
            continue;
        }
        ++keyed;
        EXPECT_TRUE(seen.insert({t.key[id], t.shift[id]}).second) << "conflict at " << id;
        EXPECT_EQ(t.shift[id], (id == cmdViewRotRight15 || id == cmdViewRotLeft15) ? 1 : 0) << id;
    }
    EXPECT_EQ(keyed, 34);
    for (int id : {cmdToolRotate, cmdToolDot, cmdUndo, cmdRedo}) EXPECT_EQ(t.key[id], 0) << id;
    // The digit codes run on from 0x31 in id order: cmdSnap0 has 0x31, the key 1, and cmdSnap6 has
    // 0x37, the key 7.
    for (int id = cmdSnap0; id <= cmdSnap6; ++id) EXPECT_EQ(t.key[id], 0x31 + (id - cmdSnap0));
    EXPECT_EQ(t.key[cmdToolBrush], 0x42);
    EXPECT_EQ(t.key[cmdBrushPrev], 0xDB);
    EXPECT_EQ(t.key[cmdViewZoomOut], 0x22);
    // The same key is allowed here because only the 15 degree command has the Shift flag.
    EXPECT_EQ(t.key[cmdViewRotRight90], t.key[cmdViewRotRight15]);
}

TEST(ShortcutTable, SetDefaultsReplacesEveryEntryAndClearEmptiesThem) {
    ShortcutTable t;
    // Fills the entries with keys from 0x1000 up and set flags, so that one left untouched by
    // SetDefaults would show.
    for (int id = 0; id < kShortcutCount; ++id) {
        t.key[id] = 0x1000 + id;
        t.shift[id] = 1;
    }
    t.SetDefaults();
    EXPECT_TRUE(SameTable(t, ShortcutTable()));  // no merge with what was there
    t.Clear();
    for (int id = 0; id < kShortcutCount; ++id) {
        EXPECT_EQ(t.key[id], 0);
        EXPECT_EQ(t.shift[id], 0);
    }
}

TEST_F(LiveTableTest, SnapshotRestoresEveryKeyAndFlagAfterClearOrReset) {
    SeedRandom(7);
    for (int id = 0; id < kShortcutCount; ++id) {
        // About a third of the entries get no key but may still carry a flag, which the snapshot
        // has to keep, unlike the file.
        gShortcutTable.key[id] = DrawRandom() % 3 == 0 ? 0 : DrawRandom();
        gShortcutTable.shift[id] = uint8_t(DrawRandom() & 1);  // a flag on a key-less entry is kept too
    }
    ShortcutTable before;
    // This second copy is made without SaveShortcutsTo, so the final comparison does not rest on
    // the snapshot under test.
    before.CopyFrom(gShortcutTable);
    ShortcutTable snapshot;
    SaveShortcutsTo(snapshot);
    ClearShortcuts();
    // An edit between the clear and the reset shows that the snapshot shares no storage with the
    // live table.
    gShortcutTable.key[cmdUndo] = 'Z';
    ResetShortcuts();
    EXPECT_TRUE(SameTable(gShortcutTable, ShortcutTable()));
    RestoreShortcutsFrom(snapshot);
    EXPECT_TRUE(SameTable(gShortcutTable, before));
}

}  // namespace
}  // namespace tavu
