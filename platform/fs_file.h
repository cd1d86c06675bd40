// File operations on Shift-JIS paths, through the boundary of fs_path.h. Each answers its failure as
// the C library does (null or false, with errno); a name that cannot be represented fails with errno
// kUnrepresentableName before the system is asked.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace platform {

// fopen of the converted path (binary modes such as "rb" and "wb").
std::FILE* OpenFile(const std::string& sjisPath, const char* mode);
// A file a decoder reads through from start to end in small pieces, just opened: it is read from the
// system in large blocks, each in one call, rather than a few kilobytes at a time, through `block`,
// which must stay until the file is closed.
void ReadInLargeBlocks(std::FILE* file, std::vector<char>* block);

struct PathInfo {
    bool isFolder = false;
    bool isLink = false;  // the name itself is a symbolic link
    uint64_t size = 0;    // bytes of a regular file; 0 for anything else
    uint64_t device = 0;  // with inode: the identity of the file or folder
    uint64_t inode = 0;
};

// Facts about a path. With followLinks a symbolic link answers for what it points to (and isLink is
// still set); without, for the link itself. False when there is nothing there.
bool StatPath(const std::string& sjisPath, PathInfo* info, bool followLinks = true);

// rename(2): replaces an existing file at the target within one file system.
bool RenamePath(const std::string& sjisFrom, const std::string& sjisTo);
// Removes a file (or a symbolic link, not what it points to).
bool RemoveFile(const std::string& sjisPath);
// Removes an empty folder.
bool RemoveFolder(const std::string& sjisPath);
// Creates one folder level; false when it exists already or cannot be made.
bool MakeFolder(const std::string& sjisPath);

}  // namespace platform
