#include "platform/control_group.h"

#include <algorithm>
#include <fstream>

namespace platform {

bool ControlGroupFolder(const std::string& controller, bool* version2, std::string* folder) {
    // Lines read "0::/a/b" (version 2) or "4:memory:/a/b", "3:cpu,cpuacct:/a/b" (version 1).
    std::ifstream in("/proc/self/cgroup");
    std::string line, unified;
    bool haveUnified = false;
    while (std::getline(in, line)) {
        const size_t first = line.find(':'), second = line.find(':', first + 1);
        if (first == std::string::npos || second == std::string::npos) continue;
        const std::string controllers = line.substr(first + 1, second - first - 1);
        const std::string path = line.substr(second + 1);
        if (controllers.empty() && line.compare(0, first, "0") == 0) {
            unified = path;
            haveUnified = true;
            continue;
        }
        for (size_t at = 0; at <= controllers.size();) {
            const size_t end = std::min(controllers.find(',', at), controllers.size());
            if (controllers.compare(at, end - at, controller) == 0) {
                *version2 = false;
                *folder = "/sys/fs/cgroup/" + controller + (path == "/" ? "" : path);
                return true;
            }
            at = end + 1;
        }
    }
    if (!haveUnified) return false;
    *version2 = true;
    *folder = "/sys/fs/cgroup" + (unified == "/" ? std::string() : unified);
    return true;
}

int64_t FileNumber(const std::string& path) {
    std::ifstream in(path);
    long long v = -1;
    if (!(in >> v)) return -1;
    return v;
}

}  // namespace platform
