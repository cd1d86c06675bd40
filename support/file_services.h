// Small file services on Shift-JIS paths: size, existence, folders and the temporary folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tavu {

// Size in bytes of an existing plain file; 0 when there is none, it cannot be reached, or it is a
// folder. An empty file also gives 0.
uint64_t GetFileSizeByName(const std::string& path);

// True when a file or folder of that name exists. When it does not and the last name holds the
// wildcards '*' (any run of characters) or '?' (one character), true when some entry of its folder
// matches them, ignoring ASCII case. A name that exists as written always counts, since '*' and '?'
// are ordinary characters in file names here. False for an empty path.
bool PathExists(const std::string& path);

// Like PathExists, but true only when what is found is a folder.
bool IsExistingFolder(const std::string& path);

// Writes the bytes as a new file unless a file of that name is there already (a file the user may
// have changed is never replaced); true when the file is there afterwards. A file that could not be
// written whole is removed again.
bool WriteFileUnlessPresent(const std::string& path, const void* data, size_t size);

// The program's private temporary folder with its closing separator; empty when there is none.
std::string GetTempFolder();

}  // namespace tavu
