// The language of the toolkit's own texts: the labels and buttons of the file, folder, colour, font
// and print dialogs, the buttons of message boxes and the context menus of text fields. They follow
// the interface language, Japanese from the start.
#pragma once

namespace platform {

enum class TToolkitLanguage { Japanese, English };

// Switches the toolkit's texts; windows already open take the new texts at once. Without the
// toolkit's Japanese translations installed, the texts stay English.
void SetToolkitLanguage(TToolkitLanguage language);
TToolkitLanguage ToolkitLanguage();

}  // namespace platform
