// The texts of the script error report, in both interface languages.
#pragma once

#include <cstdint>
#include <string>

namespace tavu {

// The heading of the report by Lua status, in the current language (Shift-JIS); "error" for any code
// without a name.
std::string ScriptErrorKindText(int status);
// "N 行目" in Japanese, "Line N" in English (Shift-JIS).
std::string ScriptLineText(int32_t line);
// The report of a run the user cancelled, in the current language (Shift-JIS).
std::string ScriptCancelledText();

}  // namespace tavu
