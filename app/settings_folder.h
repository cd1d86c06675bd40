// Where the program keeps its settings files ("config.xml", "label.xml", "shortcut.xml" ...), and the
// keyboard shortcuts read from and written to that folder.
#pragma once

#include <string>

namespace platform {
class TForm;
}

namespace tavu {

class CConfigFile;

// The program's own folder when "config.xml" lies there; otherwise "Sorvel" under the user's
// configuration folder ($XDG_CONFIG_HOME, else ~/.config), created when missing. When that folder
// cannot be determined or made, the program's folder. Both ends with the separator.
std::string FindSettingsFolder(const std::string& programFolder);

// Reads "config.xml" (or any settings file) into the store. Answers whether this is a first start:
// the file is missing, or a value of it had a type the store does not know. (A missing file merges
// nothing and counts as read whole, so the store's answer alone cannot tell.) A file refused for its
// shape merges nothing, is set aside (support/refused_settings.h) and makes a first start.
bool ReadSettingsFileIsFirstStart(CConfigFile* config, const std::string& path);

// The last step of the main window's creation: the keys of "shortcut.xml" in the folder.
void LoadShortcutSettings(const std::string& settingsFolder);

// Once the start-up windows are made: the one message naming the settings files refused while they
// were made (support/refused_settings.h), each with its reason and the name it was kept under.
// Nothing when there was none.
void ShowRefusedSettingsFiles(platform::TForm* owner);

// At close, after "config.xml" and "label.xml": writes "shortcut.xml". A failure is shown to the user
// over owner, and the previous file stays as it was.
bool SaveShortcutSettings(const std::string& settingsFolder, platform::TForm* owner);

}  // namespace tavu
