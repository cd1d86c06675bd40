/*
 * Names, finds and tidies the binary part that belongs to an XML part. The id in the XML's root
 * element ties the two: while a file under that id exists it is the one to read, otherwise the
 * usual name is. Apart from a counter for new ids the state is on the disk, so a lookup by path
 * reads the XML part again. Tidying must come before a save writes its new companion, which the
 * XML part does not name yet and which would be removed as a leftover.
 */
#include "formats/native/svl_companion.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/fs_file.h"
#include "platform/fs_folder.h"
#include "support/file_services.h"
#include "support/path_text.h"

namespace tavu {

namespace {

constexpr size_t kIdDigits = 16;
// The root element is written first; its start tag lies well inside this.
constexpr size_t kHeadBytes = 65536;

// Lowercase only, as NewSvlCompanionId writes them. An id read from a file becomes part of a path,
// so this also keeps separators and dots out.
bool IsId(const std::string& id) {
    if (id.size() != kIdDigits) return false;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// ".<companion name>." : what every companion under its own name starts with.
std::string PendingPrefix(const std::string& xmlPath) { return "." + GetPathFileName(SvlBinaryPath(xmlPath)) + "."; }

}  // namespace

std::string SvlBinaryPath(const std::string& xmlPath) {
    const std::string bin = ReplacePathExtension(xmlPath, ".svlbin");
    return bin == xmlPath && GetPathExtension(xmlPath) != ".svlbin" ? xmlPath + ".svlbin" : bin;
}

std::string NewSvlCompanionId() {
    // Unique, not random: the time to the nanosecond, the process and a count.
    static uint64_t count = 0;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // The factor is larger than the highest nanosecond count, 999999999, so two different times do
    // not give the same sum.
    uint64_t v = uint64_t(now.tv_sec) * 1000000007u + uint64_t(now.tv_nsec);
    v ^= uint64_t(getpid()) << 40;
    v += ++count * 0x9E3779B97F4A7C15ull;
    char text[kIdDigits + 1];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

std::string PendingSvlCompanionPath(const std::string& xmlPath, const std::string& id) {
    return GetPathFolder(xmlPath) + PendingPrefix(xmlPath) + id;
}

// The id stays in the XML part after the companion was renamed, so the file's existence decides,
// not the id alone.
std::string SvlCompanionPathFor(const std::string& xmlPath, const std::string& id) {
    if (IsId(id)) {
        const std::string pending = PendingSvlCompanionPath(xmlPath, id);
        if (PathExists(pending)) return pending;
    }
    return SvlBinaryPath(xmlPath);
}

std::string SvlCompanionPath(const std::string& xmlPath) {
    return SvlCompanionPathFor(xmlPath, ReadSvlCompanionId(xmlPath));
}

std::string ReadSvlCompanionId(const std::string& xmlPath) {
    std::FILE* file = platform::OpenFile(xmlPath, "rb");
    if (!file) return std::string();
    std::vector<char> head(kHeadBytes);
    head.resize(std::fread(head.data(), 1, head.size(), file));
    std::fclose(file);
    const std::string text(head.begin(), head.end());
    const size_t root = text.find("<Sorvel");
    if (root == std::string::npos) return std::string();
    const size_t end = text.find('>', root);
    const size_t at = text.find(" binId=\"", root);
    if (end == std::string::npos || at == std::string::npos || at > end) return std::string();
    // The 8 characters skipped are the searched text itself, from its leading space to the opening
    // quote.
    const std::string id = text.substr(at + 8, kIdDigits);
    // The closing quote must follow at once, so a 17-digit id is refused, not cut. IsId comes
    // first: it proves that 16 characters were there, without which compare could throw for a
    // position past the end.
    return IsId(id) && text.compare(at + 8 + kIdDigits, 1, "\"") == 0 ? id : std::string();
}

void TidySvlCompanions(const std::string& xmlPath) {
    const std::string id = ReadSvlCompanionId(xmlPath);
    const std::string current = IsId(id) ? PendingSvlCompanionPath(xmlPath, id) : std::string();
    if (!current.empty() && PathExists(current)) platform::RenamePath(current, SvlBinaryPath(xmlPath));
    const std::string prefix = PendingPrefix(xmlPath);
    std::vector<platform::FolderEntry> entries;
    std::string folder = GetPathFolder(xmlPath);
    if (!platform::ListFolder(folder.empty() ? "." : folder, &entries)) return;
    for (const platform::FolderEntry& e : entries) {
        if (e.isFolder || e.name.compare(0, prefix.size(), prefix) != 0 || !IsId(e.name.substr(prefix.size())))
            continue;
        // Built from the same folder text as current, not from the "." used for listing, or the
        // comparison below would miss the current companion.
        const std::string path = GetPathFolder(xmlPath) + e.name;
        // The current one stays while it could not be put in its place.
        if (path != current) platform::RemoveFile(path);
    }
}

}  // namespace tavu
