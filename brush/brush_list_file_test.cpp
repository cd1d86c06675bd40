/*
 * Tests the brush set reader and writer against real files in a temporary folder that is made
 * fresh for each test. Round trips go through WriteBrushListXml and then ReadBrushListXml, while
 * damaged or out-of-range input is written as raw XML, so the reader is also tested apart from the
 * writer. The result flag and the list are checked separately, because a false result can still
 * come with brushes that were read.
 */
#include "brush/brush_list_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/textcode/sjis_utf8.h"

namespace tavu {
namespace {

class BrushListFile : public ::testing::Test {
protected:
    // mkdtemp replaces the X characters in the buffer itself, so the pattern has to be a writable
    // string, and dir_ takes it only after the call has succeeded.
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "brush_list_XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        path_ = dir_ + "/brush.xml";
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // reader opens the file. Binary mode keeps the bytes as given.
    void WriteText(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }
    std::string ReadText() {
        std::ifstream in(path_, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Starts from an empty list, so whatever comes back was put there by the reader. Tests that
    // care about the result pass ok.
    std::vector<CBrushInfo> ReadBack(bool* ok = nullptr) {
        std::vector<CBrushInfo> out;
        const bool r = ReadBrushListXml(path_, out);
        if (ok) *ok = r;
        return out;
    }

    // path_ names a file that does not exist until a test writes it;
    // UnreadableFilesLeaveTheListAlone relies on that for its first read.
    std::string dir_, path_;
};

TEST_F(BrushListFile, TypesRoundTripAsTheirNames) {
    const struct {
        int8_t type;
        const char* name;
        // The type expected after reading. It differs from the written one where types share a
        // name: 2 is written as "wc" and returns as 8, 3 returns as 9, and 7 is written as "pen"
        // and returns as 0.
        int8_t back;
    } cases[] = {{0, "pen", 0},      {1, "erase", 1},  {2, "wc", 8},     {3, "air", 9},
                 {4, "edge", 4},     {5, "blur", 5},   {7, "pen", 0},    {8, "wc", 8},
                 {9, "air", 9},      {13, "round", 13}, {14, "program", 14}, {15, "bitmap", 15}};
    std::vector<CBrushInfo> set;
    for (const auto& c : cases) {
        CBrushInfo b;
        b.type = c.type;
        set.push_back(b);
        EXPECT_STREQ(BrushTypeName(c.type), c.name);
    }
    ASSERT_TRUE(WriteBrushListXml(path_, set));
    bool ok = false;
    const auto back = ReadBack(&ok);
    EXPECT_TRUE(ok);
    ASSERT_EQ(back.size(), std::size(cases));
    for (size_t i = 0; i < back.size(); ++i) EXPECT_EQ(back[i].type, cases[i].back) << i;
}

TEST_F(BrushListFile, WriteThenReadGivesTheSameBrushes) {
    std::vector<CBrushInfo> set(4);
    // Names are Shift-JIS in memory and UTF-8 in the file, which is why the search in the file's
    // text below uses the plain literal.
    set[0].name = Utf8ToSjis("丸ペン");
    set[0].R = 12.5;
    // Set apart from R on purpose: the expected line below has no size attribute, so 30 must not
    // survive the round trip.
    set[0].size = 30;
    set[0].minR = 0.25;
    set[0].control = 2;
    set[0].alpha = 0.5;
    set[0].pressTrans = true;
    set[1].SetTypeWatercolor();
    set[1].softEdge = false;
    set[1].options.values[1] = 70;
    set[2].SetTypeRound();
    set[2].R = 40;
    set[2].minR = 0.7;
    set[3].SetTypeBitmap();
    set[3].bitmapFile = Utf8ToSjis("筆.png");
    ASSERT_TRUE(WriteBrushListXml(path_, set));
    const std::string text = ReadText();
    EXPECT_NE(text.find("R=\"12.5\""), std::string::npos);
    EXPECT_NE(text.find("<Brush type=\"pen\" name=\"丸ペン\" R=\"12.5\" minR=\"0.25\" control=\"2\" alpha=\"0.5\" "
                        "pressWidth=\"true\" pressTrans=\"true\" />"),
              std::string::npos)
        << text;
    // Changing option1 to 70 must leave option0 at the 55 it had, and both are written.
    EXPECT_NE(text.find("softEdge=\"false\" option0=\"55\" option1=\"70\" />"), std::string::npos) << text;

    const auto back = ReadBack();
    ASSERT_EQ(back.size(), set.size());
    for (size_t i = 0; i < set.size(); ++i) {
        EXPECT_EQ(back[i].type, set[i].type);
        EXPECT_EQ(back[i].name, set[i].name);
        EXPECT_EQ(back[i].R, set[i].R);
        // The size read back comes from R: the first brush went in with size 30 and R 12.5 and
        // returns with 12.5 in both.
        EXPECT_EQ(back[i].size, set[i].R);
        EXPECT_EQ(back[i].minR, set[i].minR);
        EXPECT_EQ(back[i].control, set[i].control);
        EXPECT_EQ(back[i].alpha, set[i].alpha);
        EXPECT_EQ(back[i].pressWidth, set[i].pressWidth);
        EXPECT_EQ(back[i].pressTrans, set[i].pressTrans);
        EXPECT_EQ(back[i].softEdge, set[i].softEdge);
        EXPECT_EQ(back[i].bitmapFile, set[i].bitmapFile);
        EXPECT_EQ(back[i].options.count, set[i].options.count);
        // Just the options that the type counts are compared; values past count are no part of the
        // round trip.
        for (int j = 0; j < set[i].options.count; ++j) EXPECT_EQ(back[i].options.values[j], set[i].options.values[j]);
    }
}

// Six significant digits are kept, so 0.123456789 becomes 0.123457, and a whole number loses its
// decimal point.
TEST_F(BrushListFile, NumbersAreWrittenShort) {
    std::vector<CBrushInfo> set(2);
    set[0].R = 10.0;
    set[1].R = 0.123456789;
    ASSERT_TRUE(WriteBrushListXml(path_, set));
    const std::string text = ReadText();
    EXPECT_NE(text.find("R=\"10\""), std::string::npos);
    EXPECT_NE(text.find("R=\"0.123457\""), std::string::npos);
}

TEST_F(BrushListFile, DamagedBrushesKeepDefaults) {
    WriteText(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Brushes>\n"
        "<Brush type=\"pen\" name=\"a\" R=\"12 \" minR=\"0.5\" control=\"2\" alpha=\"0.5\" />\n"
        "</Brushes>\n");
    // Starts as the opposite of the expected result, so a flag that was left unset would show.
    bool ok = true;
    auto back = ReadBack(&ok);
    EXPECT_FALSE(ok);
    ASSERT_EQ(back.size(), 1u);
    // The trailing space in "12 " makes R unreadable, which ends the reading of this brush: minR,
    // control and alpha keep their defaults although their own text is good.
    EXPECT_EQ(back[0].size, 10.0);
    EXPECT_EQ(back[0].minR, 0.0);
    EXPECT_EQ(back[0].alpha, 1.0);

    WriteText(
        "<Brushes><Brush type=\"wc\" R=\"5\" pressWidth=\"True\" option0=\"300\" />"
        "<Brush type=\"erase\" R=\"5\" />"
        "<Brush type=\"pen\" R=\"5\" option3=\"120\" /><Brush type=\"Pen\" R=\"5\" /></Brushes>");
    back = ReadBack(&ok);
    EXPECT_TRUE(ok);
    ASSERT_EQ(back.size(), 4u);
    // "True" with a capital does not count as true, yet it is no error either: the result above is
    // still true.
    EXPECT_FALSE(back[0].pressWidth);
    EXPECT_EQ(back[0].options.values[0], 100);
    // With no softEdge attribute the value depends on the type: true for "wc", false for "erase".
    EXPECT_TRUE(back[0].softEdge);
    EXPECT_FALSE(back[1].softEdge);
    // The pen counts no options, but option3 is still read and brought from 120 down to 100.
    EXPECT_EQ(back[2].options.values[3], 100);
    EXPECT_EQ(back[2].options.count, 0);
    EXPECT_EQ(back[3].type, 0);
    EXPECT_EQ(back[0].control, 0.0);
}

TEST_F(BrushListFile, HostileNumbersStayInTheirRanges) {
    WriteText(
        "<Brushes><Brush type=\"round\" R=\"1e9\" minR=\"-3\" control=\"1e300\" alpha=\"7\" />"
        "<Brush type=\"pen\" R=\"-4\" minR=\"9\" control=\"-2\" alpha=\"-1\" /></Brushes>");
    const auto back = ReadBack();
    ASSERT_EQ(back.size(), 2u);
    // The ends of the ranges depend on the type: minR of the round brush stops at 0.6, while the
    // pen below goes up to 1.0 and has 0.0 as its default.
    EXPECT_EQ(back[0].size, 500.0);
    EXPECT_EQ(back[0].R, 500.0);
    EXPECT_EQ(back[0].minR, 0.6);
    EXPECT_EQ(back[0].control, 100.0);
    EXPECT_EQ(back[0].alpha, 1.0);
    EXPECT_EQ(back[1].size, 1.0);
    EXPECT_EQ(back[1].minR, 1.0);
    EXPECT_EQ(back[1].control, 0.0);
    EXPECT_EQ(back[1].alpha, 0.0);

    // A value that does not convert ends the reading of its brush; what was read before it, and
    // the defaults after it, are still brought into the ranges of the brush's type.
    WriteText(
        "<Brushes><Brush type=\"round\" R=\"4x\" />"
        "<Brush type=\"round\" R=\"30\" minR=\"0.7\" control=\"1\" alpha=\"1\" option0=\"2147483647\" "
        "option1=\"-2147483648\" option2=\"5x\" /></Brushes>");
    bool ok = true;
    const auto damaged = ReadBack(&ok);
    EXPECT_FALSE(ok);
    ASSERT_EQ(damaged.size(), 2u);
    // "4x" is unreadable, and the brush ends with size 20 and minR 0.6, not the 10 and 0.0 that a
    // damaged pen keeps.
    EXPECT_EQ(damaged[0].size, 20.0);
    EXPECT_EQ(damaged[0].R, 20.0);
    EXPECT_EQ(damaged[0].minR, 0.6);
    EXPECT_EQ(damaged[1].R, 30.0);
    // The largest and smallest 32-bit integers land on the ends of the option ranges, 100 and 20;
    // the unreadable option2 also ends at 20.
    EXPECT_EQ(damaged[1].options.values[0], 100);
    EXPECT_EQ(damaged[1].options.values[1], 20);
    EXPECT_EQ(damaged[1].options.values[2], 20);
}

TEST_F(BrushListFile, UnreadableFilesLeaveTheListAlone) {
    std::vector<CBrushInfo> list(3);
    EXPECT_FALSE(ReadBrushListXml(path_, list));
    WriteText("<Other><Brush /></Other>");
    EXPECT_FALSE(ReadBrushListXml(path_, list));
    WriteText("<Brushes><Brush");
    EXPECT_FALSE(ReadBrushListXml(path_, list));
    EXPECT_EQ(list.size(), 3u);
    // An empty set also gives false, but this time the list is cleared, so false alone does not
    // tell a caller that the old list was kept.
    WriteText("<Brushes></Brushes>");
    EXPECT_FALSE(ReadBrushListXml(path_, list));
    EXPECT_TRUE(list.empty());
}

TEST_F(BrushListFile, AFailedWriteIsReportedAndKeepsTheOldFile) {
    std::vector<CBrushInfo> set(1);
    ASSERT_TRUE(WriteBrushListXml(path_, set));
    const std::string before = ReadText();
    EXPECT_FALSE(WriteBrushListXml(dir_ + "/missing/brush.xml", set));
    // Without write permission on the folder no file can be created or renamed in it, while the
    // existing one can still be read.
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    set[0].name = "changed";
    const bool wrote = WriteBrushListXml(path_, set);
    // Restored before anything is checked, since TearDown must be able to delete the folder's
    // contents.
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all);
    // Root may write anyway; whenever the write is refused, the old file is still there.
    if (!wrote) {
        EXPECT_EQ(ReadText(), before);
    }
}

}  // namespace
}  // namespace tavu
