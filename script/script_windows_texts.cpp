/*
 * Holds the wording of the script windows: caption tables keyed by component name, with separate
 * English tables beside them, and messages that carry both languages in one entry. The windows
 * find their rows by name, so renaming a component means renaming its row in both tables.
 */
#include "script/script_windows_texts.h"

namespace tavu {

// clang-format off
const TFormTextRow kFormScriptManageTexts[] = {
    {"", u8"スクリプトマネージャ", nullptr},
    {"ButtonSave", u8"保存", nullptr},
    {"ButtonEdit", u8"編集", nullptr},
    {"BitBtnExec", u8"実行", nullptr},
    {"BitBtnCancel", u8"閉じる", nullptr},
    {"ScriptItem", u8"スクリプト(&S)", nullptr},
    {"ScriptNewItem", u8"新規作成(&N)...", nullptr},
    {"ScriptCopyItem", u8"複製(&C)...", nullptr},
    {"ScriptRootItem", u8"ルートフォルダの指定(&R)...", nullptr},
    {"ScriptRootOpenItem", u8"ルートフォルダを開く(&O)...", nullptr},
    {"EditItem", u8"編集(&E)", nullptr},
    {"EditUndoItem", u8"アンドゥ(&Z)", nullptr},
};
// Counted here because the header declares the table without a length, so other files cannot take
// its size. A new row is counted by itself; the twelve rows above give 12.
const int kFormScriptManageTextCount = int(sizeof kFormScriptManageTexts / sizeof kFormScriptManageTexts[0]);

const TFormTextRow kFormScriptNewTexts[] = {
    {"Label1", u8"スクリプト名", nullptr},
};
const int kFormScriptNewTextCount = int(sizeof kFormScriptNewTexts / sizeof kFormScriptNewTexts[0]);

const TFormTextRow kFormScriptAboutTexts[] = {
    {"", u8"About Script", nullptr},
    {"Label1", u8"Powered by", nullptr},
    {"LabelURL", u8"https://www.lua.org/", nullptr},
};
const int kFormScriptAboutTextCount = int(sizeof kFormScriptAboutTexts / sizeof kFormScriptAboutTexts[0]);

const TLanguageText kScriptNoRootFolder = {u8"ルートフォルダが指定されていません", u8"No root folder is set"};
// Both texts end in an empty line because OpenInEditor appends the script's path directly after
// them.
const TLanguageText kScriptEditorFailed = {
    u8"編集アプリケーションのオープンに失敗しました\nファイルの関連付けを確認ください\n\n",
    u8"Could not open the editing application.\nPlease check the file association.\n\n"};
const TLanguageText kScriptNewCaption = {u8"スクリプトの新規作成", u8"New Script"};
// Ends with the dash and a space since the file name is appended, not put in through "%0".
const TLanguageText kScriptCopyCaption = {u8"スクリプトの複製 - ", u8"Copy Script - "};
// The name goes in at "%0", so each language can place it where its grammar needs it.
const TLanguageText kScriptNameExists = {u8"%0 は既に存在しています", u8"%0 already exists"};
const TLanguageText kScriptNameCreate = {u8"%0 を作成します", u8"%0 will be created"};
const TLanguageText kScriptDiscardEdits = {u8"%0 の変更を保存せずに破棄しますか？",
                                           u8"Discard the changes to %0 without saving?"};
// The page opened by a click on LabelURL. The label shows its own copy from the table above, so
// the two must be changed together.
const char* const kScriptLanguageUrl = "https://www.lua.org/";
// clang-format on

// English texts the program gives of its own, beyond the published tables.
// clang-format off
const TEnglishText kFormScriptAboutOwnEnglish[] = {
    {"", "About Script"},
    {"Label1", "Powered by"},
};
const int kFormScriptAboutOwnEnglishCount = int(sizeof kFormScriptAboutOwnEnglish / sizeof kFormScriptAboutOwnEnglish[0]);

const TEnglishText kFormScriptManageOwnEnglish[] = {
    {"", "Script Manager"},
    {"BitBtnCancel", "Close"},
    {"BitBtnExec", "Run"},
    {"ButtonEdit", "Edit"},
    {"ButtonSave", "Save"},
    {"EditItem", "&Edit"},
    {"EditUndoItem", "&Undo"},
    {"ScriptCopyItem", "&Copy..."},
    {"ScriptItem", "&Script"},
    {"ScriptNewItem", "&New..."},
    {"ScriptRootItem", "Set &Root Folder..."},
    {"ScriptRootOpenItem", "&Open Root Folder..."},
};
// The English table has the same twelve names as the first table but in alphabetical order, so
// rows correspond by name and not by position.
const int kFormScriptManageOwnEnglishCount = int(sizeof kFormScriptManageOwnEnglish / sizeof kFormScriptManageOwnEnglish[0]);

const TEnglishText kFormScriptNewOwnEnglish[] = {
    {"Label1", "Script Name"},
};
const int kFormScriptNewOwnEnglishCount = int(sizeof kFormScriptNewOwnEnglish / sizeof kFormScriptNewOwnEnglish[0]);
// clang-format on

}  // namespace tavu
