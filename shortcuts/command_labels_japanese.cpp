// The Japanese command labels, by command id. The source holds them as UTF-8; they are converted to
// Shift-JIS once, on first use.
#include <array>

#include "shortcuts/command_labels.h"
#include "shortcuts/shortcut_commands.h"
#include "support/textcode/sjis_utf8.h"

namespace tavu {

namespace {

// clang-format off
const char8_t* const kJapaneseLabels[kShortcutCount] = {
    /*  0 */ u8"ブラシツール",
    /*  1 */ u8"消しゴムツール",
    /*  2 */ u8"ドットツール",
    /*  3 */ u8"スタンプツール",
    /*  4 */ u8"矩形描画ツール",
    /*  5 */ u8"楕円描画ツール",
    /*  6 */ u8"多角形描画ツール",
    /*  7 */ u8"ライン描画ツール",
    /*  8 */ u8"フレーム描画ツール",
    /*  9 */ u8"矩形フレーム描画ツール",
    /* 10 */ u8"テキストツール",
    /* 11 */ u8"オブジェクト操作ツール",
    /* 12 */ u8"バケツツール",
    /* 13 */ u8"グラデーションツール",
    /* 14 */ u8"移動ツール",
    /* 15 */ u8"回転ツール",
    /* 16 */ u8"矩形選択ツール",
    /* 17 */ u8"楕円選択ツール",
    /* 18 */ u8"多角形選択ツール",
    /* 19 */ u8"投げなわ選択ツール",
    /* 20 */ u8"自動選択ツール",
    /* 21 */ u8"色域選択ツール",
    /* 22 */ u8"選択ペンツール",
    /* 23 */ u8"選択消しツール",
    /* 24 */ u8"スポイトツール",
    /* 25 */ u8"定規ツール",
    /* 26 */ u8"手のひらツール",
    /* 27 */ u8"手のひら回転ツール",
    /* 28 */ u8"拡大表示ツール",
    /* 29 */ u8"縮小表示ツール",
    /* 30 */ u8"前景色・背景色を交換",
    /* 31 */ u8"前景色・背景色を初期化",
    /* 32 */ u8"スナップ設定の開始",
    /* 33 */ u8"前のブラシ",
    /* 34 */ u8"次のブラシ",
    /* 35 */ u8"右に表示回転",
    /* 36 */ u8"左に表示回転",
    /* 37 */ u8"右に表示回転 (細かく)",
    /* 38 */ u8"左に表示回転 (細かく)",
    /* 39 */ u8"回転・反転表示の解除",
    /* 40 */ u8"反転表示",
    /* 41 */ u8"拡大表示",
    /* 42 */ u8"縮小表示",
    /* 43 */ u8"手ぶれ補正切り替え",
    /* 44 */ u8"スナップ: なし",
    /* 45 */ u8"スナップ: 平行線/グリッド",
    /* 46 */ u8"スナップ: 縦横/cm",
    /* 47 */ u8"スナップ: 3Dパース/mm",
    /* 48 */ u8"スナップ: 放射状",
    /* 49 */ u8"スナップ: 同心円",
    /* 50 */ u8"スナップ: 曲線",
    /* 51 */ u8"取り消し (Undo)",
    /* 52 */ u8"やり直し (Redo)",
};
// clang-format on

const std::array<std::string, kShortcutCount>& SjisLabels() {
    // A function-local static is initialised on the first call, once even if several threads
    // arrive together, and later calls reuse the finished array. The lambda lets the array be
    // filled by a loop and still be const.
    static const std::array<std::string, kShortcutCount> labels = [] {
        std::array<std::string, kShortcutCount> out;
        // From C++20 on, u8 literals have type char8_t, which does not convert to const char*. The
        // cast only changes the pointer type; the UTF-8 bytes reach the converter as they are.
        for (int id = 0; id < kShortcutCount; ++id)
            out[id] = Utf8ToSjis(reinterpret_cast<const char*>(kJapaneseLabels[id]));
        return out;
    }();
    return labels;
}

}  // namespace

// Returns a copy, so a caller that edits its string cannot alter the shared table.
std::string CommandLabelJapanese(int8_t id) {
    // Tested before SjisLabels is called, so an id without a label neither indexes the array nor
    // sets off the conversion.
    if (id < 0 || id >= kShortcutCount) return std::string();
    return SjisLabels()[id];
}

}  // namespace tavu
