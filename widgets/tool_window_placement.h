// Placement of the tool windows in the settings store: a section named after the window ("ColorWindow")
// with "Left", "Top", optionally "Width" and "Height", and "Visible". The presence of "Left" decides:
// with it the window takes the stored values and shows itself unless "Visible" is false; without it
// the window takes its default place.
#pragma once

#include <string>

namespace platform {
class TForm;
}

namespace tavu {

class CConfigFile;

// Applies a stored placement to form (Width and Height only when sized is set) and shows the form when
// the visible flag ends up set. False, leaving form and flag alone, when "Left" is missing or there is
// no store.
bool LoadToolWindowPlacement(const CConfigFile* config, const std::string& section, platform::TForm* form,
                             bool sized, bool* visibleFlag);
// Writes "Left", "Top", ("Width", "Height") and "Visible".
void SaveToolWindowPlacement(CConfigFile* config, const std::string& section, const platform::TForm* form,
                             bool sized, bool visibleFlag);
// Shows a hidden tool window and sets its flag: the end of every default placement. A default place
// that would put the window partly off the screens (its neighbour missing or near an edge) is moved
// inside them.
void ShowToolWindow(platform::TForm* form, bool* visibleFlag);
// The form of that class when it is shown, else null: the neighbour a default place is taken from.
platform::TForm* ShownForm(const char* className);

}  // namespace tavu
