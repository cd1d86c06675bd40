#include "script/script_error_texts.h"

#include <lua.hpp>

namespace tavu {

namespace {

struct TErrorKindRow {
    int status;
    const char* text;
};

const TErrorKindRow kErrorKinds[] = {
    {LUA_ERRRUN, "実行時エラーが発生 (LUA_ERRRUN)"},
    {LUA_ERRSYNTAX, "構文エラーが発生 (LUA_ERRSYNTAX)"},
    {LUA_ERRMEM, "メモリ割付エラーが発生 (LUA_ERRMEM)"},
    {LUA_ERRFILE, "ファイル読み込みエラーが発生 (LUA_ERRFILE)"},
};

}  // namespace

std::string ScriptErrorKindText(int status) {
    for (const TErrorKindRow& row : kErrorKinds) {
        if (row.status == status) return row.text;
    }
    return "error";
}

const char* const kScriptLineSuffix = " 行目";
const char* const kScriptCancelledText = "スクリプトの実行を中止しました";

}  // namespace tavu
