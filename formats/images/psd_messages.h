// What the user is told when a PSD file is refused or cannot be written.
#pragma once

#include <string>

#include "formats/images/psd_layout.h"

namespace tavu {

// The reason in the interface language, as Shift-JIS; empty for kNone.
std::string PsdErrorText(EPsdError error);

}  // namespace tavu
