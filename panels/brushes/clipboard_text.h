// Plain text onto the clipboard (the colour window copies its hexadecimal colour text).
#pragma once

#include <string>

namespace tavu {

// Empties the clipboard and puts the bytes there as text with a closing zero. False when the clipboard
// cannot be opened or the text could not be handed over.
bool CopyTextToClipboard(const std::string& text);

}  // namespace tavu
