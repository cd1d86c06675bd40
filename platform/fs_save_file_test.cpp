#include "platform/fs_save_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/fs_fault.h"
#include "platform/mount_namespace_test_tools.h"
#include "platform/temp_folder.h"
#include "platform/test_tools.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using tavu::testtools::ScratchFolder;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

size_t EntriesIn(const std::string& folder) {
    return size_t(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// The id of a process that has ended.
int DeadPid() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return int(child);
}

void MakeOld(const std::string& path) {
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(1));
}

bool Save(const std::string& path, const std::string& text) {
    SaveFile file;
    if (!file.Open(path)) return false;
    std::fputs(text.c_str(), file.Stream());
    return file.Commit();
}

TEST(FsSaveFile, EveryFailingStepKeepsTheOldFileAndGivesItsReason) {
    ScratchFolder dir;
    const std::string target = dir.Path() + "/doc.xml";
    const struct {
        EFileStep step;
        int error;
    } cases[] = {{EFileStep::kCreate, ENOSPC}, {EFileStep::kWrite, ENOSPC}, {EFileStep::kSync, EIO},
                 {EFileStep::kRename, EXDEV}};
    for (const auto& c : cases) {
        WriteText(target, "old");
        ClearLastSaveError();
        FailFileStepForTesting(c.step, 0, c.error);
        SaveFile file;
        bool ok = file.Open(target);
        if (ok) {
            std::fputs("new", file.Stream());
            ok = file.Commit();
        }
        ClearFileFaultsForTesting();
        EXPECT_FALSE(ok) << int(c.step);
        EXPECT_EQ(file.Error(), c.error) << int(c.step);
        EXPECT_EQ(LastSaveError(), c.error) << int(c.step);
        EXPECT_EQ(ReadAll(target), "old") << int(c.step);
        EXPECT_EQ(EntriesIn(dir.Path()), 1u) << "no temporary file left";
    }
    // A real failure gives its own reason: a folder that is a plain file.
    ClearLastSaveError();
    EXPECT_FALSE(Save(target + "/inner.xml", "x"));
    EXPECT_EQ(LastSaveError(), ENOTDIR);
}

// Writes that many bytes through a new save of the path and commits; errno is spoilt in between,
// as any call made after the failing write would. "error last-error folder".
std::string SaveBytes(const std::string& path, size_t bytes) {
    ClearLastSaveError();
    SaveFile file;
    if (file.Open(path)) {
        const std::string data(bytes, 'd');
        std::fwrite(data.data(), 1, data.size(), file.Stream());
        errno = ENOENT;
        file.Commit();
    }
    return std::to_string(file.Error()) + " " + std::to_string(LastSaveError()) + " " + LastSaveErrorFolder();
}

// A write that fails gives its own errno, not whatever errno holds when the save is committed, and
// the first failure of a save is the one told. A file-size limit makes the write fail for root too.
TEST(FsSaveFile, AFailedWriteGivesItsOwnReason) {
    ScratchFolder dir;
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    const auto previous = signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 20000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string result = SaveBytes(dir.Path() + "/big.bin", 100000);
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, previous);
    EXPECT_EQ(result, std::to_string(EFBIG) + " " + std::to_string(EFBIG) + " " + dir.Path());
    EXPECT_EQ(EntriesIn(dir.Path()), 0u);
    // A later failure does not replace the first.
    NoteSaveError(ENOENT);
    NoteSaveError(EIO);
    ClearLastSaveError();
    NoteSaveError(ENOSPC, "/somewhere");
    NoteSaveError(ENOENT, "/elsewhere");
    EXPECT_EQ(LastSaveError(), ENOSPC);
    EXPECT_EQ(LastSaveErrorFolder(), "/somewhere");
}

