/*
 * Wraps the C library and system file calls for Shift-JIS paths. Path functions first convert the
 * name and return at once if that is refused, leaving errno as the conversion set it. Renaming and
 * removing a file also pass through the fault hook, so tests can make them fail.
 */
#include "platform/fs_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "platform/fs_fault.h"
#include "platform/fs_path.h"

namespace platform {

std::FILE* OpenFile(const std::string& sjisPath, const char* mode) {
    std::string path;
    if (!SjisPathToSystem(sjisPath, &path)) return nullptr;
    return std::fopen(path.c_str(), mode);
}

void ReadInLargeBlocks(std::FILE* file, std::vector<char>* block) {
    if (!file) return;
    // A quarter of a megabyte makes the calls few enough; a smaller file takes no more than itself.
    size_t bytes = size_t(256) << 10;
    struct stat st;
    // Sizes the buffer as file size + 1, held between 4096 and 262144: 100 bytes give 4096, 10000
    // give 10001. Pipes and devices keep the full block.
    if (fstat(fileno(file), &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 0)
        bytes = std::min(bytes, std::max(size_t(st.st_size) + 1, size_t(4096)));
    block->resize(bytes);
    // The stream keeps this pointer, so the vector must not be resized while the file is open.
    std::setvbuf(file, block->data(), _IOFBF, block->size());
}

bool StatPath(const std::string& sjisPath, PathInfo* info, bool followLinks) {
    std::string path;
    if (!SjisPathToSystem(sjisPath, &path)) return false;
    struct stat st;
    // lstat looks at the name itself, so a link is noticed before stat replaces the facts with the
    // target's. A dangling link therefore fails when links are followed and succeeds when they are
    // not.
    if (lstat(path.c_str(), &st) != 0) return false;
    PathInfo result;
    result.isLink = S_ISLNK(st.st_mode);
    if (result.isLink && followLinks && stat(path.c_str(), &st) != 0) return false;
    result.isFolder = S_ISDIR(st.st_mode);
    result.size = S_ISREG(st.st_mode) ? uint64_t(st.st_size) : 0;
    result.device = uint64_t(st.st_dev);
    result.inode = uint64_t(st.st_ino);
    *info = result;
    return true;
}

bool RenamePath(const std::string& sjisFrom, const std::string& sjisTo) {
    std::string from, to;
    if (!SjisPathToSystem(sjisFrom, &from) || !SjisPathToSystem(sjisTo, &to)) return false;
    // Asked only after both names convert, so a refused name does not count as a run.
    if (FileStepFails(EFileStep::kRename)) return false;
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool RemoveFile(const std::string& sjisPath) {
    std::string path;
    if (!SjisPathToSystem(sjisPath, &path)) return false;
    if (FileStepFails(EFileStep::kRemove)) return false;
    return unlink(path.c_str()) == 0;
}

bool RemoveFolder(const std::string& sjisPath) {
    std::string path;
    if (!SjisPathToSystem(sjisPath, &path)) return false;
    return rmdir(path.c_str()) == 0;
}

bool MakeFolder(const std::string& sjisPath) {
    std::string path;
    if (!SjisPathToSystem(sjisPath, &path)) return false;
    return mkdir(path.c_str(), 0777) == 0;
}

}  // namespace platform
