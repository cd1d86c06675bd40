/*
 * Joins paths as text, without checking that anything exists at the result.
 */
#include "app/command_line.h"

#include <unistd.h>

#include "platform/fs_path.h"

namespace tavu {

std::string WholePath(const std::string& path, const std::string& folder) {
    if (path.empty() || path[0] == platform::kPathSeparator || folder.empty()) return path;
    std::string whole = folder;
    if (whole.back() != platform::kPathSeparator) whole += platform::kPathSeparator;
    // In "/work", "././a.png" becomes "/work/a.png"; a leading "../" is kept.
    std::string rest = path;
    while (rest.size() >= 2 && rest[0] == '.' && rest[1] == platform::kPathSeparator) rest.erase(0, 2);
    return whole + rest;
}

std::string CurrentFolder() {
    char buffer[4096];
    // A folder path too long for the buffer also gives an empty string, with which WholePath
    // returns its path unchanged.
    if (!getcwd(buffer, sizeof buffer)) return std::string();
    std::string folder;
    return platform::SystemNameToSjis(buffer, &folder) ? folder : std::string();
}

}  // namespace tavu