// A full disk and a read-only mount, made for real in a mount namespace of the test's own: each
// save fails with its own reason (no space; read-only, not a refused permission), told with the
// folder whose disk it is. Where no namespace can be made the same errors are given at the file
// boundary, so the reasons still travel the same way.
TEST(FsSaveFile, AFullDiskAndAReadOnlyMountSayWhy) {
    ScratchFolder dir;
    const std::string folder = dir.Path() + "/disk";
    fs::create_directory(folder);
    const std::optional<std::string> got = tavu::testtools::RunInMountNamespace([&] {
        if (!tavu::testtools::MountSmallDisk(folder, 64)) return std::string("no tmpfs");
        WriteText(folder + "/old.xml", "old");
        tavu::testtools::FillDisk(folder);
        std::string out = SaveBytes(folder + "/new.xml", 100000) + "|";
        if (!tavu::testtools::RemountReadOnly(folder)) return out + "no remount";
        out += std::to_string(ReadOnlyFileError(folder + "/old.xml")) + "|";
        out += SaveBytes(folder + "/old.xml", 10) + "|" + SaveBytes(folder + "/fresh.xml", 10) + "|" +
               ReadAll(folder + "/old.xml");
        return out;
    });
    const std::string noSpace = std::to_string(ENOSPC) + " " + std::to_string(ENOSPC) + " " + folder;
    const std::string readOnly = std::to_string(EROFS) + " " + std::to_string(EROFS) + " " + folder;
    if (got) {
        EXPECT_EQ(*got, noSpace + "|" + std::to_string(EROFS) + "|" + readOnly + "|" + readOnly + "|old");
        return;
    }
    FailFileStepForTesting(EFileStep::kCreate, 0, ENOSPC);
    EXPECT_EQ(SaveBytes(folder + "/new.xml", 10), noSpace);
    FailFileStepForTesting(EFileStep::kCreate, 0, EROFS);
    EXPECT_EQ(SaveBytes(folder + "/new.xml", 10), readOnly);
    ClearFileFaultsForTesting();
}

// The temporary file a save in the folder writes; empty when there is none.
std::string TemporaryFileIn(const std::string& folder) {
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().rfind(".sorvel-save-", 0) == 0) return entry.path().string();
    return std::string();
}

// Bytes of the file held in the page cache.
int64_t CachedBytes(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) return -1;
    struct stat st {};
    fstat(fd, &st);
    int64_t cached = 0;
    if (st.st_size > 0) {
        void* map = mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_SHARED, fd, 0);
        const size_t page = size_t(sysconf(_SC_PAGESIZE));
        std::vector<unsigned char> pages((size_t(st.st_size) + page - 1) / page);
        if (map != MAP_FAILED && mincore(map, size_t(st.st_size), pages.data()) == 0)
            for (unsigned char p : pages) cached += (p & 1) ? int64_t(page) : 0;
        if (map != MAP_FAILED) munmap(map, size_t(st.st_size));
    }
    close(fd);
    return cached;
}

// Writes the bytes through a save of the target in blocks of a megabyte; the most the save held
// unwritten and the most of its file the cache held on the way.
bool SaveLarge(const std::string& target, int64_t bytes, int64_t* unwritten, int64_t* cached) {
    SaveFile file;
    if (!file.Open(target)) return false;
    const std::string temporary = TemporaryFileIn(fs::path(target).parent_path().string());
    const std::vector<char> block(size_t(1) << 20, 'p');
    *unwritten = *cached = 0;
    for (int64_t left = bytes; left > 0;) {
        const size_t n = size_t(std::min<int64_t>(left, int64_t(block.size())));
        if (std::fwrite(block.data(), 1, n, file.Stream()) != n) break;
        left -= int64_t(n);
        *unwritten = std::max(*unwritten, UnwrittenSaveBytes());
        *cached = std::max(*cached, CachedBytes(temporary));
    }
    return file.Commit();
}

