/*
 * Supplies the wording of script error reports, with InLanguage choosing between the two texts of
 * each entry. A report heading comes from a table searched by Lua status, and a line number is
 * framed by a prefix and a suffix.
 */
#include "script/script_error_texts.h"

#include <lua.hpp>

#include "support/language_text.h"

namespace tavu {

namespace {

struct TErrorKindRow {
    int status;
    TLanguageText text;
};

// clang-format off
const TErrorKindRow kErrorKinds[] = {
    {LUA_ERRRUN, {u8"実行時エラーが発生 (LUA_ERRRUN)", u8"A runtime error occurred (LUA_ERRRUN)"}},
    {LUA_ERRSYNTAX, {u8"構文エラーが発生 (LUA_ERRSYNTAX)", u8"A syntax error occurred (LUA_ERRSYNTAX)"}},
    {LUA_ERRMEM, {u8"メモリ割付エラーが発生 (LUA_ERRMEM)", u8"A memory allocation error occurred (LUA_ERRMEM)"}},
    {LUA_ERRFILE, {u8"ファイル読み込みエラーが発生 (LUA_ERRFILE)", u8"A file read error occurred (LUA_ERRFILE)"}},
};
const TLanguageText kLineSuffix = {u8" 行目", u8""};
const TLanguageText kLinePrefix = {u8"", u8"Line "};
const TLanguageText kCancelled = {u8"スクリプトの実行を中止しました", u8"The script run was cancelled"};
// clang-format on

}  // namespace

std::string ScriptErrorKindText(int status) {
    for (const TErrorKindRow& row : kErrorKinds) {
        if (row.status == status) return InLanguage(row.text);
    }
    // Reached by any status without a row; this fallback is the same in both languages.
    return "error";
}

std::string ScriptLineText(int32_t line) {
    return InLanguage(kLinePrefix) + std::to_string(line) + InLanguage(kLineSuffix);
}

std::string ScriptCancelledText() {
    return InLanguage(kCancelled);
}

}  // namespace tavu
