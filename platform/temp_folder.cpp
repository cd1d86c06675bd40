#include "platform/temp_folder.h"

#include <dirent.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "platform/fs_path.h"
#include "platform/fs_save_file.h"

namespace platform {

namespace {

std::string g_folderUtf8;  // without the closing separator

int RemoveEntry(const char* path, const struct stat*, int, FTW*) {
    std::remove(path);
    return 0;
}

void RemoveTempFolder() {
    if (g_folderUtf8.empty()) return;
    // Depth first, and never through a symbolic link into anything outside the folder.
    nftw(g_folderUtf8.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
    g_folderUtf8.clear();
}

// A run's folder is named after its process: "sorvel-<pid>-XXXXXX".
constexpr const char* kRunPrefix = "sorvel-";
// A folder whose process is gone is removed only when it has not changed for this long.
constexpr time_t kStaleRunFolderSeconds = 60;

int RunOwner(const char* name) {
    const size_t prefix = std::char_traits<char>::length(kRunPrefix);
    if (std::string(name).compare(0, prefix, kRunPrefix) != 0) return 0;
    char* end = nullptr;
    const long pid = std::strtol(name + prefix, &end, 10);
    return end != name + prefix && *end == '-' && pid > 0 && pid <= INT_MAX ? int(pid) : 0;
}

void RemoveStaleUnder(const std::string& base) {
    DIR* dir = opendir(base.c_str());
    if (!dir) return;
    const time_t now = std::time(nullptr);
    std::vector<std::string> stale;
    while (const dirent* entry = readdir(dir)) {
        const int pid = RunOwner(entry->d_name);
        if (pid == 0 || pid == int(getpid()) || ProcessExists(pid)) continue;
        const std::string path = base + "/" + entry->d_name;
        struct stat st;
        if (lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid() ||
            now - st.st_mtime < kStaleRunFolderSeconds)
            continue;
        stale.push_back(path);
    }
    closedir(dir);
    for (const std::string& path : stale) nftw(path.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

// Makes the folder under base; true with the Shift-JIS and UTF-8 paths when base can be represented.
// The folders of earlier runs that were killed are removed first.
bool MakeUnder(const std::string& base, std::string* sjis) {
    if (base.empty() || base[0] != '/') return false;
    std::string utf8 = base;
    while (utf8.size() > 1 && utf8.back() == '/') utf8.pop_back();
    RemoveStaleUnder(utf8);
    utf8 += (utf8.back() == '/' ? std::string() : std::string("/")) + kRunPrefix + std::to_string(getpid()) + "-XXXXXX";
    std::string converted;
    if (!SystemNameToSjis(utf8, &converted)) return false;
    std::vector<char> name(utf8.begin(), utf8.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) return false;
    g_folderUtf8 = name.data();
    if (!SystemNameToSjis(g_folderUtf8, sjis)) {
        RemoveTempFolder();
        return false;
    }
    std::atexit(RemoveTempFolder);
    return true;
}

}  // namespace

void RemoveStaleRunFolders(const std::string& sjisBase) {
    std::string base;
    if (SjisPathToSystem(sjisBase, &base) && !base.empty()) RemoveStaleUnder(base);
}

std::string GetPrivateTempFolder() {
    static std::string folder;
    if (folder.empty()) {
        std::string sjis;
        const char* env = std::getenv("TMPDIR");
        if (MakeUnder(env ? env : "", &sjis) || MakeUnder("/tmp", &sjis)) folder = sjis + kPathSeparator;
    }
    return folder;
}

}  // namespace platform
