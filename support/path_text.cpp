#include "support/path_text.h"

#include <cstring>

#include "support/sjis_scan.h"
#include "support/textcode/sjis.h"

namespace tavu {

std::string GetPathFileName(std::string path) {
    int32_t i = FindLastCharSjis(path, kPathSeparator);
    return i < 0 ? path : path.substr(size_t(i) + 1);
}

std::string GetPathFolder(std::string path) {
    int32_t i = FindLastCharSjis(path, kPathSeparator);
    return i < 0 ? std::string() : path.substr(0, size_t(i) + 1);
}

std::string GetPathExtension(std::string path) {
    std::string name = GetPathFileName(std::move(path));
    int32_t i = FindLastCharSjis(name, '.');
    return i < 0 ? std::string() : name.substr(size_t(i));
}

std::string ReplacePathExtension(std::string path, std::string suffix) {
    const std::string name = GetPathFileName(path);
    if (name.empty()) return path;
    // Only the file name is searched: a dot in a folder name would otherwise cut the path there
    // and put the companion file into the parent folder.
    const int32_t dot = FindLastCharSjis(name, '.');
    if (dot < 0) return path;
    const size_t folderLength = path.size() - name.size();
    return path.substr(0, folderLength + size_t(dot)) + suffix;
}

bool IsValidFileName(std::string name) {
    if (name.empty()) return false;
    const size_t n = name.size();
    for (size_t i = 0; i < n; ++i) {
        const unsigned char b = static_cast<unsigned char>(name[i]);
        if (IsSjisLeadByte(b)) {
            ++i;  // the trail byte may be 0x5C or 0x7C and is part of the character
            continue;
        }
        if (b != 0 && std::strchr("\\/:*?<>|", b) != nullptr) return false;
    }
    return true;
}

void StringToLower(std::string* text) {
    for (char& c : *text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
}

}  // namespace tavu
