// The names of the kinds of script error, as the error report shows them (UTF-8).
#pragma once

#include <string>

namespace tavu {

// By Lua status; "error" for any code without a name.
std::string ScriptErrorKindText(int status);
// Appended to the line number of the report.
extern const char* const kScriptLineSuffix;
// The report of a run the user cancelled.
extern const char* const kScriptCancelledText;

}  // namespace tavu
