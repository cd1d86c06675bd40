/*
 * Answers questions about Shift-JIS paths and writes files that must not replace existing ones.
 * PathExists and IsExistingFolder share FindPath, which tries the name as written and only then
 * treats its last part as a wildcard pattern over the folder's entries. Patterns and names are cut
 * into whole characters before matching, so a double-byte character is never split.
 */
#include "support/file_services.h"

#include <cstdio>
#include <vector>

#include "platform/fs_file.h"
#include "platform/fs_folder.h"
#include "platform/fs_path.h"
#include "platform/temp_folder.h"
#include "support/textcode/sjis.h"

namespace tavu {

namespace {

// Splits a Shift-JIS text into its characters (one or two bytes each).
std::vector<std::string> SjisCharacters(const std::string& s) {
    std::vector<std::string> chars;
    for (size_t i = 0; i < s.size();) {
        // A lead byte at the very end has no partner and counts as a character of its own.
        const size_t n = IsSjisLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size() ? 2 : 1;
        chars.push_back(s.substr(i, n));
        i += n;
    }
    return chars;
}

// Case is ignored for single bytes only. The second byte of a double-byte character can fall in
// the letter range, so 83 41 and 83 61 must stay different.
bool SameCharacter(const std::string& a, const std::string& b) {
    if (a.size() == 1 && b.size() == 1) {
        char x = a[0], y = b[0];
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        return x == y;
    }
    return a == b;
}

// '*' matches any run of characters, '?' exactly one; a double-byte character counts as one.
bool MatchesWildcards(const std::vector<std::string>& pattern, const std::vector<std::string>& name) {
    // starP and starN remember the last '*' and where its run ends. For "*.lua" against "a.b.lua"
    // the run starts empty and grows to "a.b" as each shorter try fails, after which ".lua"
    // matches.
    size_t p = 0, n = 0, starP = std::string::npos, starN = 0;
    while (n < name.size()) {
        // Tested before the literal comparison, so a '*' in the pattern stays a wildcard even when
        // the name has a '*' there.
        if (p < pattern.size() && pattern[p] == "*") {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == "?" || SameCharacter(pattern[p], name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::string::npos) {
            // Mismatch after a '*': let its run take one more character and retry the rest of the
            // pattern from there.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == "*") ++p;
    return p == pattern.size();
}

// Looks the path up: literally first, then by the wildcards of its last name. True with the facts
// about what was found (the first match in name order).
bool FindPath(const std::string& path, platform::PathInfo* found) {
    std::string p = path;
    while (p.size() > 1 && p.back() == platform::kPathSeparator) p.pop_back();
    if (p.empty()) return false;
    // The link itself is looked at first, so one whose target is gone still counts as found.
    if (platform::StatPath(p, found, false)) {
        // A link answers for what it points to when that exists.
        platform::PathInfo target;
        if (found->isLink && platform::StatPath(p, &target, true)) *found = target;
        return true;
    }
    const size_t slash = p.rfind(platform::kPathSeparator);
    const std::string name = slash == std::string::npos ? p : p.substr(slash + 1);
    if (name.find_first_of("*?") == std::string::npos) return false;
    // A bare name is searched in the current folder; a slash in first place means the root, where
    // the cut would leave an empty text.
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : p.substr(0, slash);
    std::vector<platform::FolderEntry> entries;
    if (!platform::ListFolder(folder, &entries)) return false;
    const std::vector<std::string> pattern = SjisCharacters(name);
    // The first match decides: IsExistingFolder is false when that is a file, even if a folder
    // further on matches too.
    for (const platform::FolderEntry& e : entries) {
        if (MatchesWildcards(pattern, SjisCharacters(e.name))) {
            found->isFolder = e.isFolder;
            found->isLink = e.isLink;
            found->size = e.size;
            found->device = e.device;
            found->inode = e.inode;
            return true;
        }
    }
    return false;
}

}  // namespace

uint64_t GetFileSizeByName(const std::string& path) {
    platform::PathInfo info;
    if (path.empty() || !platform::StatPath(path, &info)) return 0;
    return info.size;
}

bool PathExists(const std::string& path) {
    platform::PathInfo info;
    return FindPath(path, &info);
}

bool IsExistingFolder(const std::string& path) {
    platform::PathInfo info;
    return FindPath(path, &info) && info.isFolder;
}

std::string GetTempFolder() {
    return platform::GetPrivateTempFolder();
}

bool WriteFileUnlessPresent(const std::string& path, const void* data, size_t size) {
    if (PathExists(path)) return true;
    std::FILE* f = platform::OpenFile(path, "wb");
    if (!f) return false;
    const bool written = std::fwrite(data, 1, size, f) == size;
    // Closing comes first in the condition, so the file is closed even after a short write.
    // Buffered bytes may reach the disk only here, so a failed close counts as a failed write.
    if (std::fclose(f) != 0 || !written) {
        platform::RemoveFile(path);
        return false;
    }
    return true;
}

}  // namespace tavu
