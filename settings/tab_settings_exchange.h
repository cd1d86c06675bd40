// The main window's command for the Tab-key dialog: shows its hide flags as ticks and takes the ticks
// back only after OK.
#pragma once

#include "shortcuts/form_tab.h"

namespace tavu {

// tabHide in the order navigator, layer, object, brush, brush control, colour, palette, tool palette,
// tool options, snap. True after OK.
bool RunTabSettings(TFormTab& form, bool (&tabHide)[kTabWindowCount]);

}  // namespace tavu
