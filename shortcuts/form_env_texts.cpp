// The preferences dialog's captions, initial texts and list items, by component name.
#include "shortcuts/form_env_texts.h"

namespace tavu {

// clang-format off
const TFormTextRow kFormEnvTexts[] = {
    {"", u8"環境設定", nullptr},
    {"TabSheetAuto", u8"自動保存", nullptr},
    {"GroupBoxThumb", u8"自動サムネイル生成 (svk/svl 形式保存時)", nullptr},
    {"CheckBoxThumb", u8"サムネイルを自動生成する", nullptr},
    {"CheckBoxThumbFolder", u8"フォルダを作成し保存", nullptr},
    {"LabelFolder", u8"フォルダ名", nullptr},
    {"EditFolderThumb", u8"_thumb_", nullptr},
    {"LabelLong", u8"長辺", nullptr},
    {"ComboBoxLong", u8"256", u8"1024\n512\n256\n128"},
    {"LabelPixel", u8"pixel", nullptr},
    {"GroupBoxText", u8"テキストの自動保存 (svk/svl形式保存時)", nullptr},
    {"CheckBoxText", u8"テキストオブジェクトの文字列をファイル保存", nullptr},
    {"GroupBoxBackup", u8"自動バックアップ (svk/svl 形式保存時)", nullptr},
    {"CheckBoxBackup", u8"上書き前にバックアップを作る", nullptr},
    {"LabelFolderBackup", u8"フォルダ名", nullptr},
    {"EditFolderBackup", u8"_backup_", nullptr},

    {"TabSheetShortcut", u8"ショートカット", nullptr},
    {"LabelAction", u8"動作", nullptr},
    {"LabelKey", u8"キー設定", nullptr},
    {"CheckBoxShift", u8"Shift", nullptr},
    {"LabelContend", u8"競合設定", nullptr},
    {"ButtonShortcutInit", u8"全ての設定を初期化", nullptr},

    {"TabSheetLabel", u8"ラベル", nullptr},
    {"LabelBrush", u8"ブラシ", nullptr},
    {"LabelPattern", u8"パターン", nullptr},
    {"LabelPalette", u8"パレット", nullptr},
    {"LabelBrush__", u8"--", nullptr},
    {"LabelBrushA", u8"A", nullptr},
    {"LabelBrushB", u8"B", nullptr},
    {"LabelBrushC", u8"C", nullptr},
    {"LabelBrushD", u8"D", nullptr},
    {"LabelBrushE", u8"E", nullptr},
    {"ButtonLabelInit", u8"初期化", nullptr},

    {"TabSheetLayer", u8"レイヤー", nullptr},
    {"GroupBoxLayer", u8"レイヤー名の候補", nullptr},

    {"TabSheetOther", u8"その他", nullptr},
    {"LabelFrame", u8"枠線オブジェクトのマージン (コマ間隔)", nullptr},
    {"LabelLeftRight", u8"左右", nullptr},
    {"LabelUpDown", u8"上下", nullptr},
    {"LabelUnit", u8"単位", nullptr},
    {"ComboBoxFrameMarginUnit", nullptr, u8"mm\npixel"},
    {"CheckBoxSkipGrid", u8"ブラシスナップ中はグリッドを表示しない", nullptr},
    {"CheckBoxNavi", u8"ナビゲータを常に高品質表示 (高負荷)", nullptr},
    {"CheckBoxZoomCenter", u8"常に画面の中心を基準に拡大縮小表示", nullptr},
    {"CheckBoxLock", u8"ファイルのロック機構を有効にする", nullptr},
    {"LabelLockUser", u8"ロックユーザー名", nullptr},

    {"TabSheetPen", u8"その他 2", nullptr},
    {"LabelTail", u8"テールスイッチ", nullptr},
    {"ComboBoxTail", nullptr, u8"現在のブラシ設定のまま消しゴムモード\n一時的に消しゴムツールに切り替える"},
    {"LabelRotDeg", u8"表示の回転角度", nullptr},
    {"ComboBoxRotDeg", nullptr, u8"90\n45\n30\n15"},
    {"LabelDeg", u8"度", nullptr},
};
// clang-format on

const int kFormEnvTextCount = int(sizeof kFormEnvTexts / sizeof kFormEnvTexts[0]);

// The first item of the key box, added by the form's constructor ahead of the key names, so
// position 0 stands for no key. ComboBoxKey has no row in kFormEnvTexts, because its items are put
// together in code.
const char8_t* const kFormEnvNoKeyItem = u8"未設定 (None)";

// Shown in the status line while the thumbnail folder option is ticked and its name is invalid. It
// is a single text, not a language pair, so it reads the same in either language; the form
// converts it to Shift_JIS itself.
const char8_t* const kFormEnvBadFolderName = u8"Bad Folder Name";
// The Japanese text comes first and the English second, in this and the pairs below; swapping them
// would show each user the other language. This one appears when the user ticks the thumbnail
// folder box.
const TLanguageText kFormEnvFolderHint = {u8"フォルダを作成し、そこに保存します",
                                          u8"Makes a folder and saves there"};
// Appears when the user unticks the thumbnail folder box. For a drawing named "page" it announces
// "page_t.png", so a change to how thumbnails are named needs a change to both texts here.
const TLanguageText kFormEnvFileHint = {u8"ファイル名_t.png として保存します", u8"Saves as filename_t.png"};
// Asked before all shortcuts are reset, with OK and Cancel as the answers. The reset button of the
// label page asks nothing, as it only refills edit boxes.
const TLanguageText kFormEnvResetQuestion = {u8"本当に初期化しますか？", u8"Really initialize?"};

// clang-format off
// clang-format off
const TEnglishText kFormEnvEnglish[] = {
    {"", "Environment Setting"},
    {"TabSheetAuto", "AutoSave"},
    {"TabSheetPen", "Pen"},
    {"TabSheetShortcut", "Shortcut"},
    {"TabSheetLabel", "Label"},
    {"TabSheetLayer", "Layer"},
    {"TabSheetOther", "Others"},
    {"GroupBoxThumb", "AutoSave Thumbnail (in save svk/svl)"},
    {"CheckBoxThumb", "Generate Thumbnail Auto"},
    {"CheckBoxThumbFolder", "Generate Folder"},
    {"LabelFolder", "Folder Name"},
    {"LabelLong", "Max Width"},
    {"GroupBoxText", "AutoSave Text (in save svk/svl)"},
    {"CheckBoxText", "Save TextObject's string to file"},
    {"GroupBoxBackup", "AutoBackup (in save svk/svl)"},
    {"CheckBoxBackup", "AutBackup before overwrite"},
    {"LabelFolderBackup", "Folder Name"},
    {"LabelTail", "Tail Switch"},
    {"LabelAction", "Action"},
    {"LabelKey", "Key"},
    {"LabelContend", "Contend"},
    {"ButtonShortcutInit", "Initialize"},
    {"LabelBrush", "Brush"},
    {"LabelPattern", "Pattern"},
    {"LabelPalette", "Palette"},
    {"ButtonLabelInit", "Initialize"},
    {"GroupBoxLayer", "Layer Name's candidate"},
    {"LabelFrame", "RectFrame's margin (interval)"},
    {"LabelLeftRight", "Horizontal"},
    {"LabelUpDown", "Vertical"},
    {"LabelUnit", "Unit"},
    {"CheckBoxSkipGrid", "Hide grid in BrushSnap"},
    {"CheckBoxNavi", "Show Navigator HQ (high load)"},
    {"CheckBoxLock", "Enable file lock function"},
    {"LabelLockUser", "Lock Username"},
    {"BitBtnOk", "OK"},
    {"BitBtnCancel", "Cancel"},
};
// Worked out from the array, so a new row is counted without further edits. This has to be done
// here, where the array's size is known; code that sees only an unsized declaration cannot apply
// sizeof to it.
const int kFormEnvEnglishCount = int(sizeof kFormEnvEnglish / sizeof kFormEnvEnglish[0]);
// Items are separated by line breaks and must keep the order of the Japanese list in
// kFormEnvTexts, since a choice is known by its position: 0 keeps the brush's settings and 1
// switches to the eraser. The size, unit and angle lists hold only numbers and unit names, so they
// have no row here.
const TEnglishList kFormEnvEnglishLists[] = {
    {"ComboBoxTail", "Use current brush's setting\nSwitch to Eraser"},
};
// Counts whole lists, not their items: the two choices of ComboBoxTail are one row, so the value
// is 1.
const int kFormEnvEnglishListCount = int(sizeof kFormEnvEnglishLists / sizeof kFormEnvEnglishLists[0]);

// clang-format on

// English texts the program gives of its own, beyond the published tables.
// clang-format off
const TEnglishText kFormEnvOwnEnglish[] = {
    {"CheckBoxZoomCenter", "Always zoom around the center of the view"},
    {"LabelDeg", "deg"},
    {"LabelRotDeg", "View rotation step"},
};
// The rows counted here name controls that kFormEnvEnglish does not, so the two tables do not
// compete for a caption. A control missing from both, such as LabelPixel or CheckBoxShift, has a
// text in kFormEnvTexts that already reads the same in English.
const int kFormEnvOwnEnglishCount = int(sizeof kFormEnvOwnEnglish / sizeof kFormEnvOwnEnglish[0]);
// clang-format on

const char* const kFormEnvNoKeyEnglish = "(None)";

}  // namespace tavu
