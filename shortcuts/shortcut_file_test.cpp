// "shortcut.xml": what the program writes, what it makes of the files it finds, and failed writes.
#include "shortcuts/shortcut_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "image/random.h"
#include "platform/test_tools.h"
#include "shortcuts/shortcut_test_util.h"
#include "support/xml_test_util.h"

namespace tavu {
namespace {

using testing_shortcuts::SameTable;

// The base SetUp loads the built-in keys, so a test that writes straight away saves the defaults.
class ShortcutFileTest : public testing_shortcuts::LiveTableTest {
protected:
    std::string Path() const { return dir_.Path() + "/shortcut.xml"; }
    // Binary mode keeps the bytes exactly as written, so line ends can be compared.
    std::string ReadBack() const {
        std::ifstream in(Path(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before a reader opens it.
    void Write(const std::string& text) const { std::ofstream(Path(), std::ios::binary) << text; }
    // The table is not reset here; where the starting keys matter, the test calls ResetShortcuts
    // first.
    void ReadText(const std::string& text) const {
        Write(text);
        ReadShortcutsXml(Path());
    }

    testtools::ScratchFolder dir_;
};

TEST_F(ShortcutFileTest, DefaultTableIsWrittenAsThirtyFourDataElementsInIdOrder) {
    ASSERT_TRUE(WriteShortcutsXml(Path()));
    const std::string text = ReadBack();
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Shortcuts>\n", 0), 0u) << text;

    // Each Data element on its own line, indented by four spaces, attributes in this order.
    struct Row {
        std::string type, vkey, shift;
    };
    std::vector<Row> rows;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("Data") == std::string::npos) continue;
        char type[64] = {}, vkey[16] = {}, shift[8] = {};
        // The widths 63, 15 and 7 leave one byte of each buffer for the closing zero. The count
        // reaches 3 as soon as the shift value is read, so it says nothing about the text after
        // it; the ends_with check covers the line's end.
        ASSERT_EQ(std::sscanf(line.c_str(),
                              "    <Data type=\"%63[A-Za-z0-9]\" vkey=\"%15[-0-9]\" shift=\"%7[a-z]\" />",
                              type, vkey, shift),
                  3)
            << line;
        ASSERT_TRUE(line.ends_with("\" />")) << line;
        rows.push_back({type, vkey, shift});
    }
    // Stops the test on a wrong count, since front and back must not be called on an empty vector.
    ASSERT_EQ(rows.size(), 34u) << text;
    EXPECT_EQ(rows.front().type, "ToolBrush");
    EXPECT_EQ(rows.front().vkey, "66");
    EXPECT_EQ(rows.front().shift, "false");
    // Ids are written in ascending order and keyless ones skipped, so the last row is Snap6 with
    // 55, which is 0x37.
    EXPECT_EQ(rows.back().type, "Snap6");
    EXPECT_EQ(rows.back().vkey, "55");
    int shifted = 0;
    for (const auto& r : rows) {
        if (r.shift == "true") {
            ++shifted;
            EXPECT_TRUE(r.type == "ViewRotRight15" || r.type == "ViewRotLeft15") << r.type;
        }
    }
    EXPECT_EQ(shifted, 2);
    EXPECT_NE(text.find("<Data type=\"ViewRotRight15\" vkey=\"39\" shift=\"true\" />"), std::string::npos);
    EXPECT_TRUE(text.ends_with("\n</Shortcuts>\n")) << text;
}

TEST_F(ShortcutFileTest, WrittenFilesPassXmllint) {
    if (!testtools::CommandWorks("command -v xmllint")) GTEST_SKIP() << "xmllint is not installed";
    // The empty table goes last on purpose: the check after the loop reads the file that this
    // second round left behind.
    for (bool empty : {false, true}) {
        if (empty) ClearShortcuts();
        ASSERT_TRUE(WriteShortcutsXml(Path()));
        EXPECT_TRUE(testtools::CommandWorks("xmllint --noout '" + Path() + "'")) << ReadBack();
    }
    EXPECT_NE(ReadBack().find("<Shortcuts />"), std::string::npos) << ReadBack();
}

TEST_F(ShortcutFileTest, AnyTableComesBackAsWrittenExceptFlagsOfKeylessCommands) {
    SeedRandom(11);
    for (int round = 0; round < 20; ++round) {
        ShortcutTable written;
        for (int id = 0; id < kShortcutCount; ++id) {
            const int pick = DrawRandom() % 4;
            // A quarter of the picks give no key, another quarter a negated draw, the rest a
            // product spread over the 32-bit range. The multiplication is unsigned because it may
            // wrap: a draw of 31000 would give 2170031000, stored as -2124936296.
            written.key[id] = pick == 0   ? 0
                              : pick == 1 ? -DrawRandom()
                                          : int32_t(uint32_t(DrawRandom()) * 70001u);
            written.shift[id] = uint8_t(DrawRandom() & 1);
        }
        RestoreShortcutsFrom(written);
        ASSERT_TRUE(WriteShortcutsXml(Path()));
        // Puts other keys in the table between writing and reading, so that a match can come only
        // from the file.
        ResetShortcuts();
        ReadShortcutsXml(Path());
        for (int id = 0; id < kShortcutCount; ++id) {
            EXPECT_EQ(gShortcutTable.key[id], written.key[id]) << id;
            // The writer skips a command with key 0 and the reader clears the table first, so such
            // a flag comes back as 0. The test looks at the key, not at pick, because a draw of 0
            // gives key 0 in the other branches too.
            EXPECT_EQ(gShortcutTable.shift[id], written.key[id] == 0 ? 0 : written.shift[id]) << id;
        }
    }
}

TEST_F(ShortcutFileTest, FileDecidesEveryKeyItNamesAndClearsTheRest) {
    // The vkey values "0x45", " 83" and "1.5" are not whole decimal numbers, so their elements are
    // dropped. The Data inside Group and the element named Other are passed over, because the
    // reader walks only the direct children named Data.
    ReadText(R"(<?xml version="1.0" encoding="UTF-8" ?>
<Shortcuts>
    <Data type="ToolBrush" vkey="70" shift="true" />
    <Data type="ToolText" vkey="84" shift="false" />
    <Data type="ToolErase" vkey="0x45" shift="false" />
    <Data type="ToolText" vkey="89" shift="True" />
    <Data type="ToolStamp" vkey=" 83" shift="false" />
    <Data type="ToolMove" vkey="1.5" shift="false" />
    <Data type="Undo" vkey="-5" shift="true" />
    <Data type="Redo" shift="true" />
    <Data type="NoSuchCommand" vkey="65" shift="false" />
    <Data vkey="66" />
    <Group><Data type="ToolDot" vkey="68" shift="false" /></Group>
    <Other type="ToolGrad" vkey="71" />
    <Data type="ToolBucket" vkey="2147483647" extra="x">text</Data>
</Shortcuts>)");
    // Starts from an empty table, not the defaults, because the reader clears everything once it
    // has found the root.
    ShortcutTable expected;
    expected.Clear();
    expected.key[cmdToolBrush] = 70;
    expected.shift[cmdToolBrush] = 1;
    expected.key[cmdToolText] = 89;  // the later element wins; "True" is not "true"
    expected.key[cmdUndo] = -5;      // stored as read
    expected.shift[cmdUndo] = 1;
    expected.shift[cmdRedo] = 1;  // no key, flag as read
    // The largest int32_t value still fits; the missing shift attribute reads as false, and the
    // extra attribute and the text are ignored.
    expected.key[cmdToolBucket] = 2147483647;
    EXPECT_TRUE(SameTable(gShortcutTable, expected));
}

TEST_F(ShortcutFileTest, FilesThatSayNothingAboutKeysLeaveTheTableAlone) {
    const ShortcutTable defaults;
    struct Case {
        const char* what;
        const char* text;
    };
    const Case cases[] = {
        {"empty file", ""},
        {"not XML", "ToolBrush=66"},
        {"not well-formed", "<Shortcuts><Data type=\"ToolBrush\" vkey=\"70\" shift=\"false\" >"},
        {"another root", "<?xml version=\"1.0\"?><Config><Data type=\"ToolBrush\" vkey=\"70\" /></Config>"},
        {"root only below the top",
         "<Top><Shortcuts><Data type=\"ToolBrush\" vkey=\"70\" /></Shortcuts></Top>"},
    };
    for (const Case& c : cases) {
        // Without this, a case that damaged the table would make the following ones fail as well.
        ResetShortcuts();
        ReadText(c.text);
        EXPECT_TRUE(SameTable(gShortcutTable, defaults)) << c.what;
    }
    ResetShortcuts();
    ReadShortcutsXml(dir_.Path() + "/missing.xml");
    EXPECT_TRUE(SameTable(gShortcutTable, defaults));

    // An empty root is a keyboard without keys, as the program writes it.
    ReadText("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Shortcuts />\n");
    // ReadText found the built-in keys in the table, so the zeros come from the reader's clearing;
    // its loop over Data elements had nothing to visit.
    for (int id = 0; id < kShortcutCount; ++id) EXPECT_EQ(gShortcutTable.key[id], 0) << id;
}

// A file cut off inside a character is not well-formed: it is read without a crash and changes nothing.
TEST_F(ShortcutFileTest, FileEndingInsideACharacterLeavesTheTableAlone) {
    const ShortcutTable defaults;
    // The brush element is complete and gives 70 where the built-in key is 66, so a reader that
    // applied elements before the whole text had parsed would be noticed.
    const std::string head =
        testxml::kDeclaration + "<Shortcuts>\n    <Data type=\"ToolBrush\" vkey=\"70\" shift=\"false\" />\n";
    // The cuts fall inside a type value, inside a vkey value, inside an element name and in plain
    // text between elements.
    const std::string cutPlaces[] = {head + "    <Data type=\"", head + "    <Data type=\"ToolText\" vkey='8",
                                     head + "    <D", head + "    text "};
    for (const std::string& place : cutPlaces) {
        for (const std::string& cut : testxml::CutUtf8Characters()) {
            ResetShortcuts();
            ReadText(place + cut);
            // PrintToString escapes the broken bytes, which keeps a failure message readable.
            EXPECT_TRUE(SameTable(gShortcutTable, defaults)) << ::testing::PrintToString(place + cut);
        }
    }
}

TEST_F(ShortcutFileTest, MemoryHoldsTheTextOfTheFile) {
    ASSERT_TRUE(WriteShortcutsXml(Path()));
    const std::string text = WriteShortcutsXmlToMemory();
    EXPECT_EQ(text, ReadBack());
    // Empties the table so that the built-in keys compared below must have come out of the text.
    ClearShortcuts();
    ReadShortcutsXmlFromMemory(text.data(), text.size());
    EXPECT_TRUE(SameTable(gShortcutTable, ShortcutTable()));
}

TEST_F(ShortcutFileTest, FailedWriteAnswersFalseAndKeepsTheOldFile) {
    EXPECT_FALSE(WriteShortcutsXml(dir_.Path() + "/no-such-folder/shortcut.xml"));

    // A target that cannot be replaced (a folder of that name) stays as it is.
    const std::string blocked = dir_.Path() + "/blocked.xml";
    // A folder already holding the target's name cannot be replaced by a file, which makes the
    // write fail at its target and not for want of a parent folder.
    ASSERT_TRUE(testtools::CommandWorks("mkdir '" + blocked + "'"));
    EXPECT_FALSE(WriteShortcutsXml(blocked));
    EXPECT_TRUE(testtools::CommandWorks("test -d '" + blocked + "'"));
    // The -A option lists names beginning with a dot too, so a hidden temporary file would also
    // count; the folder blocked.xml itself is filtered out.
    EXPECT_TRUE(testtools::CommandWorks("test -z \"$(ls -A '" + dir_.Path() + "' | grep -v blocked.xml)\""))
        << "a temporary file was left behind";
}

}  // namespace
}  // namespace tavu
