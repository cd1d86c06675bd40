#include "support/file_enum.h"

#include <algorithm>

#include "platform/fs_folder.h"
#include "support/path_text.h"
#include "support/sjis_scan.h"

namespace tavu {

namespace {

// 'A' to 'Z' lowered as the system lowers a Shift-JIS text: the second byte of a double-byte
// character is never taken for a letter.
std::string LowerSjis(std::string text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const uint8_t c = uint8_t(text[i]);
        if (!IsSingleByteChar(c)) {
            ++i;
        } else if (c >= 'A' && c <= 'Z') {
            text[i] = char(c - 'A' + 'a');
        }
    }
    return text;
}

}  // namespace

bool CFileEnum::AcceptsExtension(const std::string& extension) const {
    return extensions.empty() ||
           std::find(extensions.begin(), extensions.end(), extension) != extensions.end();
}

void CFileEnum::Scan(const std::string& folder, bool recursive) {
    platform::ScanFolderTree(folder, recursive,
                             [this](const std::string& path, const platform::FolderEntry& e) {
                                 if (AcceptsExtension(LowerSjis(GetPathExtension(e.name))))
                                     files.push_back(path);
                             });
}

std::string CFileEnum::GetFile(int32_t index) const {
    return index >= 0 && size_t(index) < files.size() ? files[size_t(index)] : std::string();
}

}  // namespace tavu
