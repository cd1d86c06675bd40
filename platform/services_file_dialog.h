// Open and save dialogs. Filters are the program's "description|pattern;pattern|..." pairs; FilterIndex
// is 1-based. Chosen names come back as Shift-JIS; a name without a Shift-JIS form is refused with a
// message and the dialog answers false. Tests script the answers.
#pragma once

#include <string>
#include <vector>

namespace platform {

class TForm;

struct TFileDialog {
    bool save = false;
    bool multiSelect = false;
    std::string title;
    std::string filter;
    int filterIndex = 1;
    std::string defaultExt;  // without the dot
    std::string initialDir;
    std::string fileName;
    // Results.
    std::vector<std::string> files;

    // Shows the dialog; true when the user confirmed (fileName, files and filterIndex are then set).
    bool Execute(TForm* owner);
};

// The toolkit's filters for a program filter: "description (pattern pattern)" each, UTF-8.
std::vector<std::string> FileDialogNameFilters(const std::string& filterSjis);

struct TScriptedFileAnswer {
    bool ok = false;
    std::vector<std::string> files;  // Shift-JIS
    int filterIndex = 1;
};
void PushScriptedFileAnswer(const TScriptedFileAnswer& answer);

// The last dialog asked for (what the program set), for tests.
const TFileDialog& LastFileDialog();

}  // namespace platform
