// The program's temporary folder: a private folder made once per run under $TMPDIR (or /tmp), so that
// fixed file names inside it cannot meet another user's or another run's files. It is removed with
// everything in it when the program ends; the folders of earlier runs that were killed (a save in a
// single-file document leaves its parts there, as large as the document) are removed when it is
// made.
#pragma once

#include <string>

namespace platform {

// The folder as a Shift-JIS path with its closing separator; empty when it cannot be made.
std::string GetPrivateTempFolder();

// Removes the folders of earlier runs under base that belong to this user, whose process is gone
// and which have not changed for a minute.
void RemoveStaleRunFolders(const std::string& sjisBase);

}  // namespace platform
