// Test helpers: real memory control groups, a group with a group below it, made by a test and
// removed with it, so that a child process can be put under a limit the kernel enforces. Only the
// superuser may make them (CI runs as root). Under version 1 they are made in the test process's own
// memory group; under version 2 at the top of the unified hierarchy, because a group that holds
// processes cannot give the groups below it the memory controller. Header-only, for tests.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/control_group.h"

namespace platform::test {

namespace memory_group_detail {

inline bool WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path);
    out << text;
    out.flush();
    return bool(out);
}

inline bool SetLimit(const std::string& folder, bool version2, int64_t limit) {
    if (limit <= 0) return true;
    return WriteText(folder + (version2 ? "/memory.max" : "/memory.limit_in_bytes"), std::to_string(limit));
}

}  // namespace memory_group_detail

class CMemoryGroups {
public:
    // `name` with its group "work" below it; limits of 0 are none. The name should hold the test
    // process's id, so that runs side by side do not meet: a child started from the test finds the
    // groups with FolderFor.
    CMemoryGroups(const std::string& name, int64_t outerLimit, int64_t workLimit) {
        using namespace memory_group_detail;
        bool version2 = false;
        const std::string base = Base(&version2);
        if (base.empty()) {
            why_ = "this process is in no memory control group";
            return;
        }
        outer_ = base + "/" + name;
        if (mkdir(outer_.c_str(), 0755) != 0) {
            why_ = "no group can be made in " + base + ": " + std::strerror(errno);
            outer_.clear();
            return;
        }
        work_ = outer_ + "/work";
        // Version 2 gives a group's memory files only to the groups below one that enables them.
        if (version2) {
            WriteText(base + "/cgroup.subtree_control", "+memory");
            if (!WriteText(outer_ + "/cgroup.subtree_control", "+memory")) {
                why_ = "the memory controller cannot be given to the groups below " + outer_;
                return;
            }
        }
        if (mkdir(work_.c_str(), 0755) != 0) {
            why_ = "no group can be made in " + outer_ + ": " + std::strerror(errno);
            work_.clear();
            return;
        }
        if (!SetLimit(outer_, version2, outerLimit) || !SetLimit(work_, version2, workLimit)) {
            why_ = "the groups' limits cannot be set";
            return;
        }
        made_ = true;
    }

    // The groups go once every process has left them (a test's child has ended by then).
    ~CMemoryGroups() {
        for (const std::string& folder : {work_, outer_}) {
            if (folder.empty()) continue;
            for (int tries = 0; tries < 100 && rmdir(folder.c_str()) != 0 && errno == EBUSY; ++tries) usleep(20000);
        }
    }

    CMemoryGroups(const CMemoryGroups&) = delete;
    CMemoryGroups& operator=(const CMemoryGroups&) = delete;

    bool Made() const { return made_; }
    // Why they were not made.
    const std::string& Why() const { return why_; }

    // The work group of `name`, as the process that made it made it; empty without a memory group.
    static std::string FolderFor(const std::string& name) {
        bool version2 = false;
        const std::string base = Base(&version2);
        return base.empty() ? base : base + "/" + name + "/work";
    }

    // Moves the calling process, all its threads, into the group.
    static bool Enter(const std::string& folder) {
        return memory_group_detail::WriteText(folder + "/cgroup.procs", std::to_string(getpid()));
    }

private:
    static std::string Base(bool* version2) {
        TControlGroup group;
        if (!FindControlGroup("/", "memory", &group)) return std::string();
        *version2 = group.version2;
        return group.version2 ? group.top : group.folder;
    }

    std::string outer_, work_, why_;
    bool made_ = false;
};

}  // namespace platform::test
