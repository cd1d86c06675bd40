// The registry of English tables: every form class of the program, and every name of the start-up
// list, has one line in app/english_windows.cpp saying where its English texts are.
//
// Adding a form is one step in one place: write its English table (TEnglishText rows by component
// name, TEnglishList rows for its drop-down lists) in the form's own *_texts.cpp, then add a Table
// line naming it in app/english_windows.cpp (with the refresh routines the form runs around it, and a
// maker when the form is not made at start). The caption test finds every form class in the source:
// a form without its line and table fails it.
#pragma once

#include <vector>

namespace platform {
class TForm;
}

namespace tavu {

class TMainForm;

enum class TEnglishCoverage {
    kTable,  // the switch sets the texts of the form's table
    kBase,   // a base of other forms, never made itself
    kEmpty,  // a name of the start-up list with no window of the program behind it: nothing to show
};

struct TEnglishWindowLine {
    const char* windowClass;
    TEnglishCoverage coverage;
    // For a form made only when it is needed (a document window): makes one, hidden.
    platform::TForm* (*make)() = nullptr;
};

// The line of every form class and every name of the start-up list.
const std::vector<TEnglishWindowLine>& EnglishWindowLines();

// Gives every table of the registry to the switch; run once every form exists.
void RegisterEnglishWindows(TMainForm* main);

}  // namespace tavu
