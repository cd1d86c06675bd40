// Opening a file, a folder or a web address with the program the desktop associates with it (the
// shell's "open").
#pragma once

#include <functional>
#include <string>

namespace platform {

// target: a file-system path or an address with a scheme ("https://...", "mailto:..."), in Shift-JIS
// as the program holds its text. False when a path names nothing that exists, when the text has no
// form outside the program (errno kUnrepresentableName), or the desktop reports that it cannot open it.
bool ShellOpen(const std::string& target);

// What finally opens the address (a "file://" address for paths); tests record instead. An empty
// opener restores the desktop's.
using ShellOpener = std::function<bool(const std::string& url)>;
void SetShellOpenerForTesting(ShellOpener opener);

}  // namespace platform
