/*
 * Lists folders and walks folder trees. ListFolder reads one folder completely, turns the names
 * into Shift-JIS, gathers the facts of each entry and sorts them; ScanLevel calls it for each
 * folder it enters and recurses. The chain of folder identities shared by the recursion is what
 * ends link loops.
 */
#include "platform/fs_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/fs_file.h"
#include "platform/fs_path.h"

namespace platform {

std::string JoinPath(const std::string& sjisFolder, const std::string& sjisName) {
    if (sjisFolder.empty()) return sjisName;
    // Testing the last byte is enough, because '/' (0x2F) is never the second byte of a Shift-JIS
    // character.
    if (sjisFolder.back() == kPathSeparator) return sjisFolder + sjisName;
    return sjisFolder + kPathSeparator + sjisName;
}

bool ListFolder(const std::string& sjisFolder, std::vector<FolderEntry>* entries, int* skipped) {
    entries->clear();
    if (skipped) *skipped = 0;
    std::string folder;
    if (!SjisPathToSystem(sjisFolder, &folder)) return false;
    if (folder.empty()) folder = ".";
    DIR* dir = opendir(folder.c_str());
    if (!dir) return false;
    const int fd = dirfd(dir);
    while (const dirent* d = readdir(dir)) {
        if (std::strcmp(d->d_name, ".") == 0 || std::strcmp(d->d_name, "..") == 0) continue;
        FolderEntry e;
        if (!SystemNameToSjis(d->d_name, &e.name)) {
            if (skipped) ++*skipped;
            continue;
        }
        struct stat st;
        // Looks at the entry relative to the open folder and without following it, so that a link
        // is recognised as one.
        if (fstatat(fd, d->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;  // vanished meanwhile
        e.isLink = S_ISLNK(st.st_mode);
        if (e.isLink) {
            struct stat target;
            // A dangling link stays a link entry of its own.
            if (fstatat(fd, d->d_name, &target, 0) == 0) st = target;
        }
        e.isFolder = S_ISDIR(st.st_mode);
        e.size = S_ISREG(st.st_mode) ? uint64_t(st.st_size) : 0;
        e.device = uint64_t(st.st_dev);
        e.inode = uint64_t(st.st_ino);
        entries->push_back(std::move(e));
    }
    closedir(dir);
    std::sort(entries->begin(), entries->end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return true;
}

namespace {

struct FolderId {
    uint64_t device, inode;
    bool operator==(const FolderId&) const = default;
};

void ScanLevel(const std::string& folder, bool recursive, std::vector<FolderId>* chain,
               const std::function<void(const std::string&, const FolderEntry&)>& visit) {
    std::vector<FolderEntry> entries;
    // The folder is closed again before any subfolder is entered, so deep trees do not pile up
    // open handles.
    if (!ListFolder(folder, &entries)) return;
    for (const FolderEntry& e : entries) {
        const std::string path = JoinPath(folder, e.name);
        if (!e.isFolder) {
            visit(path, e);
            continue;
        }
        if (!recursive) continue;
        const FolderId id{e.device, e.inode};
        // The chain holds only the folders above this one. For top/sub/up linking back to top, the
        // identity is found and the link skipped.
        if (std::find(chain->begin(), chain->end(), id) != chain->end()) continue;
        chain->push_back(id);
        ScanLevel(path, recursive, chain, visit);
        // Taking the folder off again lets a sibling link reach it a second time, which is no
        // loop.
        chain->pop_back();
    }
}

}  // namespace

void ScanFolderTree(const std::string& sjisFolder, bool recursive,
                    const std::function<void(const std::string&, const FolderEntry&)>& visit) {
    std::vector<FolderId> chain;
    PathInfo root;
    // The starting folder goes on the chain too, otherwise a link back to it would be entered
    // once. An empty path means the current folder, as in ListFolder.
    if (StatPath(sjisFolder.empty() ? "." : sjisFolder, &root)) chain.push_back({root.device, root.inode});
    ScanLevel(sjisFolder, recursive, &chain, visit);
}

}  // namespace platform
