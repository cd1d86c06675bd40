// File > New from the clipboard: the clipboard's bitmap as a new document of its depth, named
// "Created from Clipboard" and at the resolution of the last copy.
#pragma once

namespace tavu {

// An unreadable bitmap is reported ("Unsupported Colormode"); a foreign 32-bit one asks whether
// to keep its transparency.
void CmdNewFromClipboard();

}  // namespace tavu