// A large file goes to the disk a stretch at a time while it is written: what the save holds in the
// cache unwritten stays within a few stretches (and is counted as the save's own until it is on the
// disk), and the pages written leave the cache. A stretch that cannot be written out fails the save,
// the old file kept.
TEST(FsSaveFile, ALargeFileGoesToTheDiskAsItIsWritten) {
    ScratchFolder dir;
    const std::string target = dir.Path() + "/page.bin";
    constexpr int64_t kBytes = (kStretchesInFlight + 3) * kWriteOutStretch + 12345;
    int64_t unwritten = 0, cached = 0;
    ASSERT_TRUE(SaveLarge(target, kBytes, &unwritten, &cached));
    EXPECT_EQ(int64_t(fs::file_size(target)), kBytes);
    // The stretches on their way and the one being written, each with up to a block beyond it.
    const int64_t most = (kStretchesInFlight + 1) * (kWriteOutStretch + (int64_t(1) << 20));
    EXPECT_GT(unwritten, 0);
    EXPECT_LE(unwritten, most);
    EXPECT_EQ(UnwrittenSaveBytes(), 0);
    if (!tavu::testtools::InMemoryFileSystem(dir.Path())) {
        EXPECT_LE(cached, most) << "of " << kBytes;
    }

    for (const int error : {EIO, ENOSPC}) {
        WriteText(target, "old");
        ClearLastSaveError();
        FailFileStepForTesting(EFileStep::kWriteOut, 1, error);
        EXPECT_FALSE(SaveLarge(target, 3 * kWriteOutStretch, &unwritten, &cached));
        ClearFileFaultsForTesting();
        EXPECT_EQ(LastSaveError(), error);
        EXPECT_EQ(ReadAll(target), "old");
        EXPECT_EQ(EntriesIn(dir.Path()), 1u) << "no temporary file left";
        EXPECT_EQ(UnwrittenSaveBytes(), 0);
    }
}

// The superuser may write anything, so the permission bits are checked by the program itself.
TEST(FsSaveFile, AReadOnlyFileIsNotReplaced) {
    ScratchFolder dir;
    const std::string target = dir.Path() + "/doc.xml";
    WriteText(target, "old");
    chmod(target.c_str(), 0444);
    EXPECT_TRUE(IsReadOnlyFile(target));
    SaveFile file;
    EXPECT_FALSE(file.Open(target));
    EXPECT_EQ(file.Error(), EACCES);
    EXPECT_EQ(ReadAll(target), "old");
    chmod(target.c_str(), 0600);
    EXPECT_FALSE(IsReadOnlyFile(target));
    EXPECT_FALSE(IsReadOnlyFile(dir.Path() + "/missing.xml"));
    EXPECT_TRUE(Save(target, "new"));
    EXPECT_EQ(ReadAll(target), "new");
}

TEST(FsSaveFile, LeftoversOfKilledSavesAreRemovedAtTheNextSave) {
    ScratchFolder dir;
    const std::string folder = dir.Path() + "/";
    const std::string dead = std::to_string(DeadPid());
    const struct {
        std::string name;
        bool old;
        bool removed;
    } files[] = {
        {".sorvel-save-" + dead + "-a1b2c3", true, true},
        // Too recent: it may be a save running on another machine of a shared folder.
        {".sorvel-save-" + dead + "-d4e5f6", false, false},
        // Its process still runs (this one, and process 1).
        {".sorvel-save-" + std::to_string(getpid()) + "-g7h8i9", true, false},
        {".sorvel-save-1-j0k1l2", true, false},
        {".sorvel-save-XYZ123", true, false},
        {".hidden", true, false},
    };
    for (const auto& f : files) {
        WriteText(folder + f.name, std::string(1000, 'x'));
        if (f.old) MakeOld(folder + f.name);
    }
    ASSERT_TRUE(Save(folder + "doc.xml", "new"));
    for (const auto& f : files) EXPECT_EQ(fs::exists(folder + f.name), !f.removed) << f.name;
}

TEST(TempFolder, FoldersOfKilledRunsAreRemoved) {
    ScratchFolder dir;
    const std::string base = dir.Path() + "/";
    const std::string dead = std::to_string(DeadPid());
    const struct {
        std::string name;
        bool old;
        bool removed;
    } folders[] = {
        {"sorvel-" + dead + "-a1b2c3", true, true},
        {"sorvel-" + dead + "-d4e5f6", false, false},
        {"sorvel-1-g7h8i9", true, false},
        {"sorvel-j0k1l2", true, false},
        {"sorvel-test-m3n4o5", true, false},
    };
    for (const auto& f : folders) {
        fs::create_directories(base + f.name + "/inner");
        WriteText(base + f.name + "/inner/_Sorvel_svl_tmp_.svlbin", std::string(1000, 'x'));
        if (f.old) MakeOld(base + f.name);
    }
    RemoveStaleRunFolders(base);
    for (const auto& f : folders) EXPECT_EQ(fs::exists(base + f.name), !f.removed) << f.name;
}

}  // namespace
}  // namespace platform
