// The tool options of the paint state as they are kept in "config.xml", section "ControlWindow":
// the tool options window reads them at start and writes them when the main window closes. The
// fill opacity, the rounding, aspect and centre options, pressure use, the dithers and the tablet
// mouse switch are not kept.
#pragma once

#include "document/manga_control.h"
#include "support/config_file.h"

namespace tavu {

inline constexpr const char* kControlWindowSection = "ControlWindow";

// Takes every option key that is present with its type and a value the tool options window
// accepts; a missing key, a key of another type or a value out of range leaves the option as it
// was.
void LoadControlOptions(const CConfigFile& config, CMangaControl* control);
// Writes every kept option: booleans as bool, counts and indices as num, the fill width in whole
// pixels as num, the eraser's size, minimum width and opacity as real.
void SaveControlOptions(CConfigFile* config, const CMangaControl& control);

}  // namespace tavu
