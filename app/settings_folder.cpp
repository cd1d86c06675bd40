/*
 * Chooses the settings folder and reads and writes the files in it. FindSettingsFolder answers
 * with a trailing separator, and the shortcut functions rely on it because they append the file
 * name directly. A file refused while loading is set aside without a message at that moment;
 * ShowRefusedSettingsFiles later reports such files together, so it has to run after the loads.
 */
#include "app/settings_folder.h"

#include "support/config_file.h"

#include <cstdlib>

#include "platform/fs_file.h"
#include "platform/fs_path.h"
#include "shortcuts/shortcut_file.h"
#include "support/file_services.h"
#include "support/language_text.h"
#include "support/message_catalogue.h"
#include "support/refused_settings.h"
#include "widgets/message_box.h"

namespace tavu {

namespace {

constexpr uint8_t kSaveFailedMessage = 12;

const TLanguageText kSettingsFilesRefused = {
    u8"次の設定ファイルは読み込めないため別の名前で残し、既定の設定で起動しました。",
    u8"These settings files could not be read. They were kept under another name, and the program "
    u8"started with the default settings."};

std::string WithSeparator(std::string folder) {
    if (folder.empty() || folder.back() != platform::kPathSeparator) folder += platform::kPathSeparator;
    return folder;
}

// The user's configuration folder in Shift-JIS; empty when it cannot be told.
std::string UserConfigFolder() {
    std::string utf8;
    // Only an absolute path counts: an unset, empty or relative XDG_CONFIG_HOME falls through to
    // HOME, which has to be absolute too.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') {
        utf8 = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home == '/') {
        utf8 = std::string(home) + "/.config";
    } else {
        return std::string();
    }
    std::string sjis;
    // A path that cannot be expressed in Shift-JIS counts as no folder at all, and
    // FindSettingsFolder then falls back to the program's own.
    return platform::SystemNameToSjis(utf8, &sjis) ? sjis : std::string();
}

}  // namespace

std::string FindSettingsFolder(const std::string& programFolder) {
    const std::string own = WithSeparator(programFolder);
    // Checked before the environment is consulted, so a "config.xml" beside the program wins even
    // when the user's folder already exists.
    if (PathExists(own + "config.xml")) return own;
    const std::string base = UserConfigFolder();
    if (base.empty()) return own;
    const std::string folder = WithSeparator(base) + "Sorvel";
    if (!IsExistingFolder(folder)) {
        // The result is not checked here, because a base that could not be made shows up as a
        // failure to make the folder inside it.
        platform::MakeFolder(base);  // ~/.config itself may be missing on a new account
        // A failed attempt is accepted if the folder is there afterwards, for instance when
        // another process made it after the check above.
        if (!platform::MakeFolder(folder) && !IsExistingFolder(folder)) return own;
    }
    return WithSeparator(folder);
}

bool ReadSettingsFileIsFirstStart(CConfigFile* config, const std::string& path) {
    const bool existed = PathExists(path);
    TXmlRefusal refusal;
    const bool whole = config->Load(path, &refusal);
    if (refusal.kind != EXmlRefusal::kNone) {
        // Nothing of it was read: the program starts as without the file.
        SetRefusedSettingsFileAside(path, refusal);
        return true;
    }
    return !existed || !whole;
}

void LoadShortcutSettings(const std::string& settingsFolder) {
    const std::string path = settingsFolder + "shortcut.xml";
    TXmlRefusal refusal;
    // The return value is dropped and only a refusal is acted on; the start goes on either way.
    ReadShortcutsXml(path, &refusal);
    if (refusal.kind != EXmlRefusal::kNone) SetRefusedSettingsFileAside(path, refusal);
}

void ShowRefusedSettingsFiles(platform::TForm* owner) {
    const std::vector<TRefusedSettingsFile> files = TakeRefusedSettingsFiles();
    if (files.empty()) return;
    std::string text = InLanguage(kSettingsFilesRefused);
    for (const TRefusedSettingsFile& file : files) {
        text += "\n\n" + file.path + "\n" + file.refusal.text;
        // An empty keptAs means there is no new name to show, so the entry ends after the path and
        // the reason.
        if (!file.keptAs.empty()) text += "\n-> " + file.keptAs;
    }
    ShowMessageBox(owner, text, kMessageIconWarning, kMessageButtonsOk);
}

bool SaveShortcutSettings(const std::string& settingsFolder, platform::TForm* owner) {
    const std::string path = settingsFolder + "shortcut.xml";
    if (WriteShortcutsXml(path)) return true;
    // The full path is part of the message, so the user can see which folder could not be written.
    ShowMessageBox(owner, GetMessageText(kSaveFailedMessage) + "\n\n" + path, kMessageIconWarning,
                   kMessageButtonsOk);
    return false;
}

}  // namespace tavu
