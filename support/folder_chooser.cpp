/*
 * Asks the user for a folder and hands it back with a closing separator. The state keeps the path
 * as chosen; the result is empty when no folder was chosen.
 */
#include "support/folder_chooser.h"

#include "platform/services_folder_dialog.h"
#include "support/path_text.h"
#include "support/textcode/sjis.h"
#include "support/textcode/sjis_utf8.h"

namespace tavu {

void BrowseForFolder(std::string& result, TBrowseState& state, platform::TForm* owner) {
    state.path = platform::ChooseFolder(owner, Utf8ToSjis("フォルダを選択してください"));
    result.clear();
    if (!state.path.empty()) AddTrailingBackslash(result, state.path);
}

void AddTrailingBackslash(std::string& result, std::string path) {
    // Walking from the start tells whether the last byte is a whole character. If it is the second
    // half of a double-byte one, it is no separator, whatever its value, and one is added.
    bool lastSingle = false;
    size_t i = 0;
    while (i < path.size()) {
        const bool lead = IsSjisLeadByte(static_cast<unsigned char>(path[i])) && i + 1 < path.size();
        lastSingle = !lead;
        i += lead ? 2 : 1;
    }
    if (lastSingle && path.back() == kPathSeparator) result = std::move(path);
    else result = std::move(path) + kPathSeparator;
}

}  // namespace tavu
