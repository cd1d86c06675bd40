// Folder listing and folder scans on Shift-JIS paths, through the boundary of fs_path.h.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

struct FolderEntry {
    std::string name;       // Shift-JIS, without the folder
    bool isFolder = false;  // a folder, or a symbolic link to one
    bool isLink = false;
    uint64_t size = 0;  // bytes of a regular file
    uint64_t device = 0;
    uint64_t inode = 0;
};

// Appends folder and name with one separator between them.
std::string JoinPath(const std::string& sjisFolder, const std::string& sjisName);

// The entries of one folder without "." and "..", sorted by their Shift-JIS bytes. Names that cannot
// be represented in Shift-JIS are left out and counted in *skipped. False when the folder cannot be
// read (entries then stay empty).
bool ListFolder(const std::string& sjisFolder, std::vector<FolderEntry>* entries, int* skipped = nullptr);

// Calls visit(path, entry) for every file of the folder in the order of ListFolder; when recursive, a
// subfolder's files are visited at once, before the entries that follow it. A folder reached again
// through a symbolic link while it is already being scanned further up is not entered, so link loops
// end. A folder that cannot be read adds nothing.
void ScanFolderTree(const std::string& sjisFolder, bool recursive,
                    const std::function<void(const std::string& sjisPath, const FolderEntry& entry)>& visit);

}  // namespace platform
