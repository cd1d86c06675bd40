// Runs one document script (a Lua text file) against the active document: a fresh sandboxed
// interpreter with the document functions, the io library only with the user's permission, a line
// hook that keeps the current line and honours a halt from the script, and a stop hook that the
// sandbox asks at every check of its limits, also inside long library and document functions,
// which reports progress and lets the user cancel; afterwards the layers the script touched get
// their previews and histograms rebuilt and the run's document is marked modified. Nothing of a
// run survives it.
#pragma once

#include <cstdint>
#include <string>

namespace tavu {

class CScriptHost;

struct TScriptRunOptions {
    // The Script menu's "I/O" permission: io is opened (without io.popen).
    bool allowFiles = false;
    // The progress window's busy ticks and its Cancel button, which stops the script within a
    // fraction of a second wherever it is. Without it a script that runs too long is stopped by a
    // time limit instead.
    bool showProgress = true;
};

struct TScriptRunResult {
    // The Lua status: 0 success, else LUA_ERRRUN, LUA_ERRSYNTAX, LUA_ERRMEM or LUA_ERRFILE.
    int status = 0;
    // The line the hook saw last (0 before any line ran).
    int32_t line = 0;
    // The script asked to stop ("svl_halt"): no error is reported.
    bool halted = false;
    // The user pressed Cancel.
    bool cancelled = false;
    // A document function ran out of memory: the caller takes back what the run did, as for any
    // command that ran out of memory, rather than reporting a script error.
    bool noMemory = false;
    // A function refused what it was asked to make for want of memory: the message of the refusal
    // (the last one, when the script went on after it).
    std::string memoryRefusal;
    // What Lua said (UTF-8): the file and line of a syntax or runtime error, or the broken limit.
    std::string message;
};

// A run is in progress; a second one is refused.
bool IsScriptRunning();

// path is Shift-JIS. The caller has checked that the file exists.
TScriptRunResult RunDocumentScript(const std::string& path, const TScriptRunOptions& options, CScriptHost& host);

// The text of the error report (Shift-JIS): what kind of error, the line and its text from the
// file, Lua's own message and the refusal of a call for memory; empty when the run succeeded or
// was halted.
std::string ScriptErrorReport(const TScriptRunResult& result, const std::string& path);

}  // namespace tavu
