// The program's temporary folder: a private folder made once per run under $TMPDIR (or /tmp), so that
// fixed file names inside it cannot meet another user's or another run's files. It is removed with
// everything in it when the program ends.
#pragma once

#include <string>

namespace platform {

// The folder as a Shift-JIS path with its closing separator; empty when it cannot be made.
std::string GetPrivateTempFolder();

}  // namespace platform
