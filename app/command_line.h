// The document path of the command line, made whole against the folder the program was started in,
// before the main window changes the working folder or the path travels to a running instance.
#pragma once

#include <string>

namespace tavu {

// A path that does not start at the root is taken relative to folder (Shift-JIS, with or without
// the separator at its end); an empty path stays empty.
std::string WholePath(const std::string& path, const std::string& folder);
// The working folder in Shift-JIS; empty when it has no Shift-JIS form.
std::string CurrentFolder();

}  // namespace tavu
