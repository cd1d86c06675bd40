#include "platform/control_group_memory.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/control_group.h"

namespace platform {

namespace {

// Version 1 reports "no limit" as the largest page-aligned 64-bit value; no machine has 2^60 bytes.
constexpr int64_t kNoLimit = int64_t(1) << 60;

// A "key value" line of a group's memory.stat; 0 when absent or not a count. Counts are capped so
// that a few of them add up without overflow.
int64_t StatCount(const std::string& stat, const std::string& key) {
    for (size_t at = 0; at < stat.size();) {
        const size_t end = std::min(stat.find('\n', at), stat.size());
        if (end - at > key.size() && stat.compare(at, key.size(), key) == 0 && stat[at + key.size()] == ' ') {
            const char* digits = stat.c_str() + at + key.size() + 1;
            if (*digits < '0' || *digits > '9') return 0;
            return std::min<int64_t>(std::strtoll(digits, nullptr, 10), kNoLimit);
        }
        at = end + 1;
    }
    return 0;
}

std::string ReadStat(const std::string& path) {
    std::ifstream in(path);
    std::string text;
    // A statistics file is a few kilobytes; more is not one.
    text.reserve(8192);
    std::istreambuf_iterator<char> it(in), end;
    for (size_t n = 0; it != end && n < 65536; ++it, ++n) text.push_back(*it);
    return text;
}

// The file pages the group can give back at once when it needs the memory: its cached pages, less
// those mapped by its programs (their code and mapped files, which would be read back at once) and
// those written and not yet on disk, but for the `ownUnwritten` bytes of them that this process's
// saves are writing out. `prefix` picks version 1's hierarchical counts ("total_"), which match a
// use that counts the groups below.
int64_t DroppableFilePages(const std::string& stat, bool version2, const std::string& prefix, int64_t ownUnwritten) {
    const int64_t cached = StatCount(stat, prefix + "active_file") + StatCount(stat, prefix + "inactive_file");
    const int64_t mapped = StatCount(stat, version2 ? "file_mapped" : prefix + "mapped_file");
    const int64_t unwritten = version2 ? StatCount(stat, "file_dirty") + StatCount(stat, "file_writeback")
                                       : StatCount(stat, prefix + "dirty") + StatCount(stat, prefix + "writeback");
    const int64_t own = std::clamp<int64_t>(ownUnwritten, 0, unwritten);
    return std::max<int64_t>(0, cached - mapped - (unwritten - own));
}

// The group's limit, or -1 for none.
int64_t GroupLimit(const std::string& folder, bool version2) {
    if (!version2) {
        const int64_t limit = FileNumber(folder + "/memory.limit_in_bytes");
        return limit >= kNoLimit ? -1 : limit;
    }
    // Past memory.high the system throttles the group and takes its pages back; past memory.max it
    // ends one of its programs. Either is no place to work in.
    int64_t limit = -1;
    for (const char* file : {"/memory.max", "/memory.high"}) {
        const int64_t value = FileNumber(folder + file);
        if (value >= 0 && value < kNoLimit && (limit < 0 || value < limit)) limit = value;
    }
    return limit;
}

}  // namespace

TRoomLeft ControlGroupMemoryRoom(const std::string& root, int64_t ownUnwritten, int64_t untouched) {
    TRoomLeft left;
    TControlGroup group;
    if (!FindControlGroup(root, "memory", &group)) return left;
    std::string folder = group.folder;
    do {
        // In version 1 a group may count only its own pages (memory.use_hierarchy 0): its use then
        // leaves out the groups below it, and so must the cached pages taken from it.
        const bool hierarchical = group.version2 || FileNumber(folder + "/memory.use_hierarchy") != 0;
        const int64_t limit = GroupLimit(folder, group.version2);
        const int64_t used =
            FileNumber(folder + (group.version2 ? "/memory.current" : "/memory.usage_in_bytes"));
        if (limit >= 0 && used >= 0) {
            const std::string stat = ReadStat(folder + "/memory.stat");
            const int64_t droppable = DroppableFilePages(
                stat, group.version2, !group.version2 && hierarchical ? "total_" : "", ownUnwritten);
            left.Limit(limit, std::max<int64_t>(0, std::min(used, kNoLimit) - droppable), untouched);
        }
        // A parent that counts only its own pages does not count this group's either.
    } while (ParentGroup(group, &folder) && (group.version2 || FileNumber(folder + "/memory.use_hierarchy") != 0));
    return left;
}

}  // namespace platform
