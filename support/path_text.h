// Paths taken apart as Shift-JIS text. The folder separator is the platform's one constant; every
// search steps over double-byte characters.
#pragma once

#include <string>

namespace tavu {

constexpr char kPathSeparator = '/';

// The text after the last separator; the whole path when there is none.
std::string GetPathFileName(std::string path);
// The text up to and including the last separator; empty when there is none.
std::string GetPathFolder(std::string path);
// The file name's last '.' and what follows it; empty when the file name has no '.'.
std::string GetPathExtension(std::string path);
// The path with the file name's extension (from its last '.') replaced by suffix, which brings
// its own dot. A path without a file name, or whose file name has no '.', is returned unchanged;
// dots in folder names are never taken for the extension's.
std::string ReplacePathExtension(std::string path, std::string suffix);

// False for the empty name and for names holding '\', '/', ':', '*', '?', '<', '>' or '|' as
// characters of their own; the second byte of a double-byte character does not count.
bool IsValidFileName(std::string name);

// 'A' to 'Z' become 'a' to 'z', byte by byte; used on file extensions.
void StringToLower(std::string* text);

}  // namespace tavu
