// The registry of English tables: every form the program creates at start has one line in
// app/english_windows.cpp, saying where its English texts are, or why the switch leaves it alone.
//
// Adding a form's English table is one step in one place: write the table (TEnglishText rows by
// component name, TEnglishList rows for its drop-down lists) in the form's own *_texts.cpp, then
// in app/english_windows.cpp replace the form's kPending line by a kTable line naming that table
// (and the refresh routines the form runs around it, if any). The caption test walks every form of
// the start-up list: a form that is no longer a placeholder but still has no table fails it.
#pragma once

#include <vector>

namespace tavu {

class TMainForm;

enum class TEnglishCoverage {
    kTable,      // the switch sets the texts of the form's table
    kUntouched,  // the switch leaves the form's texts as they were made
    kPending,    // the form is a placeholder of a later part of the program; its table comes with it
};

struct TEnglishWindowLine {
    const char* windowClass;
    TEnglishCoverage coverage;
};

// The line of every form of the start-up list, in the order of creation.
const std::vector<TEnglishWindowLine>& EnglishWindowLines();

// Gives every table of the registry to the switch; run once every form exists.
void RegisterEnglishWindows(TMainForm* main);

}  // namespace tavu
