// The folder chooser as the program's callers use it: the chosen folder comes back ready for a file
// name to be appended.
#pragma once

#include <string>

namespace platform {
class TForm;
}

namespace tavu {

// What a choice leaves behind: the folder as the chooser gave it (Shift-JIS), empty after a cancel.
struct TBrowseState {
    std::string path;
};

// Lets the user pick a file-system folder. result takes the folder with a trailing separator, or the
// empty text when the user cancelled (callers treat the empty text as a cancel).
void BrowseForFolder(std::string& result, TBrowseState& state, platform::TForm* owner);

// The path with the separator appended unless its last character already is one. The path is read
// as Shift-JIS: the second byte of a double-byte character never counts as a separator.
void AddTrailingBackslash(std::string& result, std::string path);

}  // namespace tavu
