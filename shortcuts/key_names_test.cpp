// Names of assigned keys and of virtual keys, and where the two tables differ.
#include <gtest/gtest.h>

#include <map>

#include "shortcuts/shortcut_key_names.h"
#include "shortcuts/shortcut_test_util.h"
#include "shortcuts/virtual_key_name.h"
#include "support/textcode/sjis_utf8.h"

namespace tavu {
namespace {

using KeyIndexNameTest = testing_shortcuts::LiveTableTest;

// The assignable keys in the order of the preferences dialog's key list.
std::vector<std::pair<int, std::string>> ExpectedKeyList() {
    // The parts add up to 66 rows: 26 letters, 4 arrows, 10 pad digits, 2 brackets, 8 function
    // keys, 6 named keys and 10 digits.
    std::vector<std::pair<int, std::string>> rows;
    for (int c = 'A'; c <= 'Z'; ++c) rows.push_back({c, std::string(1, char(c))});
    rows.insert(rows.end(), {{0x27, "Right"}, {0x25, "Left"}, {0x26, "Up"}, {0x28, "Down"}});
    for (int i = 0; i < 10; ++i) rows.push_back({0x60 + i, "Num" + std::to_string(i)});
    rows.insert(rows.end(), {{0xDB, "["}, {0xDD, "]"}});
    // Covers F5 (0x74) to F12 (0x7B). F1 to F4 are not assignable, which is why 0x70 serves as a
    // nameless key further down.
    for (int i = 0; i < 8; ++i) rows.push_back({0x74 + i, "F" + std::to_string(5 + i)});
    rows.insert(rows.end(), {{0x24, "Home"},
                             {0x23, "End"},
                             {0x0D, "Enter"},
                             {0x08, "Back"},
                             {0x21, "PageUp"},
                             {0x22, "PageDown"}});
    // The list puts 1 to 9 before 0, against the order of the codes, so zero gets a push of its
    // own. Rows are compared by position, so the order counts.
    for (int i = 1; i <= 9; ++i) rows.push_back({0x30 + i, std::to_string(i)});
    rows.push_back({0x30, "0"});
    return rows;
}

// Puts each listed key in turn on one command, without and with Shift, and compares both the code
// in the list and the resulting name.
TEST_F(KeyIndexNameTest, EveryAssignableKeyHasItsNameWithShiftInFront) {
    const auto rows = ExpectedKeyList();
    // Must stop the test on a mismatch, since the loop indexes rows up to kShortcutKeyCount and
    // would run past the end of a shorter list.
    ASSERT_EQ(rows.size(), size_t(kShortcutKeyCount));
    for (int i = 0; i < kShortcutKeyCount; ++i) {
        EXPECT_EQ(kShortcutKeyNames[i].vk, rows[i].first) << i;
        gShortcutTable.key[cmdSnap3] = rows[i].first;  // each call reads the table afresh
        gShortcutTable.shift[cmdSnap3] = 0;
        EXPECT_EQ(KeyIndexName(cmdSnap3), rows[i].second);
        gShortcutTable.shift[cmdSnap3] = 1;
        EXPECT_EQ(KeyIndexName(cmdSnap3), "Shift+" + rows[i].second);
    }
}

TEST_F(KeyIndexNameTest, KeysOutsideTheListAndKeylessCommands) {
    struct Case {
        int32_t key;
        uint8_t shift;
        const char* name;
    };
    // Key 0 returns early, so its Shift flag adds nothing, while an unlisted key such as 0x70
    // still gets the prefix. 0x142 shows that the whole 32-bit value is compared: cut to its low
    // byte it would be 0x42 and read "B".
    const Case cases[] = {
        {0, 1, ""},     {0x70, 0, ""}, {0x70, 1, "Shift+"},      {0x20, 0, ""},  {0x20, 1, "Shift+"},
        {0x142, 0, ""}, {-66, 0, ""},  {0x27, 1, "Shift+Right"}, {0x42, 0, "B"},
    };
    for (const Case& c : cases) {
        gShortcutTable.key[cmdToolDot] = c.key;
        gShortcutTable.shift[cmdToolDot] = c.shift;
        EXPECT_EQ(KeyIndexName(cmdToolDot), c.name) << c.key;
    }
    // The loop changed only cmdToolDot, so these two commands still have the keys the fixture
    // started with, here equal to the built-in defaults.
    EXPECT_EQ(KeyIndexName(cmdViewRotLeft15), "Shift+Left");
    EXPECT_EQ(KeyIndexName(cmdUndo), "");
}

// The named virtual keys, built from their rules and their exceptions.
std::map<int, std::string> ExpectedVirtualKeyNames() {
    // These names are UTF-8, including the two Japanese ones; the test converts them before
    // comparing.
    std::map<int, std::string> m = {
        {0x03, "Break"},
        {0x08, "BackSpace"},
        {0x09, "Tab"},
        {0x0D, "Enter"},
        {0x10, "Shift"},
        {0x11, "Ctrl"},
        {0x12, "Alt"},
        {0x13, "Pause"},
        {0x1B, "Esc"},
        {0x1C, "変換"},
        {0x1D, "無変換"},
        {0x20, "Space"},
        {0x21, "PageUp"},
        {0x22, "PageDown"},
        {0x23, "End"},
        {0x24, "Gine"},
        {0x25, "Left"},
        {0x26, "Up"},
        {0x27, "Right"},
        {0x28, "Down"},
        {0x2A, "Print"},
        {0x2B, "Execute"},
        {0x2C, "Snapshot"},
        {0x2D, "Insert"},
        {0x2E, "Delete"},
        {0x2F, "Help"},
        {0x5B, "Windows(Left)"},
        {0x5C, "Windows(Right)"},
        {0x5D, "Application"},
        {0x5F, "Sleep"},
        {0x6A, "*"},
        {0x6B, "+"},
        {0x6C, ","},
        {0x6D, "-"},
        {0x6E, "."},
        {0x6F, "/"},
        {0x90, "NumLock"},
        {0x91, "ScrollLock"},
        {0xA0, "Shift(L)"},
        {0xA1, "Shift(R)"},
        {0xA2, "Ctrl(L)"},
        {0xA3, "Ctrl(R)"},
        {0xA4, "Alt(L)"},
        {0xA5, "Alt(R)"},
        {0xA6, "Browser Back"},
        {0xA7, "Browser Forward"},
        {0xA8, "Browser Refresh"},
        {0xA9, "Browser Stop"},
        {0xAA, "Browser Search"},
        {0xAB, "Browser Favorite"},
        {0xAC, "Browser Home"},
        {0xAD, "Volume Mute"},
        {0xAE, "Volume Down"},
        {0xAF, "Volume Up"},
        {0xB0, "Media Next"},
        {0xB1, "Media Prev"},
        {0xB2, "Media Stop"},
        {0xB3, "Media Play/Stop"},
        {0xB4, "Launch Mail"},
        {0xB5, "Launch Select"},
        {0xB6, "App1"},
        {0xB7, "App2"},
    };
    // For digits and letters the virtual-key code equals the ASCII code, so the code itself is the
    // name.
    for (int c = '0'; c <= '9'; ++c) m[c] = std::string(1, char(c));
    for (int c = 'A'; c <= 'Z'; ++c) m[c] = std::string(1, char(c));
    for (int i = 0; i < 10; ++i) m[0x60 + i] = "Num" + std::to_string(i);
    // F1 is 0x70 and F24 is 0x87, a wider range than the assignable F5 to F12.
    for (int i = 0; i < 24; ++i) m[0x70 + i] = "F" + std::to_string(i + 1);
    return m;
}

TEST(VirtualKeyName, EveryCodeGivesItsNameOrNone) {
    const auto expected = ExpectedVirtualKeyNames();
    // 62 listed names, 10 digits, 26 letters, 10 pad digits and 24 function keys make 132. A
    // smaller total would mean that a loop had overwritten a listed code.
    ASSERT_EQ(expected.size(), 132u);
    // The counter is an int because a 16-bit one would wrap from 0xFFFF to 0 and never end the
    // loop.
    for (int code = 0; code <= 0xFFFF; ++code) {
        const auto it = expected.find(code);
        const std::string want = it == expected.end() ? "" : Utf8ToSjis(it->second);
        ASSERT_EQ(VirtualKeyName(uint16_t(code)), want) << std::hex << code;
    }
    // Literal bytes check the result without Utf8ToSjis, which the loop above relies on for its
    // expected values.
    EXPECT_EQ(VirtualKeyName(0x1D), "\x96\xB3\x95\xCF\x8A\xB7");  // Shift-JIS bytes
    EXPECT_EQ(VirtualKeyName(0x1C), "\x95\xCF\x8A\xB7");
}

// Pins down the four assignable keys whose two names disagree: 0x08, 0x24 and the two brackets. A
// change to either table that makes another name differ fails in the default branch.
TEST_F(KeyIndexNameTest, TheTwoTablesDifferOnlyWhereTheyShould) {
    for (int i = 0; i < kShortcutKeyCount; ++i) {
        const TShortcutKeyName& row = kShortcutKeyNames[i];
        // The listed codes go no higher than 0xDD, so the cast to 16 bits loses nothing.
        const std::string general = VirtualKeyName(uint16_t(row.vk));
        switch (row.vk) {
            case 0x08:
                EXPECT_EQ(general, "BackSpace");
                break;
            case 0x24:
                EXPECT_EQ(general, "Gine");
                break;
            case 0xDB:
            case 0xDD:
                EXPECT_EQ(general, "");
                break;
            default:
                EXPECT_EQ(general, row.name) << row.name;
        }
    }
}

}  // namespace
}  // namespace tavu
