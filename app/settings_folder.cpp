#include "app/settings_folder.h"

#include "support/config_file.h"

#include <cstdlib>

#include "platform/fs_file.h"
#include "platform/fs_path.h"
#include "shortcuts/shortcut_file.h"
#include "support/file_services.h"
#include "support/message_catalogue.h"
#include "widgets/message_box.h"

namespace tavu {

namespace {

constexpr uint8_t kSaveFailedMessage = 12;

std::string WithSeparator(std::string folder) {
    if (folder.empty() || folder.back() != platform::kPathSeparator) folder += platform::kPathSeparator;
    return folder;
}

// The user's configuration folder in Shift-JIS; empty when it cannot be told.
std::string UserConfigFolder() {
    std::string utf8;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') {
        utf8 = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home == '/') {
        utf8 = std::string(home) + "/.config";
    } else {
        return std::string();
    }
    std::string sjis;
    return platform::SystemNameToSjis(utf8, &sjis) ? sjis : std::string();
}

}  // namespace

std::string FindSettingsFolder(const std::string& programFolder) {
    const std::string own = WithSeparator(programFolder);
    if (PathExists(own + "config.xml")) return own;
    const std::string base = UserConfigFolder();
    if (base.empty()) return own;
    const std::string folder = WithSeparator(base) + "Sorvel";
    if (!IsExistingFolder(folder)) {
        platform::MakeFolder(base);  // ~/.config itself may be missing on a new account
        if (!platform::MakeFolder(folder) && !IsExistingFolder(folder)) return own;
    }
    return WithSeparator(folder);
}

bool ReadSettingsFileIsFirstStart(CConfigFile* config, const std::string& path) {
    const bool existed = PathExists(path);
    const bool whole = config->Load(path);
    return !existed || !whole;
}

void LoadShortcutSettings(const std::string& settingsFolder) {
    ReadShortcutsXml(settingsFolder + "shortcut.xml");
}

bool SaveShortcutSettings(const std::string& settingsFolder, platform::TForm* owner) {
    const std::string path = settingsFolder + "shortcut.xml";
    if (WriteShortcutsXml(path)) return true;
    ShowMessageBox(owner, GetMessageText(kSaveFailedMessage) + "\n\n" + path, kMessageIconWarning,
                   kMessageButtonsOk);
    return false;
}

}  // namespace tavu
