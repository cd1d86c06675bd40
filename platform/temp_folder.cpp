#include "platform/temp_folder.h"

#include <ftw.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/fs_path.h"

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

// Makes the folder under base; true with the Shift-JIS and UTF-8 paths when base can be represented.
bool MakeUnder(const std::string& base, std::string* sjis) {
    if (base.empty() || base[0] != '/') return false;
    std::string utf8 = base;
    while (utf8.size() > 1 && utf8.back() == '/') utf8.pop_back();
    utf8 += utf8.back() == '/' ? "sorvel-XXXXXX" : "/sorvel-XXXXXX";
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
