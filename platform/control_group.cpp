#include "platform/control_group.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>

namespace platform {

namespace {

// A group's path as the cgroup file gives it, made safe to join to the hierarchy's folder: it
// must start at the hierarchy's root and never climb out of it; anything else stands for the root.
std::string SafeGroupPath(const std::string& path) {
    if (path.empty() || path[0] != '/' || path.find("/..") != std::string::npos) return std::string();
    std::string safe = path;
    while (!safe.empty() && safe.back() == '/') safe.pop_back();
    return safe;
}

bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

}  // namespace

bool FindControlGroup(const std::string& root, const std::string& controller, TControlGroup* group) {
    std::string base = root;
    while (!base.empty() && base.back() == '/') base.pop_back();
    const std::string mounts = base + "/sys/fs/cgroup";
    // Lines read "0::/a/b" (version 2) or "4:memory:/a/b", "3:cpu,cpuacct:/a/b" (version 1).
    std::ifstream in(base + "/proc/self/cgroup");
    std::string line, unified;
    bool haveUnified = false;
    while (std::getline(in, line)) {
        const size_t first = line.find(':'), second = line.find(':', first + 1);
        if (first == std::string::npos || second == std::string::npos) continue;
        const std::string controllers = line.substr(first + 1, second - first - 1);
        const std::string path = SafeGroupPath(line.substr(second + 1));
        if (controllers.empty() && line.compare(0, first, "0") == 0) {
            unified = path;
            haveUnified = true;
            continue;
        }
        for (size_t at = 0; at <= controllers.size();) {
            const size_t end = std::min(controllers.find(',', at), controllers.size());
            if (controllers.compare(at, end - at, controller) == 0) {
                group->version2 = false;
                group->top = mounts + "/" + controller;
                group->folder = group->top + path;
                return true;
            }
            at = end + 1;
        }
    }
    if (!haveUnified) return false;
    group->version2 = true;
    // Beside version 1 hierarchies the unified one is mounted a folder lower.
    group->top = !Exists(mounts + "/cgroup.controllers") && Exists(mounts + "/unified/cgroup.controllers")
                     ? mounts + "/unified"
                     : mounts;
    group->folder = group->top + unified;
    return true;
}

bool ParentGroup(const TControlGroup& group, std::string* folder) {
    if (folder->size() <= group.top.size()) return false;
    folder->erase(folder->rfind('/'));
    return true;
}

int64_t FileNumber(const std::string& path) {
    std::ifstream in(path);
    std::string word;
    if (!(in >> word)) return -1;
    const char* text = word.c_str();
    if (*text < '0' || *text > '9') return -1;
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(text, &end, 10);
    if (errno == ERANGE) return -1;
    return v;
}

}  // namespace platform
