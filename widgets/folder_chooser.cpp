/*
 * Turns the folder picked in the platform's dialog into a prefix for file names, keeping the
 * dialog's own answer in state.
 */
#include "widgets/folder_chooser.h"

#include "platform/services_folder_dialog.h"
#include "support/language_text.h"
#include "support/path_text.h"
#include "support/textcode/sjis.h"

namespace tavu {

namespace {

const TLanguageText kChooseFolderTitle = {u8"フォルダを選択してください", u8"Choose a folder"};

}  // namespace

void BrowseForFolder(std::string& result, TBrowseState& state, platform::TForm* owner) {
    state.path = platform::ChooseFolder(owner, InLanguage(kChooseFolderTitle));
    result.clear();
    // An empty path is kept out of AddTrailingBackslash, which would turn a cancel into a lone
    // separator.
    if (!state.path.empty()) AddTrailingBackslash(result, state.path);
}

void AddTrailingBackslash(std::string& result, std::string path) {
    bool lastSingle = false;
    size_t i = 0;
    while (i < path.size()) {
        const bool lead = IsSjisLeadByte(static_cast<unsigned char>(path[i])) && i + 1 < path.size();
        lastSingle = !lead;
        i += lead ? 2 : 1;
    }
    // lastSingle is still false for an empty path, so back() is never called on one.
    if (lastSingle && path.back() == kPathSeparator) result = std::move(path);
    else result = std::move(path) + kPathSeparator;
}

}  // namespace tavu
