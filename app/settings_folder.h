// Where the program keeps its settings files ("config.xml", "label.xml", "shortcut.xml" ...), and the
// keyboard shortcuts read from and written to that folder.
#pragma once

#include <string>

namespace platform {
class TForm;
}

namespace tavu {

// The program's own folder when "config.xml" lies there; otherwise "Sorvel" under the user's
// configuration folder ($XDG_CONFIG_HOME, else ~/.config), created when missing. When that folder
// cannot be determined or made, the program's folder. Both ends with the separator.
std::string FindSettingsFolder(const std::string& programFolder);

// The last step of the main window's creation: the keys of "shortcut.xml" in the folder.
void LoadShortcutSettings(const std::string& settingsFolder);

// At close, after "config.xml" and "label.xml": writes "shortcut.xml". A failure is shown to the user
// over owner, and the previous file stays as it was.
bool SaveShortcutSettings(const std::string& settingsFolder, platform::TForm* owner);

}  // namespace tavu
