/*
 * Checks a recency-ordered list of canvas styles, its XML file form and the line that shows one
 * style. Index 0 is the newest entry, so what is added last is read and written first. The file
 * tests write into the private temp folder, then look at the raw text or load it into a second
 * list. Each test builds its own lists and uses file names of its own, so no test depends on
 * another having run.
 */
#include "support/manga_styles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/temp_folder.h"

namespace tavu {
namespace {

std::string TempPath(const std::string& name) { return platform::GetPrivateTempFolder() + "/" + name; }

// The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
// before the caller loads it. Binary mode keeps each "\n" a single byte.
void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A file that can't be opened gives an empty string, so the failure shows up in the caller's find
// checks.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The initialiser order is width, height, width unit, height unit, dpi; both units are 0, pixel.
TMangaStyle Px(double w, double h, int32_t dpi = 600) { return TMangaStyle{w, h, 0, 0, dpi}; }

TEST(MangaStyles, AddKeepsRecencyLimitAndMovesEqualEntriesToTheFront) {
    CMangaStyles list;
    // Widths run from 100 to 131 and each new one goes to the front, which leaves 131 at index 0
    // and 100 at index 31.
    for (int i = 0; i < 32; ++i) EXPECT_TRUE(list.AddStyle(Px(100 + i, 100)));
    EXPECT_EQ(list.Count(), 32);
    // The 33rd distinct style drops the least recent one (100 x 100).
    EXPECT_TRUE(list.AddStyle(Px(500, 500)));
    EXPECT_EQ(list.Count(), 32);
    EXPECT_EQ(list.Get(0).width, 500);
    // Width 101 stood at index 30 and was pushed down by one when 100 fell off the end.
    EXPECT_EQ(list.Get(31).width, 101);
    // Within 0.01: entry 5 moves to the front with the new values.
    const double old5 = list.Get(5).width;
    // Index 5 held 127 (500, 131, 130, 129, 128, 127), so this adds 127.005. The other widths are
    // at least 1 away and can't match. A move returns false, a new style true.
    EXPECT_FALSE(list.AddStyle(Px(old5 + 0.005, 100)));
    EXPECT_EQ(list.Count(), 32);
    EXPECT_DOUBLE_EQ(list.Get(0).width, old5 + 0.005);
    EXPECT_EQ(list.Get(1).width, 500);
    // The five entries ahead of the moved one each slid down a place, so index 5 now holds 128.
    EXPECT_NE(list.Get(5).width, old5);
    // 0.02 apart, another unit or another resolution: different styles.
    EXPECT_FALSE(CMangaStyles::IsSameStyle(Px(10, 10), Px(10.02, 10)));
    EXPECT_FALSE(CMangaStyles::IsSameStyle(Px(10, 10), Px(10, 10, 300)));
    // The numbers and the resolution are equal here; only the units differ.
    EXPECT_FALSE(CMangaStyles::IsSameStyle(TMangaStyle{21, 29.7, 1, 1, 600}, Px(21, 29.7)));
    // Removing: an index outside the list changes nothing.
    list.RemoveStyle(-1);
    // With 32 entries, 32 is the first index past the end.
    list.RemoveStyle(32);
    EXPECT_EQ(list.Count(), 32);
    list.RemoveStyle(0);
    // The moved entry is gone and 500, which was second, leads again.
    EXPECT_EQ(list.Get(0).width, 500);
}

TEST(MangaStyles, FileRoundTripKeepsValuesAsTyped) {
    CMangaStyles list;
    list.AddStyle(TMangaStyle{25.8, 36.4, 1, 1, 600});
    list.AddStyle(TMangaStyle{12.3456789, 0.5, 2, 0, 350});
    list.AddStyle(TMangaStyle{2000, 2000, 7, 0, 600});  // an unknown unit is written as pixel
    const std::string path = TempPath("styles_roundtrip.xml");
    ASSERT_EQ(SaveCanvasPresets(list, path), 0);
    const std::string text = ReadText(path);
    // The last style added comes first in the file, so the entries are written as 2000, 12.3457,
    // 25.8.
    EXPECT_NE(text.find("<Style width=\"2000\" height=\"2000\" widthUnit=\"pixel\" heightUnit=\"pixel\" dpi=\"600\""),
              std::string::npos);
    // Numbers are written with six significant digits and no padding: 12.3456789 becomes 12.3457,
    // while 0.5 stays 0.5.
    EXPECT_NE(text.find("width=\"12.3457\" height=\"0.5\" widthUnit=\"inch\""), std::string::npos);
    EXPECT_NE(text.find("width=\"25.8\" height=\"36.4\" widthUnit=\"cm\" heightUnit=\"cm\""), std::string::npos);
    CMangaStyles back;
    back.AddStyle(Px(1, 1));  // read entries go after what the list holds
    ASSERT_EQ(LoadCanvasPresets(&back, path), 0);
    ASSERT_EQ(back.Count(), 4);
    // Index 0 is the 1 x 1 entry added beforehand, and the file's entries follow in file order.
    // Unit 7 was written as "pixel", so it comes back as 0.
    EXPECT_EQ(back.Get(1).widthUnit, 0);
    EXPECT_DOUBLE_EQ(back.Get(2).width, 12.3457);
    EXPECT_EQ(back.Get(2).widthUnit, 2);
    EXPECT_EQ(back.Get(2).dpi, 350);
    EXPECT_DOUBLE_EQ(back.Get(3).width, 25.8);
    EXPECT_EQ(back.Get(3).heightUnit, 1);
    // An empty list writes an empty "Styles" and reads back empty.
    ASSERT_EQ(SaveCanvasPresets(CMangaStyles(), path), 0);
    CMangaStyles empty;
    EXPECT_EQ(LoadCanvasPresets(&empty, path), 0);
    // The path still held three entries from the first save, so a count of 0 also shows that
    // saving replaces the old content.
    EXPECT_EQ(empty.Count(), 0);
}

TEST(MangaStyles, ReaderSkipsBadEntriesAndReportsUnreadableFiles) {
    const std::string path = TempPath("styles_bad.xml");
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Styles>\n";
    // Forty entries exceed the 32 that AddStyle keeps, which shows that loading doesn't apply that
    // limit.
    for (int i = 0; i < 40; ++i)
        xml += "<Style width=\"" + std::to_string(100 + i) + "\" height=\"5\" widthUnit=\"pixel\" heightUnit=\"pixel\" dpi=\"600\" />\n";
    xml += "<Style width=\"1\" height=\"2\" widthUnit=\"Cm\" heightUnit=\"mm\" dpi=\"72\" />\n"  // units as pixel
           "<Style width=\"\" height=\"\" widthUnit=\"cm\" heightUnit=\"inch\" dpi=\"\" />\n"    // defaults
           "<Other width=\"1\" />\n"
           "<Style height=\"2\" widthUnit=\"cm\" heightUnit=\"cm\" dpi=\"72\" />\n"              // no width
           "<Style width=\"1x\" height=\"2\" widthUnit=\"cm\" heightUnit=\"cm\" dpi=\"72\" />\n"
           "<Style width=\" 1\" height=\"2\" widthUnit=\"cm\" heightUnit=\"cm\" dpi=\"72\" />\n"
           "<Style width=\"1\" height=\"2\" widthUnit=\"cm\" heightUnit=\"cm\" dpi=\"7.5\" />\n"
           "<Style width=\"1\" height=\"2\" widthUnit=\"cm\" heightUnit=\"cm\" dpi=\"0\" />\n"
           "<Style width=\"inf\" height=\"2\" widthUnit=\"cm\" heightUnit=\"cm\" dpi=\"72\" />\n"
           "</Styles>\n";
    WriteText(path, xml);
    CMangaStyles list;
    ASSERT_EQ(LoadCanvasPresets(&list, path), 0);
    // The 40 generated entries, the one with unknown units and the one with empty values. An
    // element of another name, a missing width, or a number that is malformed, zero or infinite
    // drops just its own entry.
    ASSERT_EQ(list.Count(), 42);
    // Unit names are matched with their case, so "Cm" is as unknown as "mm".
    EXPECT_EQ(list.Get(40).widthUnit, 0);
    EXPECT_EQ(list.Get(40).heightUnit, 0);
    // An empty width falls back to 512 and an empty dpi to 600, whereas a missing width rejects
    // the entry.
    EXPECT_EQ(list.Get(41).width, 512.0);
    EXPECT_EQ(list.Get(41).heightUnit, 2);
    EXPECT_EQ(list.Get(41).dpi, 600);
    // A list read longer than 32 keeps its length when a new style comes.
    list.AddStyle(Px(9, 9));
    EXPECT_EQ(list.Count(), 42);
    EXPECT_EQ(list.Get(0).width, 9);

    // No content, XML cut off inside a tag, and well-formed XML with another root element all fail
    // alike and leave the list empty.
    for (const char* text : {"", "<Styles><Style width=", "<Other/>"}) {
        WriteText(path, text);
        CMangaStyles none;
        EXPECT_EQ(LoadCanvasPresets(&none, path), -1) << text;
        EXPECT_EQ(none.Count(), 0);
    }
    CMangaStyles none;
    EXPECT_EQ(LoadCanvasPresets(&none, TempPath("no_such_styles.xml")), -1);
}

TEST(MangaStyles, FailedWriteIsReported) {
    CMangaStyles list;
    list.AddStyle(Px(1, 1));
    // Saving doesn't create the missing folder.
    EXPECT_EQ(SaveCanvasPresets(list, TempPath("no_such_folder/style.xml")), -1);
}

TEST(MangaStyles, ListLines) {
    EXPECT_EQ(FormatStyleLine(Px(2000, 2000)), "2000 pixel * 2000 pixel / 600 dpi");
    EXPECT_EQ(FormatStyleLine(TMangaStyle{25.8, 36.4, 1, 1, 600}), "25.80 cm * 36.40 cm / 600 dpi");
    // Pixel values are truncated, not rounded (4960.9 gives 4960); the other units get two
    // decimals.
    EXPECT_EQ(FormatStyleLine(TMangaStyle{4960.9, 8.5, 0, 2, 300}), "4960 pixel * 8.50 inch / 300 dpi");
    // An unknown unit leaves out both the number and the unit name, so the line starts at the
    // separator.
    EXPECT_EQ(FormatStyleLine(TMangaStyle{1, 1, 5, 0, 72}), " * 1 pixel / 72 dpi");
}

}  // namespace
}  // namespace tavu
