#include "platform/control_group_memory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/fs_save_file.h"
#include "platform/memory_backstop.h"
#include "platform/memory_room.h"
#include "platform/test_memory_group.h"
#include "platform/test_tools.h"

namespace platform {
namespace {

constexpr int64_t kMB = int64_t(1) << 20;
constexpr int64_t kNone = INT64_MAX;

std::string Mb(int64_t mb) { return std::to_string(mb * kMB); }

// Version 1's "no limit".
const std::string kNoLimitV1 = "9223372036854771712";

struct TTree {
    const char* what;
    std::string cgroup;
    std::vector<std::pair<std::string, std::string>> files;
    int64_t whole;
    // The limit of the group that leaves the least, for the reserve kept below it; 0 for none.
    int64_t limit;
    // Bytes of the process's own saves not yet written out.
    int64_t ownUnwritten = 0;
};

// The groups /s/a/b of each version, as the process's own group s/a/b lies under the mount.
const std::string kV1 = "4:memory:/s/a/b\n3:cpu,cpuacct:/\n0::/\n";
const std::string kV2 = "0::/s/a/b\n";
const std::string kB1 = "sys/fs/cgroup/memory/s/a/b/", kA1 = "sys/fs/cgroup/memory/s/a/", kS1 = "sys/fs/cgroup/memory/s/";
const std::string kB2 = "sys/fs/cgroup/s/a/b/", kA2 = "sys/fs/cgroup/s/a/", kS2 = "sys/fs/cgroup/s/";
const std::pair<std::string, std::string> kUnified = {"sys/fs/cgroup/cgroup.controllers", "memory cpu"};

std::vector<TTree> Trees() {
    return {
        {"v1, the own group's limit", kV1,
         {{kB1 + "memory.limit_in_bytes", Mb(1000)}, {kB1 + "memory.usage_in_bytes", Mb(400)}}, 600 * kMB,
         1000 * kMB},
        {"v1, the parent's limit alone", kV1,
         {{kB1 + "memory.limit_in_bytes", kNoLimitV1},
          {kB1 + "memory.usage_in_bytes", Mb(300)},
          {kA1 + "memory.limit_in_bytes", Mb(1000)},
          {kA1 + "memory.usage_in_bytes", Mb(700)}},
         300 * kMB, 1000 * kMB},
        {"v1, the grandparent's limit alone", kV1,
         {{kB1 + "memory.usage_in_bytes", Mb(300)},
          {kA1 + "memory.limit_in_bytes", kNoLimitV1},
          {kA1 + "memory.usage_in_bytes", Mb(700)},
          {kS1 + "memory.limit_in_bytes", Mb(2000)},
          {kS1 + "memory.usage_in_bytes", Mb(1900)}},
         100 * kMB, 2000 * kMB},
        {"v1, the least of two limits", kV1,
         {{kB1 + "memory.limit_in_bytes", Mb(1000)},
          {kB1 + "memory.usage_in_bytes", Mb(100)},
          {kA1 + "memory.limit_in_bytes", Mb(3000)},
          {kA1 + "memory.usage_in_bytes", Mb(2500)}},
         500 * kMB, 3000 * kMB},
        {"v1, droppable file pages by the hierarchical counts", kV1,
         {{kB1 + "memory.limit_in_bytes", Mb(1000)},
          {kB1 + "memory.usage_in_bytes", Mb(800)},
          {kB1 + "memory.use_hierarchy", "1"},
          {kB1 + "memory.stat", "cache 1\ninactive_file 0\nactive_file 0\ntotal_inactive_file " + Mb(300) +
                                    "\ntotal_active_file " + Mb(100) + "\ntotal_mapped_file " + Mb(50) +
                                    "\ntotal_dirty " + Mb(20) + "\ntotal_writeback " + Mb(10) + "\n"}},
         520 * kMB, 1000 * kMB},
        // A save's own pages not yet written go back once written; the group's other dirty pages
        // stay held, and no more is counted back than the group has dirty or under writeback.
        {"v1, the program's own unwritten save pages count back", kV1,
         {{kB1 + "memory.limit_in_bytes", Mb(1000)},
          {kB1 + "memory.usage_in_bytes", Mb(800)},
          {kB1 + "memory.stat", "total_inactive_file " + Mb(300) + "\ntotal_dirty " + Mb(200) +
                                    "\ntotal_writeback " + Mb(50) + "\n"}},
         350 * kMB, 1000 * kMB, 100 * kMB},
        {"v1, never more back than the group's unwritten pages", kV1,
         {{kB1 + "memory.limit_in_bytes", Mb(1000)},
          {kB1 + "memory.usage_in_bytes", Mb(800)},
          {kB1 + "memory.stat", "total_inactive_file " + Mb(300) + "\ntotal_dirty " + Mb(200) +
                                    "\ntotal_writeback " + Mb(50) + "\n"}},
         500 * kMB, 1000 * kMB, 900 * kMB},
        {"v2, the program's own unwritten save pages count back", kV2,
         {kUnified,
          {kB2 + "memory.max", Mb(1000)},
          {kB2 + "memory.current", Mb(900)},
          {kB2 + "memory.stat", "active_file " + Mb(100) + "\ninactive_file " + Mb(200) + "\nfile_mapped " +
                                    Mb(20) + "\nfile_dirty " + Mb(150) + "\nfile_writeback " + Mb(30) + "\n"}},
         260 * kMB, 1000 * kMB, 60 * kMB},
        {"v1, a group counting only its own pages uses its own counts", kV1,
         {{kB1 + "memory.limit_in_bytes", Mb(1000)},
          {kB1 + "memory.usage_in_bytes", Mb(800)},
          {kB1 + "memory.use_hierarchy", "0"},
          {kB1 + "memory.stat", "inactive_file " + Mb(300) + "\ntotal_inactive_file " + Mb(700) + "\n"}},
         500 * kMB, 1000 * kMB},
        {"v1, a parent counting only its own pages does not hold the group", kV1,
         {{kB1 + "memory.usage_in_bytes", Mb(300)},
          {kA1 + "memory.use_hierarchy", "0"},
          {kA1 + "memory.limit_in_bytes", Mb(100)},
          {kA1 + "memory.usage_in_bytes", Mb(50)}},
         kNone, 0},
        {"v1, use past the limit", kV1,
         {{kB1 + "memory.limit_in_bytes", Mb(100)}, {kB1 + "memory.usage_in_bytes", Mb(500)}}, 0, 100 * kMB},
        {"v1, more cache than use", kV1,
         {{kB1 + "memory.limit_in_bytes", Mb(1000)},
          {kB1 + "memory.usage_in_bytes", Mb(100)},
          {kB1 + "memory.stat", "total_inactive_file " + Mb(500) + "\n"}},
         1000 * kMB, 1000 * kMB},
        {"v1, a limit without a readable use, use without a limit", kV1,
         {{kB1 + "memory.usage_in_bytes", Mb(100)}, {kA1 + "memory.limit_in_bytes", Mb(100)}}, kNone, 0},
        {"v1, garbage in the numbers", kV1,
         {{kB1 + "memory.limit_in_bytes", "lots"},
          {kB1 + "memory.usage_in_bytes", "1"},
          {kA1 + "memory.limit_in_bytes", Mb(1000)},
          {kA1 + "memory.usage_in_bytes", "-5"},
          {kS1 + "memory.limit_in_bytes", "500000000000000000000000"},
          {kS1 + "memory.usage_in_bytes", "1"}},
         kNone, 0},
        {"v1, garbage in the statistics", kV1,
         {{kB1 + "memory.limit_in_bytes", Mb(1000)},
          {kB1 + "memory.usage_in_bytes", Mb(400)},
          {kB1 + "memory.stat", "total_inactive_file -300\ntotal_active_file x\ntotal_mapped_file "
                                "99999999999999999999999\ntotal_dirty\n\n"}},
         600 * kMB, 1000 * kMB},
        {"v1, a group path that climbs out of the hierarchy", "4:memory:/../../etc\n",
         {{"sys/fs/cgroup/memory/memory.limit_in_bytes", Mb(1000)},
          {"sys/fs/cgroup/memory/memory.usage_in_bytes", Mb(1)},
          {"etc/memory.limit_in_bytes", "1"},
          {"etc/memory.usage_in_bytes", "1"}},
         999 * kMB, 1000 * kMB},
        // A container's own group, mounted as the top without a namespace of its own.
        {"v1, the own group's folder missing", "4:memory:/docker/abc\n",
         {{"sys/fs/cgroup/memory/memory.limit_in_bytes", Mb(800)},
          {"sys/fs/cgroup/memory/memory.usage_in_bytes", Mb(300)}},
         500 * kMB, 800 * kMB},
        {"no cgroup file", "", {{kB1 + "memory.limit_in_bytes", "1"}, {kB1 + "memory.usage_in_bytes", "1"}}, kNone, 0},
        {"v2, the own group's memory.max", kV2,
         {kUnified, {kB2 + "memory.max", Mb(1000)}, {kB2 + "memory.current", Mb(400)}}, 600 * kMB, 1000 * kMB},
        {"v2, \"max\" is none; the parent's memory.max", kV2,
         {kUnified,
          {kB2 + "memory.max", "max\n"},
          {kB2 + "memory.high", "max\n"},
          {kB2 + "memory.current", Mb(400)},
          {kA2 + "memory.max", Mb(800)},
          {kA2 + "memory.current", Mb(500)}},
         300 * kMB, 800 * kMB},
        {"v2, memory.high below memory.max", kV2,
         {kUnified, {kB2 + "memory.max", Mb(2000)}, {kB2 + "memory.high", Mb(1000)}, {kB2 + "memory.current", Mb(600)}},
         400 * kMB, 1000 * kMB},
        {"v2, the grandparent's memory.high alone", kV2,
         {kUnified, {kS2 + "memory.max", "max"}, {kS2 + "memory.high", Mb(700)}, {kS2 + "memory.current", Mb(650)}},
         50 * kMB, 700 * kMB},
        {"v2, droppable file pages", kV2,
         {kUnified,
          {kB2 + "memory.max", Mb(1000)},
          {kB2 + "memory.current", Mb(800)},
          {kB2 + "memory.stat", "anon 1\nfile " + Mb(900) + "\nactive_file " + Mb(100) + "\ninactive_file " +
                                    Mb(300) + "\nfile_mapped " + Mb(50) + "\nfile_dirty " + Mb(10) +
                                    "\nfile_writeback 0\ntotal_inactive_file " + Mb(900) + "\n"}},
         540 * kMB, 1000 * kMB},
        {"v2 beside version 1 hierarchies", kV2,
         {{"sys/fs/cgroup/unified/cgroup.controllers", ""},
          {"sys/fs/cgroup/unified/s/a/b/memory.max", Mb(1000)},
          {"sys/fs/cgroup/unified/s/a/b/memory.current", Mb(100)}},
         900 * kMB, 1000 * kMB},
        {"v2, garbage in the numbers", kV2,
         {kUnified, {kB2 + "memory.max", ""}, {kB2 + "memory.high", "-1"}, {kB2 + "memory.current", Mb(1)},
          {kA2 + "memory.max", Mb(10)}, {kA2 + "memory.current", "abc"}},
         kNone, 0},
    };
}

TEST(ControlGroupMemory, TheLeastLeftByEveryGroupUpToTheTop) {
    tavu::testtools::ScratchFolder scratch;
    ASSERT_FALSE(scratch.Path().empty());
    int index = 0;
    for (const TTree& tree : Trees()) {
        const std::string root = scratch.Path() + "/" + std::to_string(index++);
        std::vector<std::pair<std::string, std::string>> files = tree.files;
        if (!tree.cgroup.empty()) files.emplace_back("proc/self/cgroup", tree.cgroup);
        for (const auto& [path, text] : files) {
            const std::filesystem::path file = root + "/" + path;
            std::filesystem::create_directories(file.parent_path());
            std::ofstream(file) << text;
        }
        const TRoomLeft left = ControlGroupMemoryRoom(root + "/", tree.ownUnwritten);
        EXPECT_EQ(left.whole, tree.whole) << tree.what;
        const int64_t spare = tree.limit > 0 ? TRoomLeft::Spare(tree.limit, tree.whole) : kNone;
        EXPECT_EQ(left.spare, spare) << tree.what;
    }
}

// Runs `work` in a child process put in a real group without a limit under a parent group limited
// to `limit` bytes, and answers what it wrote; empty when no group can be made here (*why says why).
std::string InGroupChild(const std::string& name, int64_t limit, std::string (*work)(), std::string* why) {
    test::CMemoryGroups groups(name, limit, 0);
    if (!groups.Made()) {
        *why = groups.Why();
        return std::string();
    }
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    const pid_t child = fork();
    if (child < 0) return "no child";
    if (child == 0) {
        close(fds[0]);
        std::string out = "no group";
        if (test::CMemoryGroups::Enter(test::CMemoryGroups::FolderFor(name))) out = work();
        [[maybe_unused]] const ssize_t n = write(fds[1], out.data(), out.size());
        _exit(0);
    }
    close(fds[1]);
    char text[256] = {};
    const ssize_t got = read(fds[0], text, sizeof text - 1);
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return got > 0 ? std::string(text) : std::string("nothing from the child");
}

// A child process in a real group without a limit, under a parent group limited to 512 MB: its
// room is what the parent leaves, and the backstop keeps to it.
TEST(ControlGroupMemory, AChildUnderALimitedParentGroupSeesTheParentsLimit) {
    constexpr int64_t kLimit = 512 * kMB;
    std::string why;
    const std::string text = InGroupChild("sorvel_room_" + std::to_string(getpid()), kLimit, [] {
        const TRoomLeft left = ControlGroupMemoryRoom("/");
        // Past the line, but within what the reserve keeps for unwinding.
        const size_t block = size_t(left.whole - UnwindReserve(kLimit) / 2);
        const bool refused = !RoomForBlock(block);
        bool unwinding = false;
        {
            CUnwindScope scope;
            unwinding = RoomForBlock(block);
        }
        return std::to_string(left.whole) + " " + std::to_string(left.spare) + " " + std::to_string(MemoryRoom()) +
               " " + std::to_string(refused) + std::to_string(unwinding);
    }, &why);
    if (text.empty()) GTEST_SKIP() << why;
    long long whole = 0, spare = 0, room = 0;
    char flags[3] = {};
    ASSERT_EQ(std::sscanf(text.c_str(), "%lld %lld %lld %2s", &whole, &spare, &room, flags), 4) << text;
    // The child's own pages stay counted where it made them before it moved.
    EXPECT_LE(whole, kLimit);
    EXPECT_GT(whole, kLimit - 64 * kMB);
    EXPECT_EQ(spare, TRoomLeft::Spare(kLimit, whole));
    EXPECT_LE(room, spare + 16 * kMB);
    EXPECT_STREQ(flags, "11") << "refused past the line, let through while unwinding";
}

// A large block the group does not count yet, its pages not written, still takes its room: a second
// block asked for on a later reading does not get the same room (both written, the group's limit
// would end the program). Once the first is written it is counted once, by the group.
TEST(ControlGroupMemory, ABlockNotYetWrittenKeepsItsRoomFromTheNext) {
    std::string why;
    const std::string text = InGroupChild("sorvel_fresh_" + std::to_string(getpid()), 512 * kMB, [] {
        const int64_t spare = ControlGroupMemoryRoom("/").spare;
        const size_t large = size_t(spare / 10 * 6), small = size_t(spare / 10 * 3);
        // Past the time a reading holds, so that each block is weighed on a fresh one.
        const auto later = [] { usleep(120'000); };
        char* first = static_cast<char*>(TakeHeapBlock(large, 16));
        later();
        void* second = TakeHeapBlock(large, 16);
        std::string out = std::to_string(first != nullptr) + std::to_string(second == nullptr);
        // Nor does a save (or a command being taken back), which may use the reserve as well: the two
        // blocks written would still go past the limit.
        void* saving = nullptr;
        {
            CUnwindScope scope;
            saving = TakeHeapBlock(large, 16);
        }
        out += std::to_string(saving == nullptr);
        GiveHeapBlock(saving);
        if (first) std::memset(first, 1, large);
        later();
        void* third = TakeHeapBlock(small, 16);
        out += std::to_string(third != nullptr);
        GiveHeapBlock(third);
        GiveHeapBlock(second);
        GiveHeapBlock(first);
        // A buffer grown by doubling: its first half written at once, the rest perhaps never. Its
        // unwritten part does not keep a block that fits beside what it holds from being let through.
        later();
        char* grown = static_cast<char*>(TakeHeapBlock(large, 16));
        if (grown) std::memset(grown, 1, large / 10 * 6);
        later();
        void* beside = TakeHeapBlock(size_t(spare / 2), 16);
        out += std::to_string(grown != nullptr && beside != nullptr);
        GiveHeapBlock(beside);
        GiveHeapBlock(grown);
        return out;
    }, &why);
    if (text.empty()) GTEST_SKIP() << why;
    EXPECT_EQ(text, "11111") << "the first block taken, the second refused while the first is unwritten, for a "
                                "save as well, a third that fits beside the written first let through, "
                                "and a block beside one written more than half";
}

// The sanitizer's allocator gives its quarantine of freed blocks back (none without the sanitizer):
// the readings of the room a save takes along the way would otherwise stay charged to the group.
extern "C" void __sanitizer_purge_allocator() __attribute__((weak));
void PurgeSanitizerQuarantine() {
    if (__sanitizer_purge_allocator) __sanitizer_purge_allocator();
}

// A save begun with little left under a group's limit hands its file to the disk in stretches that
// fit: what it holds unwritten stays within half of what was left. With stretches of 8 MB and a few
// megabytes left, the group reached its limit on the file's dirty pages, which it cannot take back
// until they are written, and the kernel ended the program in the middle of the save.
TEST(ControlGroupMemory, ASaveWithLittleLeftWritesOutInStretchesThatFit) {
    std::string why;
    const std::string text = InGroupChild("sorvel_stretch_" + std::to_string(getpid()), 160 * kMB, [] {
        tavu::testtools::ScratchFolder dir;
        if (tavu::testtools::InMemoryFileSystem(dir.Path())) return std::string("memory");
        const std::vector<char> block(size_t(1) << 20, 'p');
        // Filled past the backstop's line, as the page of a document grown to the limit stands, a
        // piece at a time (a sanitizer's shadow of each piece counts too).
        std::vector<char*> filler;
        for (int64_t more; PurgeSanitizerQuarantine(), (more = ControlGroupMemoryRoom("/").whole - 12 * kMB) > kMB / 2;) {
            const size_t piece = size_t(std::min<int64_t>(more, 16 * kMB));
            filler.push_back(static_cast<char*>(std::malloc(piece)));
            if (!filler.back()) return std::string("no filler");
            std::memset(filler.back(), 1, piece);
        }
        const int64_t before = ControlGroupMemoryRoom("/").whole;
        SaveFile file;
        bool saved = file.Open(dir.Path() + "/page.bin");
        int64_t unwritten = 0;
        for (int i = 0; saved && i < 64; ++i) {
            saved = std::fwrite(block.data(), 1, block.size(), file.Stream()) == block.size();
            unwritten = std::max(unwritten, UnwrittenSaveBytes());
            PurgeSanitizerQuarantine();
        }
        saved = saved && file.Commit();
        // The filler goes with the child: the sanitizer's shadow of blocks freed is written then, past
        // the limit.
        const int filled = filler.empty() ? 0 : filler.back()[0];
        return std::to_string(saved) + " " + std::to_string(before) + " " + std::to_string(unwritten) + " " +
               std::to_string(filled);
    }, &why);
    if (text.empty()) GTEST_SKIP() << why;
    if (text == "memory") GTEST_SKIP() << "the scratch folder is in memory";
    long long before = 0, unwritten = 0;
    int saved = 0, filled = 0;
    ASSERT_EQ(std::sscanf(text.c_str(), "%d %lld %lld %d", &saved, &before, &unwritten, &filled), 4) << text;
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(filled, 1);
    EXPECT_GT(unwritten, 0);
    // Half of what was left, and the block being written beyond a stretch.
    EXPECT_LE(unwritten, before / 2 + (int64_t(1) << 20)) << "of " << before << " left";
}

}  // namespace
}  // namespace platform
