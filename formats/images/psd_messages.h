// What the user is told when a PSD file is refused or cannot be written.
#pragma once

#include <string>

#include "formats/images/psd_layout.h"

namespace tavu {

// The reason in the interface language, as Shift-JIS; empty for kNone.
std::string PsdErrorText(EPsdError error);
// The reason the user is shown: for kTooMuchMemory and kTooLargeForUse the one the reader noted,
// with the memory the file needs or the use it is too large for (formats/images/picture_failure.h,
// taken), and otherwise PsdErrorText.
std::string PsdRefusalText(EPsdError error);

}  // namespace tavu
