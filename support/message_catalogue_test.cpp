/*
 * Compares the message tables with a fixture of Shift-JIS bytes and checks how the argument slots
 * are filled into the texts. The interface language and the slots are process-wide, so every test
 * runs in a class that resets them before and after. Tests set the slots first, then fetch through
 * Text, which selects the language and reads the message in one step.
 */
#include "support/message_catalogue.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "image/runtime_info.h"
#include "image/test_fixture_path.h"

namespace tavu {
namespace {

// Restores the interface language and empties the argument slots, which are process-wide.
class MessageCatalogueTest : public ::testing::Test {
protected:
    // The slots are emptied here as well, because code that ran earlier in the process may have
    // left texts in them.
    void SetUp() override {
        savedLanguage_ = GetRuntimeInfo().language;
        ClearArgs();
    }
    void TearDown() override {
        GetRuntimeInfo().language = savedLanguage_;
        ClearArgs();
    }
    static void ClearArgs() {
        for (int i = 0; i < 3; ++i) SetMessageArg(i, "");
    }
    // The language stays selected after the call; TearDown puts the saved one back.
    static std::string Text(uint8_t language, uint8_t id) {
        GetRuntimeInfo().language = language;
        return GetMessageText(id);
    }

private:
    uint8_t savedLanguage_ = 0;
};

// Two digits make one byte: "8148" gives 0x81 0x48. The test on i + 1 ignores an odd last digit
// and lets an empty string give an empty text.
std::string FromHex(const std::string& hex) {
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

// Both texts are raw Shift-JIS bytes, already turned back from hex, so they compare directly with
// what the tables return.
struct ExpectedTexts {
    int id;
    std::string english;
    std::string japanese;
};

// The fixture holds every id with its English and Japanese texts as Shift-JIS bytes in hex, made from
// the published message list with Python's cp932 codec, independently of the program's table and of its
// converter.
std::vector<ExpectedTexts> ReadFixture() {
    std::ifstream in(TestFixturePath("testdata/message_texts_cp932.tsv"));
    std::vector<ExpectedTexts> rows;
    std::string line;
    // If the file can't be opened the loop never runs, and the row count check in the test reports
    // it.
    while (std::getline(in, line)) {
        std::istringstream cells(line);
        std::string id, english, japanese;
        // A cell that is empty or absent leaves its string empty, which is how ids with no text
        // are read. The id itself must be a number, or std::stoi throws.
        std::getline(cells, id, '\t');
        std::getline(cells, english, '\t');
        std::getline(cells, japanese, '\t');
        rows.push_back({std::stoi(id), FromHex(english), FromHex(japanese)});
    }
    return rows;
}

TEST_F(MessageCatalogueTest, EveryIdMatchesThePublishedListInBothLanguages) {
    const std::vector<ExpectedTexts> rows = ReadFixture();
    // Ids run from 0 to 236. The assertion stops the test before the loop, so an empty fixture
    // can't pass unnoticed.
    ASSERT_EQ(rows.size(), 237u);
    for (size_t i = 0; i < rows.size(); ++i) {
        const ExpectedTexts& row = rows[i];
        // Requiring row i to hold id i rules out gaps, duplicates and a changed order.
        ASSERT_EQ(row.id, static_cast<int>(i));
        const uint8_t id = static_cast<uint8_t>(row.id);
        EXPECT_EQ(MessageTableEnglish(id), row.english) << "English id " << row.id;
        EXPECT_EQ(MessageTableJapanese(id), row.japanese) << "Japanese id " << row.id;
        EXPECT_EQ(MessageTableEmpty(id), "");
        // Texts with a placeholder are compared only in the raw tables above, since GetMessageText
        // would replace "%0" with the empty slot.
        if (row.english.find('%') == std::string::npos) {
            EXPECT_EQ(Text(1, id), row.english) << "English id " << row.id;
            EXPECT_EQ(Text(0, id), row.japanese) << "Japanese id " << row.id;
        }
    }
}

TEST_F(MessageCatalogueTest, SpotChecksOfPeculiarEntries) {
    GetRuntimeInfo().language = 1;
    EXPECT_EQ(GetMessageText(0), "Import from TWAIN32");
    EXPECT_EQ(GetMessageText(5), "Keep tranceparency\x81\x48");  // full-width question mark
    EXPECT_EQ(GetMessageText(32), "Glayscale");
    // This id lies inside the table, but its text is empty.
    EXPECT_EQ(GetMessageText(100), "");
    EXPECT_EQ(GetMessageText(11), "Backup failed \n\n- Lack of disk space\n- Disk is protected");
    EXPECT_EQ(GetMessageText(122), "&Hide Windows Temporary\tTab");
    // The "+" also ends the hex escape; a hex digit right after \x41 would be read as part of it.
    EXPECT_EQ(GetMessageText(134), "+Shift is Add\x81\x41+Ctrl is Delete");
    EXPECT_EQ(GetMessageText(236), "Following layer is removed");
    // One entry that is the same in both languages.
    EXPECT_EQ(MessageTableEnglish(23), MessageTableJapanese(23));
    GetRuntimeInfo().language = 0;
    EXPECT_EQ(GetMessageText(31), "\x94\x77\x8c\x69");  // 背景
    EXPECT_EQ(GetMessageText(210), "RGB");
}

TEST_F(MessageCatalogueTest, IdsWithoutTextAndOtherLanguagesGiveTheEmptyText) {
    // A filled slot must not show up where there is no text to hold its placeholder.
    SetMessageArg(0, "x");
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would never
    // end.
    for (int id = 237; id <= 255; ++id) {
        EXPECT_EQ(Text(0, static_cast<uint8_t>(id)), "") << id;
        EXPECT_EQ(Text(1, static_cast<uint8_t>(id)), "") << id;
        EXPECT_EQ(MessageTableJapanese(static_cast<uint8_t>(id)), "") << id;
        EXPECT_EQ(MessageTableEnglish(static_cast<uint8_t>(id)), "") << id;
    }
    // Language 2 goes through the empty table, while 3 and 255 reach the default branch; the
    // result is the same.
    for (const uint8_t language : {2, 3, 255}) {
        for (int id = 0; id <= 255; ++id) EXPECT_EQ(Text(language, static_cast<uint8_t>(id)), "") << id;
    }
}

TEST_F(MessageCatalogueTest, ArgumentSlotsFillThePlaceholdersOnce) {
    struct Case {
        uint8_t language;
        std::string arg0;
        uint8_t id;
        std::string expected;
    } cases[] = {
        {1, "Layer 1", 17, "Copy at Layer 1"},
        {0, "Layer 1", 17, "Layer 1\x82\xcc\x83\x52\x83\x73\x81\x5b"},  // "Layer 1のコピー"
        {1, "12", 234, "12 sec remained"},
        {1, "12", 235, "12 sec ellapsed"},
        {0, "12", 234, "\x8e\x63\x82\xe8 12 \x95\x62"},  // "残り 12 秒"
        {1, "", 17, "Copy at "},
        {0, "", 17, "\x82\xcc\x83\x52\x83\x73\x81\x5b"},
        {1, "anything", 7, "Initialize windows position?"},
        // An argument holding a placeholder is inserted once, not expanded again.
        {1, "%0%0", 17, "Copy at %0%0"},
    };
    // Only slot 0 changes between cases; slots 1 and 2 stay empty from SetUp.
    for (const Case& c : cases) {
        SetMessageArg(0, c.arg0);
        EXPECT_EQ(Text(c.language, c.id), c.expected) << "id " << int(c.id) << " arg '" << c.arg0 << "'";
    }
    // Fetching neither clears nor consumes a slot.
    SetMessageArg(0, "A");
    // The same call is made twice, because the second would give "Copy at " if fetching used the
    // slot up.
    EXPECT_EQ(Text(1, 17), "Copy at A");
    EXPECT_EQ(Text(1, 17), "Copy at A");
}

TEST_F(MessageCatalogueTest, LaterSlotsAreFoundInTextBroughtInByEarlierOnes) {
    SetMessageArg(0, "<%1|%2|%1>");
    SetMessageArg(1, "one");
    SetMessageArg(2, "two");
    // Slot 0 first gives "Copy at <%1|%2|%1>", then slot 1 fills the first "%1" and slot 2 the
    // "%2". The last "%1" stays, as each slot is used for one replacement.
    EXPECT_EQ(Text(1, 17), "Copy at <one|two|%1>");
}

TEST_F(MessageCatalogueTest, IndexesOutsideTheSlotsAreIgnored) {
    SetMessageArg(0, "kept");
    // 3 is the first index past the three slots, and -1 below lies before them. Neither call may
    // disturb slot 0.
    SetMessageArg(3, "lost");
    SetMessageArg(-1, "lost");
    EXPECT_EQ(Text(1, 17), "Copy at kept");
}

}  // namespace
}  // namespace tavu
