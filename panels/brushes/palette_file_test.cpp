// Palette files and the swatch grid: what is written reads back equal, damaged entries are refused,
// and the grid lays out, hit-tests and reorders as the user sees it.
#include "panels/brushes/palette_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "panels/brushes/palette_view.h"
#include "panels/brushes/panel_test_util.h"
#include "platform/test_app.h"

namespace tavu {
namespace {

std::string WriteText(const std::string& folder, const char* name, const std::string& text) {
    const std::string path = folder + "/" + name;
    // The stream is a temporary, so the file is flushed and closed before the path goes back to
    // the caller.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

TEST(PaletteFile, WrittenSetsReadBackEqual) {
    TScratchFolder folder;
    // An empty name, and one whose bytes are not valid UTF-8, must survive the round trip too.
    CPaletteSet set = {{0xFF12AB0C, "grass"}, {0xFF000000, ""}, {0xFFFFFFFF, "\x94\x92"}};  // "白"
    const std::string path = folder.Path() + "/palette.xml";
    ASSERT_TRUE(WritePaletteFile(path, set));
    // Starts with an entry of its own, so the comparison also proves that reading replaces the
    // list instead of appending to it.
    CPaletteSet back = {{0xFF010203, "old"}};
    ASSERT_TRUE(ReadPaletteFile(path, &back));
    EXPECT_EQ(back, set);
    EXPECT_FALSE(WritePaletteFile(folder.Path() + "/missing/palette.xml", set));
}

TEST(PaletteFile, ChannelsAreClampedAndBadEntriesSkipped) {
    TScratchFolder folder;
    // Two entries should come out of this. In the first, 300 clamps to 255 while -1 and the empty
    // text become 0, giving 0xFFFF0000. The text abc drops its whole entry, and the Other element
    // and the Color nested in Group are passed over.
    const std::string path = WriteText(folder.Path(), "p.xml",
                                       "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Palette>"
                                       "<Color r=\"300\" g=\"-1\" b=\"\" name=\"a\" />"
                                       "<Color r=\"abc\" g=\"1\" b=\"2\" name=\"bad\" />"
                                       "<Other r=\"1\" />"
                                       "<Color r=\"1\" g=\"2\" b=\"3\" />"
                                       "<Group><Color r=\"9\" g=\"9\" b=\"9\" /></Group></Palette>");
    CPaletteSet set;
    // Preset to true so that the reader has to clear it; a skipped entry does not count as damage.
    bool damaged = true;
    ASSERT_TRUE(ReadPaletteFile(path, &set, &damaged));
    EXPECT_FALSE(damaged);
    ASSERT_EQ(set.size(), 2u);
    EXPECT_EQ(set[0].color, 0xFFFF0000u);
    EXPECT_EQ(set[0].name, "a");
    EXPECT_EQ(set[1].color, 0xFF010203u);
    EXPECT_EQ(set[1].name, "");

    // A missing file fails without damage, a truncated one fails with it, and a well-formed file
    // with another root succeeds with the flag still true. The list keeps its one entry
    // throughout.
    CPaletteSet kept = {{0xFF0000FF, "kept"}};
    EXPECT_FALSE(ReadPaletteFile(folder.Path() + "/none.xml", &kept, &damaged));
    EXPECT_FALSE(damaged);
    EXPECT_FALSE(ReadPaletteFile(WriteText(folder.Path(), "broken.xml", "<Palette><Color"), &kept, &damaged));
    EXPECT_TRUE(damaged);
    EXPECT_TRUE(ReadPaletteFile(WriteText(folder.Path(), "other.xml", "<Colours />"), &kept, &damaged));
    EXPECT_TRUE(damaged);
    EXPECT_EQ(kept.size(), 1u);
}

TEST(PaletteView, GridLayoutHitsAndRightDrags) {
    platform::EnsureTestApp();
    CPaletteSet set;
    for (uint32_t i = 0; i < 13; ++i) set.push_back({0xFF000000u | i, std::string(1, char('A' + i))});
    CMangaPaletteView view;
    view.Bind(nullptr, 25, &set);
    // A row wraps once x + 14 reaches 188: after 12 swatches 168 + 14 = 182 still fits, after 13
    // the sum is 196.
    view.Resize(188, 60);
    view.Draw(nullptr);
    EXPECT_EQ(view.columns, 13);
    EXPECT_EQ(view.rows, 1);
    set.push_back({0xFF0000FF, "N"});
    view.Draw(nullptr);
    EXPECT_EQ(view.rows, 2);
    // 39 less the top of 25 is offset 14, which is row 1, so the index is 0 + 1 * 13.
    EXPECT_EQ(view.HitTest(1, 25 + 14), 13);
    EXPECT_EQ(view.HitTest(14 * 13 + 1, 26), -1);  // the strip right of the last column
    EXPECT_EQ(view.HitTest(14 + 1, 25 + 14), -1);  // past the last entry

    CPaletteSet five = {{0xFF0000AA, "A"}, {0xFF0000BB, "B"}, {0xFF0000CC, "C"}, {0xFF0000DD, "D"},
                        {0xFF0000EE, "E"}};
    view.Bind(nullptr, 0, &five);
    view.Draw(nullptr);
    EXPECT_EQ(view.columns, 5);
    EXPECT_EQ(view.HitTest(5 * 14 + 3, 3), -1);
    // Right press on A, release over D: A moves there and becomes the foreground.
    EXPECT_EQ(view.MouseDown(3, 3, true).kind, 0);
    view.MouseMove(3 * 14 + 3, 3);
    // The release point is ignored; the target is the swatch under the last MouseMove, index 3.
    TPaletteAction action = view.MouseUp(0, 0);
    EXPECT_EQ(action.kind, 1);
    EXPECT_EQ(action.foreIndex, 3);
    std::string order;
    for (const auto& e : five) order += e.name;
    EXPECT_EQ(order, "BCDAE");
    // Released on the same swatch: the background colour.
    view.MouseDown(3, 3, true);
    view.MouseMove(3, 3);
    action = view.MouseUp(0, 0);
    EXPECT_EQ(action.kind, 2);
    EXPECT_EQ(action.backIndex, 0);
    // A left press picks at once.
    action = view.MouseDown(14 + 3, 3, false);
    EXPECT_EQ(action.kind, 1);
    EXPECT_EQ(action.foreIndex, 1);

    // The drag left the order B C D A E, so this colour now sits at index 2.
    view.SelectColor(0xFF0000DD);
    EXPECT_EQ(view.selectedIndex, 2);
    view.DeleteSelected();
    EXPECT_EQ(five.size(), 4u);
    EXPECT_FALSE(view.HasSelection());
    // Nothing is selected any more, so a second delete must leave the set alone.
    view.DeleteSelected();
    EXPECT_EQ(five.size(), 4u);
}

}  // namespace
}  // namespace tavu
