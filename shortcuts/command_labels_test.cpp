// The command labels against the published tables, their byte lengths in Shift-JIS, and ids without one.
#include "shortcuts/command_labels.h"

#include <gtest/gtest.h>

#include "shortcuts/shortcut_commands.h"
#include "support/textcode/sjis_utf8.h"

namespace tavu {
namespace {

// One command's label in both languages; the position of a row in kExpected is the command id, so
// rows must stay in id order.
struct Row {
    const char* japanese;  // UTF-8
    const char* english;
};

// clang-format off
const Row kExpected[kShortcutCount] = {
    {"ブラシツール", "Brush Tool"}, {"消しゴムツール", "Eraser Tool"}, {"ドットツール", "Dot Tool"},
    {"スタンプツール", "Stamp Tool"}, {"矩形描画ツール", "Fill Rect Tool"}, {"楕円描画ツール", "Fill Ellipse Tool"},
    {"多角形描画ツール", "Fill Polygon Tool"}, {"ライン描画ツール", "Fill Line Tool"},
    {"フレーム描画ツール", "Fill Frame Tool"}, {"矩形フレーム描画ツール", "Fill RectFrame Tool"},
    {"テキストツール", "Text Tool"}, {"オブジェクト操作ツール", "Object Manipulate Tool"},
    {"バケツツール", "Bucket Tool"}, {"グラデーションツール", "Gradient Tool"}, {"移動ツール", "Move Tool"},
    {"回転ツール", "Rotate Tool"}, {"矩形選択ツール", "Select Rect Tool"}, {"楕円選択ツール", "Select Ellipse Tool"},
    {"多角形選択ツール", "Select Polygon Tool"}, {"投げなわ選択ツール", "Select Region Tool"},
    {"自動選択ツール", "Auto Select Tool"}, {"色域選択ツール", "Color Region Select Tool"},
    {"選択ペンツール", "Select Pen Tool"}, {"選択消しツール", "Select Erase Tool"},
    {"スポイトツール", "Eyedropper Tool"}, {"定規ツール", "Ruler Tool"}, {"手のひらツール", "Hand Tool"},
    {"手のひら回転ツール", "Hand Rotate Tool"}, {"拡大表示ツール", "ZoomIn Tool"}, {"縮小表示ツール", "ZoomOut Tool"},
    {"前景色・背景色を交換", "Exchange Fore/BG Color"}, {"前景色・背景色を初期化", "Init Fore/BG Color"},
    {"スナップ設定の開始", "Begin Snap Setting"}, {"前のブラシ", "Fore Brush"}, {"次のブラシ", "Next Brush"},
    {"右に表示回転", "Rotate View (90 deg right)"}, {"左に表示回転", "Rotate View (90 deg left)"},
    {"右に表示回転 (細かく)", "Rotate View (15 deg right)"}, {"左に表示回転 (細かく)", "Rotate View (15 deg left)"},
    {"回転・反転表示の解除", "End Rotate/Mirror View"}, {"反転表示", "Mirror View"}, {"拡大表示", "Zoom In"},
    {"縮小表示", "Zoom Out"}, {"手ぶれ補正切り替え", "Change Brush Collection"}, {"スナップ: なし", "Snap: None"},
    {"スナップ: 平行線/グリッド", "Snap: Parallel/Grid"}, {"スナップ: 縦横/cm", "Snap: XY/cm"},
    {"スナップ: 3Dパース/mm", "Snap: 3D/mm"}, {"スナップ: 放射状", "Snap: Radial"}, {"スナップ: 同心円", "Snap: Circle"},
    {"スナップ: 曲線", "Snap: Curve"}, {"取り消し (Undo)", "Undo"}, {"やり直し (Redo)", "Redo"},
};
// clang-format on

TEST(CommandLabels, EveryIdHasItsLabelInBothLanguages) {
    // The minimums start at 100, above the length of every label, and the maximums at 0, so the
    // first label replaces all four.
    size_t longestJ = 0, shortestJ = 100, longestE = 0, shortestE = 100;
    for (int id = 0; id < kShortcutCount; ++id) {
        const std::string j = CommandLabelJapanese(int8_t(id));
        const std::string e = CommandLabelEnglish(int8_t(id));
        // Both sides pass through the same converter, so a character it dropped would go unnoticed
        // here; converting back on the next line exposes it.
        EXPECT_EQ(j, Utf8ToSjis(kExpected[id].japanese)) << id;
        EXPECT_EQ(SjisToUtf8(j), kExpected[id].japanese) << id;  // nothing was lost on the way
        EXPECT_EQ(e, kExpected[id].english) << id;
        longestJ = std::max(longestJ, j.size());
        shortestJ = std::min(shortestJ, j.size());
        longestE = std::max(longestE, e.size());
        shortestE = std::min(shortestE, e.size());
    }
    // Byte lengths in Shift-JIS: the double-byte characters take two bytes, the ASCII ones one.
    EXPECT_EQ(longestJ, 25u);
    // Eight bytes for the four kana, two for the colon and space, six for three kanji, one for the
    // slash and eight for four kana make 25.
    EXPECT_EQ(CommandLabelJapanese(cmdSnap1).size(), 25u);
    // Four double-byte characters; the loop below names the three labels of that length.
    EXPECT_EQ(shortestJ, 8u);
    for (int id : {cmdViewRotMirror, cmdViewZoomIn, cmdViewZoomOut})
        EXPECT_EQ(CommandLabelJapanese(int8_t(id)).size(), 8u);
    // Six double-byte characters, a space and a bracket, three more double-byte characters and the
    // closing bracket: 12 + 2 + 6 + 1 = 21.
    EXPECT_EQ(CommandLabelJapanese(cmdViewRotRight15).size(), 21u);
    EXPECT_EQ(CommandLabelJapanese(cmdViewRotRight15),
              CommandLabelJapanese(cmdViewRotRight90) + " (" + Utf8ToSjis("細かく") + ")");
    // Reached by the two "deg right" labels; "left" is one letter shorter, hence the 25 below. The
    // shortest are "Undo" and "Redo".
    EXPECT_EQ(longestE, 26u);
    EXPECT_EQ(shortestE, 4u);
    EXPECT_EQ(CommandLabelEnglish(cmdViewRotLeft15).size(), 25u);
}

// Covers both sides of the valid range: 53 is the first id after the last command, -1 the last one
// before the first, and 127 and -128 are the limits of int8_t, so no cast here changes a value.
TEST(CommandLabels, IdsWithoutACommandGiveTheEmptyString) {
    for (int id : {53, 54, 127, -1, -128}) {
        EXPECT_EQ(CommandLabelJapanese(int8_t(id)), "") << id;
        EXPECT_EQ(CommandLabelEnglish(int8_t(id)), "") << id;
    }
}

}  // namespace
}  // namespace tavu
